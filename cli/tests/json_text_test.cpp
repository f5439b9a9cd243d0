/*
 * Checks that json_string gives a quoted JSON string in valid UTF-8 for names in whatever bytes.
 */
#include <gtest/gtest.h>

#include "cli/json_text.h"

namespace cvx::cli {
namespace {

TEST(JsonString, EscapesAndKeepsEveryNameReadable) {
    struct Case {
        // A std::string, since the case with a zero byte needs its length given: the 5 counts n,
        // u, l, the zero and x.
        std::string bytes;
        std::string json;
    } cases[] = {
        {"red", "\"red\""},
        {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
        {"tab\tline\r\nend", "\"tab\\tline\\r\\nend\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x01\x7f", "\"\\u0001\\u007f\""},
        {"\xc3\xa9t\xc3\xa9", "\"\xc3\xa9t\xc3\xa9\""},  // valid UTF-8 stays
        {"\xe9t\xe9", "\"\xc3\xa9t\xc3\xa9\""},          // Latin-1 becomes UTF-8
        {"gr\xfcn \xc3", "\"gr\xc3\xbcn \xc3\x83\""},    // broken UTF-8: every byte as Latin-1
        {"", "\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(json_string(c.bytes), c.json) << c.bytes;
}

}  // namespace
}  // namespace cvx::cli
