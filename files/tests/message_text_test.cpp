// Quoting outside text for messages: control characters escaped, long texts cut
// at a character boundary.

#include "files/message_text.h"

#include <gtest/gtest.h>

#include <string>

namespace cvx::test {
namespace {

using files::message_text;
using files::quoted_text;

TEST(MessageText, EscapesControlCharactersAndKeepsTheRest) {
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {"skin.bmp", "skin.bmp"},
        {"a\nb", "a\\nb"},
        {"a\r\nb", "a\\r\\nb"},
        {"a\tb", "a\\tb"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x1B[31m", "\\x1B[31m"},
        {"\x7F", "\\x7F"},
        {"C:\\Users\\J\xC3\xBCrgen\\Skins", "C:\\Users\\J\xC3\xBCrgen\\Skins"},
        {"say \"hi\"", "say \"hi\""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(message_text(c.text), c.shown);
        EXPECT_EQ(quoted_text(c.text), "\"" + c.shown + "\"");
    }
}

TEST(MessageText, CutsLongTextsAtTheLimitWithAnEllipsis) {
    EXPECT_EQ(message_text(std::string(files::kQuotedTextLimit, 'x')),
              std::string(files::kQuotedTextLimit, 'x'));
    const std::string long_text(10'000'000, 'y');
    EXPECT_EQ(message_text(long_text), std::string(files::kQuotedTextLimit, 'y') + "\xE2\x80\xA6");
    EXPECT_EQ(message_text("abcdef", 3), "abc\xE2\x80\xA6");
}

TEST(MessageText, NeverCutsACharacterInTwo) {
    // "ü" is two bytes: a limit that falls between them keeps neither.
    EXPECT_EQ(message_text("ab\xC3\xBC"
                           "cd",
                           3),
              "ab\xE2\x80\xA6");
    EXPECT_EQ(message_text("ab\xC3\xBC"
                           "cd",
                           4),
              "ab\xC3\xBC\xE2\x80\xA6");
    // The limit counts bytes of the text, not of its escapes.
    EXPECT_EQ(message_text("\n\n\n\n", 2), "\\n\\n\xE2\x80\xA6");
}

}  // namespace
}  // namespace cvx::test
