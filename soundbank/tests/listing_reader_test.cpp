// What each listing line is to bankbuild and why a skipped one is skipped, the
// refusal of listings that are no single-byte text, and the listing reader's line
// numbers over a real file.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "soundbank/failure.h"
#include "soundbank/file_io.h"
#include "soundbank/formats.h"
#include "soundbank/listing_reader.h"
#include "test_support/temp_dir.h"

namespace cvx::test {
namespace {

// Kind and reason are both compared in every case, so a line that is not skipped must leave its
// reason empty.
struct LineCase {
    std::string line;
    ListingLineKind kind;
    std::string reason;  // for a skipped line
};

TEST(ReadListingLine, SaysWhyALineIsSkipped) {
    // The quoted value ends at the next TAB, so "-0x1" is reported without the "more" behind it.
    // 2147483648 is one past the largest signed 32-bit number and is refused, not wrapped. A
    // control byte inside a value is spelled out as \x01, and a value of 400 digits is cut to 300
    // and closed with the three UTF-8 bytes of an ellipsis, which keeps the message printable and
    // of bounded length.
    const std::vector<LineCase> cases = {
        {"", ListingLineKind::Blank, ""},
        {" \t \x1a ", ListingLineKind::Blank, ""},
        {"; comment\t1\t2", ListingLineKind::Comment, ""},
        {"  ;indented", ListingLineKind::Comment, ""},
        {"a.wav\t0\t-1", ListingLineKind::Entry, ""},
        {"a.wav\t0\t-1\tmore", ListingLineKind::Entry, ""},
        {"sfx00001.wav 0 -1", ListingLineKind::Skipped, "no TAB after the file name"},
        {"a.wav", ListingLineKind::Skipped, "no TAB after the file name"},
        {"a.wav\t1", ListingLineKind::Skipped, "no TAB after the first value"},
        {"a.wav\t1 \t", ListingLineKind::Skipped,
         "no TAB after the first value"},  // the TAB at the end is trimmed
        {"a.wav\t1O0\t-1", ListingLineKind::Skipped, "bad number \"1O0\""},
        {"a.wav\t\t-1", ListingLineKind::Skipped, "bad number \"\""},
        {"a.wav\t 1 2 \t-1", ListingLineKind::Skipped, "bad number \"1 2\""},
        {"a.wav\t0\t2147483648", ListingLineKind::Skipped, "bad number \"2147483648\""},
        {"a.wav\t0\t-0x1\tmore", ListingLineKind::Skipped, "bad number \"-0x1\""},
        {"a.wav\t0\tx\x01y", ListingLineKind::Skipped, "bad number \"x\\x01y\""},
        {"a.wav\t" + std::string(400, '9') + "\t0", ListingLineKind::Skipped,
         "bad number \"" + std::string(300, '9') + "\xE2\x80\xA6\""},
    };
    for (const LineCase& c : cases) {
        const ListingLine read = read_listing_line(c.line);
        EXPECT_EQ(read.kind, c.kind) << c.line;
        EXPECT_EQ(read.reason, c.reason) << c.line;
        // parse_listing_line has to hold a value for exactly the lines that read_listing_line
        // calls entries; a change to the rules of one that misses the other fails here.
        EXPECT_EQ(read.kind == ListingLineKind::Entry, parse_listing_line(c.line).has_value()) << c.line;
    }
}

// An empty problem means that the head passes as single-byte text. The name in what is printed on
// a failure, since head itself may hold NUL bytes.
struct HeadCase {
    const char* what;
    std::string head;
    std::optional<std::string> problem;
};

TEST(WideTextProblem, ByteOrderMarksAndNulBytesInTheFirstLine) {
    // The whole message is compared, this shared ending included, so a change of its wording has
    // to be made here too.
    const std::string advice = "; bankbuild reads single-byte (ANSI) text: save the listing as ANSI";
    const std::string utf16 = "the listing is UTF-16 text (it starts with a byte-order mark)" + advice;
    const std::string utf32 = "the listing is UTF-32 text (it starts with a byte-order mark)" + advice;
    const std::string nul =
        "the listing's first line holds NUL bytes, as UTF-16 and UTF-32 text does" + advice;
    // Heads with NUL bytes give their length, because a string built from a bare literal would
    // stop at the first NUL. FF FE opens the UTF-32 LE mark as well as the UTF-16 LE one, so the
    // two zero bytes after it must be looked at before UTF-16 is reported. The two 13-byte ANSI
    // heads differ in where the NUL stands: as byte 11, before the line end, it is a problem; as
    // byte 13, after the line feed, it is not.
    const std::vector<HeadCase> cases = {
        {"UTF-16 LE", std::string("\xFF\xFE;\0", 4), utf16},
        {"UTF-16 BE", std::string("\xFE\xFF\0;", 4), utf16},
        {"UTF-16 LE mark alone", "\xFF\xFE", utf16},
        {"UTF-32 LE", std::string("\xFF\xFE\0\0;\0\0\0", 8), utf32},
        {"UTF-32 BE", std::string("\0\0\xFE\xFF\0\0\0;", 8), utf32},
        {"UTF-16 LE without a mark", std::string("a\0.\0w\0\t\0", 8), nul},
        {"a NUL at the end of the first line", std::string("a.wav\t0\t-1\0\r\n", 13), nul},
        {"ANSI", "; Each line\r\nsfx.wav\t0\t-1\r\n", std::nullopt},
        {"a NUL after the first line", std::string("a.wav\t0\t-1\r\n\0", 13), std::nullopt},
        {"UTF-8 with its mark", "\xEF\xBB\xBF; text\r\n", std::nullopt},
        {"empty", "", std::nullopt},
        {"one byte of a mark", "\xFF", std::nullopt},
    };
    for (const HeadCase& c : cases) EXPECT_EQ(wide_text_problem(c.head), c.problem) << c.what;
}

TEST(NoEntryNote, NamesTheFirstSkippedLineAndCountsTheOthers) {
    SkippedLines one;
    one.add(9, "no TAB after the file name");
    EXPECT_EQ(no_entry_note(one),
              "sfx.INF: no entry among its lines: line 9 skipped: no TAB after the file name");
    // This is a copy, so the lines added below do not change what was recorded in one.
    SkippedLines three = one;
    // The note keeps the reason of the first line added and only counts the later ones: two lines
    // give "1 more skipped line", three give "2 more skipped lines", with the plural changing in
    // between.
    three.add(10, "bad number \"x\"");
    EXPECT_EQ(no_entry_note(three),
              "sfx.INF: no entry among its lines: line 9 skipped: no TAB after the file name (and 1 more "
              "skipped line)");
    three.add(12, "no TAB after the first value");
    EXPECT_EQ(
        no_entry_note(three),
        "sfx.INF: no entry among its lines: line 9 skipped: no TAB after the file name (and 2 more skipped "
        "lines)");
    EXPECT_EQ(skipped_line_text(12, "bad number \"1O0\""), "sfx.INF:12: skipped: bad number \"1O0\"");
}

// Line numbers count every line, blank ones, comments and a last line without its
// end included; the look at the first bytes does not lose any of them.
TEST(ListingReader, NumbersEveryLine) {
    TempDir dir;
    // The five lines end in three ways: CR LF after the first three, a bare LF after "bad", and
    // nothing after the last.
    write_file(dir / "sfx.INF", "; c\r\n\r\na.wav\t1\t2\r\nbad\nb.wav\t3\t4");
    File file = open_for_reading((dir / "sfx.INF").string());
    ListingReader reader(file);
    // Asked before the first next(), this makes the reader look at the start of the file; the
    // lines expected below show that those bytes are still delivered afterwards.
    EXPECT_EQ(reader.wide_text(), std::nullopt);
    std::vector<std::pair<std::size_t, ListingLineKind>> seen;
    // One ListingLine serves all calls, so its kind is copied out before the next call fills it
    // again. line_number() is asked after next() and gives the number of the line just read,
    // starting at 1.
    ListingLine line;
    while (reader.next(line)) seen.emplace_back(reader.line_number(), line.kind);
    const std::vector<std::pair<std::size_t, ListingLineKind>> expected = {{1, ListingLineKind::Comment},
                                                                           {2, ListingLineKind::Blank},
                                                                           {3, ListingLineKind::Entry},
                                                                           {4, ListingLineKind::Skipped},
                                                                           {5, ListingLineKind::Entry}};
    EXPECT_EQ(seen, expected);
}

// A UTF-8 byte-order mark at the very start of the listing is no part of the first
// line; the same three bytes anywhere else stay where they are.
TEST(ListingReader, DropsAUtf8ByteOrderMarkAtTheStartOnly) {
    const std::string mark = "\xEF\xBB\xBF";
    struct MarkCase {
        const char* what;
        std::string text;
        std::vector<std::string> files;  // the entries' file names, in order
        std::vector<ListingLineKind> kinds;
    };
    // With two marks in a row only the first is dropped, and the second becomes part of the file
    // name. A file of nothing but the mark still yields one line, a blank one, rather than none.
    const MarkCase cases[] = {
        {"before an entry", mark + "a.wav\t1\t2\r\n", {"a.wav"}, {ListingLineKind::Entry}},
        {"before a comment",
         mark + "; c\r\nb.wav\t1\t2",
         {"b.wav"},
         {ListingLineKind::Comment, ListingLineKind::Entry}},
        {"alone", mark, {}, {ListingLineKind::Blank}},
        {"twice", mark + mark + "a.wav\t1\t2", {mark + "a.wav"}, {ListingLineKind::Entry}},
        {"on the second line",
         "a.wav\t1\t2\n" + mark + "b.wav\t3\t4",
         {"a.wav", mark + "b.wav"},
         {ListingLineKind::Entry, ListingLineKind::Entry}},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_file(dir / "sfx.INF", c.text);
        File file = open_for_reading((dir / "sfx.INF").string());
        ListingReader reader(file);
        // The UTF-8 mark must not be taken for one of the wide-text marks, or the listing would be
        // refused before any line is read.
        EXPECT_EQ(reader.wide_text(), std::nullopt);
        // Only entries add a file name while every line adds a kind, so files may be shorter than
        // kinds, as in the comment case.
        std::vector<std::string> files;
        std::vector<ListingLineKind> kinds;
        ListingLine line;
        while (reader.next(line)) {
            kinds.push_back(line.kind);
            if (line.kind == ListingLineKind::Entry) files.push_back(line.entry.wav_file);
        }
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(kinds, c.kinds);
    }
}

}  // namespace
}  // namespace cvx::test
