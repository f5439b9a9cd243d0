// The listing's line reader: line ends, Ctrl-Z, long lines, chunk boundaries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "soundbank/text_io.h"

namespace cvx {
namespace {

// Runs a LineReader over `input` held in memory, at most `chunk` bytes a call, and returns the
// lines it gives. Each caller thereby also checks how the reader behaves once it has stopped.
std::vector<std::string> read_all(const std::string& input, std::size_t chunk) {
    std::size_t pos = 0;
    LineReader reader(
        [&](char* buffer, std::size_t capacity) {
            // Once `pos` reaches the end of the input, `n` is 0, which is how a source tells the
            // reader that there is no more.
            const std::size_t n = std::min(capacity, input.size() - pos);
            std::memcpy(buffer, input.data() + pos, n);
            pos += n;
            return n;
        },
        chunk);
    std::vector<std::string> lines;
    std::string line;
    while (reader.next_line(line)) lines.push_back(line);
    // Asking again must not change the answer: the reader stays stopped, whether the input ran out
    // or a Ctrl-Z ended it, and the failed call still empties `line`.
    EXPECT_FALSE(reader.has_more());
    EXPECT_FALSE(reader.next_line(line));
    EXPECT_TRUE(line.empty());
    return lines;
}

struct ReaderCase {
    const char* name;
    std::string input;
    std::vector<std::string> lines;
};

TEST(LineReader, SplitsLinesByTheListingRules) {
    const std::vector<ReaderCase> cases = {
        {"empty input", "", {}},
        {"CR LF ends", "a\r\nb\r\n", {"a", "b"}},
        {"LF only", "a\nb\n", {"a", "b"}},
        {"mixed ends", "a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"last line without end", "a\r\nlast", {"a", "last"}},
        {"single line without end", "only", {"only"}},
        {"blank lines kept", "\r\n\n\r\nx", {"", "", "", "x"}},
        {"CR never in the text", "a\r\r\nb\r", {"a", "b"}},
        {"lone CR ends the text, not the line", "a\rb\nc\n", {"a", "c"}},
        {"Ctrl-Z at the start",
         "\x1a"
         "a\r\n",
         {}},
        {"Ctrl-Z where a line begins",
         "a\r\n\x1a"
         "b\r\nc\r\n",
         {"a"}},
        {"Ctrl-Z after LF-only end", "a\n\x1a", {"a"}},
        {"Ctrl-Z inside a line is text",
         "a\x1a"
         "b\r\nc",
         {"a\x1a"
          "b",
          "c"}},
        {"Ctrl-Z at a line's end is text", "a\x1a\r\nb", {"a\x1a", "b"}},
        {"NUL bytes are text", std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
        {"TABs kept", "x.wav\t1\t2\r\n", {"x.wav\t1\t2"}},
    };
    for (const ReaderCase& c : cases) {
        // A chunk of 1 byte parts every CR from its LF, so the state kept between chunks is
        // tested; 65536 holds each of these inputs whole.
        for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{65536}}) {
            EXPECT_EQ(read_all(c.input, chunk), c.lines) << c.name << ", chunk " << chunk;
        }
    }
}

TEST(LineReader, LinesLongerThanAnyChunk) {
    // With chunks of 4096 bytes the text alone fills 768 chunks and 17 bytes more, so one line has
    // to be put together from many fills.
    const std::string long_line(3 * 1024 * 1024 + 17, 'w');
    // The last line has an "x" more and no line end, so it cannot be mistaken for the one before
    // it.
    const std::string input = "first\r\n" + long_line + "\r\n" + long_line + "x";
    const auto lines = read_all(input, 4096);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], long_line);
    EXPECT_EQ(lines[2], long_line + "x");
}

TEST(LineReader, ReportsMoreOnlyBeforeALine) {
    std::string input = "a\r\n\x1a";
    std::size_t pos = 0;
    LineReader reader([&](char* buffer, std::size_t capacity) {
        const std::size_t n = std::min(capacity, input.size() - pos);
        std::memcpy(buffer, input.data() + pos, n);
        pos += n;
        return n;
    });
    // Asking before the first line fills the chunk but uses up nothing: "a" must still come out
    // whole below.
    EXPECT_TRUE(reader.has_more());
    std::string line;
    EXPECT_TRUE(reader.next_line(line));
    EXPECT_EQ(line, "a");
    // One byte is left, the Ctrl-Z, but it stands where a line would begin, so it counts as the
    // end.
    EXPECT_FALSE(reader.has_more());
}

}  // namespace
}  // namespace cvx
