// The bank record, the WAV header, WAV names, and the listing as written and read.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "soundbank/formats.h"

namespace cvx {
namespace {

// Holds the bank's formats to exact values, largely through tables of inputs and expected results.
// An empty optional stands for a refused number, a skipped line or a sample end out of range.
// Numbers are parsed alone first and then inside listing lines. Writers are compared with literal
// bytes or text as well as read back, so a mistake shared by writer and reader would still show.
// kMin and kMax are the ends of the signed 32-bit range, where many of the edge cases lie.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct NumberCase {
    const char* text;
    std::optional<std::int32_t> value;
};

// Decimal text may carry one sign and must fit a signed 32-bit value. Hexadecimal text takes no
// sign and is read as a 32-bit pattern, so 0xFFFFFFFF is -1 and $80000000 is the lowest value,
// while nine significant digits are refused. Leading zeros do not count towards either limit.
// Blanks are refused, so a caller has to trim first.
TEST(ParseInt32, AcceptsOnlyValidNumbers) {
    const std::vector<NumberCase> cases = {
        // decimal
        {"0", 0},
        {"7", 7},
        {"-1", -1},
        {"+15", 15},
        {"-0", 0},
        {"000123", 123},
        {"-0002", -2},
        {"2147483647", kMax},
        {"-2147483648", kMin},
        {"+2147483647", kMax},
        {"0000000000002147483647", kMax},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        // the five hexadecimal prefixes
        {"$10", 16},
        {"x10", 16},
        {"X10", 16},
        {"0x10", 16},
        {"0X10", 16},
        {"$aBcD", 0xABCD},
        {"0xFFFFFFFF", -1},
        {"$80000000", kMin},
        {"x7fffffff", kMax},
        {"0x000000000001", 1},
        {"$100000000", std::nullopt},
        {"0x123456789", std::nullopt},
        // malformed
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"$", std::nullopt},
        {"x", std::nullopt},
        {"0x", std::nullopt},
        {"0X", std::nullopt},
        {"-$10", std::nullopt},
        {"+0x10", std::nullopt},
        {"-x1", std::nullopt},
        {"$-1", std::nullopt},
        {"1 2", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"12a", std::nullopt},
        {"0x1g", std::nullopt},
        {"1.0", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"00x10", std::nullopt},
        {"1e3", std::nullopt},
        {"$ 1", std::nullopt},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(parse_int32(c.text), c.value) << "text: \"" << c.text << "\"";
    }
}

struct LineCase {
    std::string line;
    std::optional<ListingEntry> entry;
};

// Blanks around the line and around each field do not count, fields are parted by TABs, and text
// after a third TAB is ignored. A semicolon makes a comment as the first character after the
// blanks, so a.wav;x is a name. Comments and malformed lines give the same empty result, which
// cannot tell them apart.
TEST(ParseListingLine, SkipsOrReadsEachLine) {
    // Some literals are split in two because a hexadecimal escape takes in all the hex digits that
    // follow: "\x1f7" would be a single escape.
    const std::vector<LineCase> cases = {
        {"sfx00000.wav\t0\t-1", ListingEntry{"sfx00000.wav", 0, -1}},
        {"a.wav\t-1\t2147483647", ListingEntry{"a.wav", -1, kMax}},
        {"a.wav\t0\t-1\tfurther text", ListingEntry{"a.wav", 0, -1}},
        {"a.wav\t0\t-1\tx\ty", ListingEntry{"a.wav", 0, -1}},
        {"a.wav\t0\t-1\t", ListingEntry{"a.wav", 0, -1}},
        {"  my sound.wav \t  5 \t 0x10  ", ListingEntry{"my sound.wav", 5, 16}},
        {"\t\t a.wav\t1\t2", ListingEntry{"a.wav", 1, 2}},  // leading TABs are trimmed away
        {"C:\\Sounds\\boom.wav\t$ff\tX0", ListingEntry{"C:\\Sounds\\boom.wav", 255, 0}},
        {"/abs/path.wav\t+3\t-3", ListingEntry{"/abs/path.wav", 3, -3}},
        {"a.wav\x01\t\x1f"
         "7\x7f\t8",
         std::nullopt},  // DEL (127) is not a blank
        {"a.wav\x01\t\x1f"
         "7\x1a\t8\x0b",
         ListingEntry{"a.wav", 7, 8}},
        {"\xe9t\xe9.wav\t1\t2", ListingEntry{"\xe9t\xe9.wav", 1, 2}},
        {"", std::nullopt},
        {" \t \t ", std::nullopt},
        {"; comment\t1\t2", std::nullopt},
        {"   ;indented comment\t1\t2", std::nullopt},
        {"\t;after a tab\t1\t2", std::nullopt},
        {"a.wav", std::nullopt},
        {"a.wav 1 2", std::nullopt},
        {"a.wav\t1", std::nullopt},
        {"a.wav\t1\t", std::nullopt},     // the second value is empty
        {"a.wav\t\t1", std::nullopt},     // nothing between the first two TABs
        {"a.wav\t1\t2 3", std::nullopt},  // a space between two digits
        {"a.wav\t2147483648\t0", std::nullopt},
        {"a.wav\t0\t-0x1", std::nullopt},
        {"a.wav\tone\t2", std::nullopt},
        {"a.wav;x\t1\t2", ListingEntry{"a.wav;x", 1, 2}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(parse_listing_line(c.line), c.entry) << "line: \"" << c.line << "\"";
    }
}

TEST(ParseListingLine, ReadsBackWhatTheWriterWrites) {
    const std::vector<ListingEntry> entries = {
        {"sfx00000.wav", 0, -1}, {"sfx99999.wav", kMin, kMax}, {"sfx123456.wav", 42, -42}};
    for (const ListingEntry& e : entries) {
        const std::string line = format_listing_entry(e.wav_file, e.unknown1, e.unknown2);
        // Without this check a line shorter than two characters would make size() - 2 wrap around,
        // and substr would throw where one expectation should fail.
        ASSERT_GE(line.size(), 2u);
        EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
        EXPECT_EQ(parse_listing_line(line.substr(0, line.size() - 2)), e);
    }
    // Each header line must read as a skipped line, so that a written listing can be read back
    // without special treatment of its start.
    for (std::string_view header : kListingHeaderLines) {
        EXPECT_EQ(parse_listing_line(header), std::nullopt) << header;
    }
}

TEST(ListingText, EntryLineAndHeaderAreExact) {
    EXPECT_EQ(format_listing_entry("sfx00003.wav", 0, -1), "sfx00003.wav\t0\t-1\r\n");
    EXPECT_EQ(format_listing_entry("x.wav", kMin, kMax), "x.wav\t-2147483648\t2147483647\r\n");
    EXPECT_EQ(format_listing_entry("x.wav", 10, 0), "x.wav\t10\t0\r\n");

    std::string header;
    for (std::string_view line : kListingHeaderLines) {
        header += line;
        header += "\r\n";
    }
    EXPECT_EQ(header,
              "; Each line consists of three parts: WAVfilename, unknown1, unknown2\r\n;\r\n"
              "; These parts are separated by tabulator signs. Inserting/removing text may "
              "corrupt this file.\r\n;\r\n"
              "; I recommend editing this file with notepad.\r\n;\r\n"
              "; If a wav file does not loop correctly try using 0 for unknown1 and -1 for "
              "unknown2.\r\n;\r\n");
}

TEST(TrimBlanks, RemovesCodesZeroToThirtyTwoAtBothEnds) {
    // The length 10 is given because the text starts with a zero byte, where a plain literal would
    // end. Trimming stops at the first other character from each end, so the space between a and b
    // stays.
    EXPECT_EQ(trim_blanks(std::string_view("\0 \t\x1f"
                                           "a b\x20\r\n",
                                           10)),
              "a b");
    EXPECT_EQ(trim_blanks("   "), "");
    // Bytes from 0x80 up are negative where char is signed; compared as such they would count as
    // below 33 and be cut off.
    EXPECT_EQ(trim_blanks("\x80x\xff"), "\x80x\xff");
}

TEST(SdtRecordLayout, FieldsAreLittleEndianInOrder) {
    // The four bytes of 0x04030201 all differ, so no wrong byte order can pass unseen.
    const SdtRecord record{0x04030201, 0x7FFFFFFF, 22050, -1, kMin};
    const SdtRecordBytes expected = {0x01, 0x02, 0x03, 0x04,   // offset
                                     0xFF, 0xFF, 0xFF, 0x7F,   // size
                                     0x22, 0x56, 0x00, 0x00,   // sample_rate 22050
                                     0xFF, 0xFF, 0xFF, 0xFF,   // unknown1 -1
                                     0x00, 0x00, 0x00, 0x80};  // unknown2 -2147483648
    EXPECT_EQ(write_sdt_record(record), expected);
    EXPECT_EQ(read_sdt_record(expected), record);
}

TEST(WavHeaderLayout, CanonicalHeaderBytes) {
    // The size is in bytes, not samples: 100 bytes are 50 samples of 16 bits.
    const WavHeaderBytes bytes = write_wav_header(make_wav_header(100, 22050));
    const WavHeaderBytes expected = {'R',  'I',  'F', 'F', 136, 0,   0,   0,  // riff_size = 100 + 36
                                     'W',  'A',  'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0,  // PCM
                                     1,    0,                                                      // mono
                                     0x22, 0x56, 0,   0,                                           // 22050 Hz
                                     0x44, 0xAC, 0,   0,  // byte_rate 44100
                                     2,    0,    16,  0,  // block_align, bits
                                     'd',  'a',  't', 'a', 100, 0,   0,   0};
    EXPECT_EQ(bytes, expected);

    // Read from the literal bytes and not from the written ones, so the reader is tested on its
    // own.
    const WavHeader header = read_wav_header(expected);
    EXPECT_EQ(header.data_size, 100u);
    EXPECT_EQ(header.sample_rate, 22050u);
    EXPECT_EQ(header, make_wav_header(100, 22050));
}

TEST(WavHeaderLayout, SizeZeroAndExtremeValues) {
    const WavHeader empty = make_wav_header(0, 8000);
    // With no samples the RIFF size is still 36: the header's 44 bytes less the 8 of its tag and
    // size field.
    EXPECT_EQ(empty.riff_size, 36u);
    EXPECT_EQ(empty.data_size, 0u);
    EXPECT_EQ(empty.byte_rate, 16000u);

    // 2147483647 + 36 passes the signed range but fits unsigned 32 bits. The rate -1 is kept as
    // 0xFFFFFFFF, and doubled for two bytes a sample it wraps to 0xFFFFFFFE.
    const WavHeader big = make_wav_header(kMax, -1);
    EXPECT_EQ(big.riff_size, 2147483683u);  // computed in 32 bits
    EXPECT_EQ(big.sample_rate, 0xFFFFFFFFu);
    EXPECT_EQ(big.byte_rate, 0xFFFFFFFEu);
    EXPECT_EQ(read_wav_header(write_wav_header(big)), big);

    // bankbuild uses only the two fields at 24 and 40, whatever the tags say.
    WavHeaderBytes odd{};
    odd[24] = 0x11;
    odd[25] = 0x2B;  // 11025
    odd[40] = 0x05;
    odd[43] = 0x80;  // 0x80000005
    // The tags are zero here and the reader still answers, so judging them is up to whoever calls
    // it. The size 0x80000005 comes out unsigned, not as a negative number.
    const WavHeader h = read_wav_header(odd);
    EXPECT_EQ(h.sample_rate, 11025u);
    EXPECT_EQ(h.data_size, 0x80000005u);
}

TEST(MakeWavName, FiveDigitsThenAllDigits) {
    // Five digits are the least width, not a limit: 100000 gets its sixth digit and the largest
    // counter ten. From there on, names sorted as text no longer follow the counter.
    const std::vector<std::pair<std::uint32_t, std::string>> cases = {
        {0, "sfx00000.wav"},       {9, "sfx00009.wav"},
        {10, "sfx00010.wav"},      {1234, "sfx01234.wav"},
        {99999, "sfx99999.wav"},   {100000, "sfx100000.wav"},
        {100001, "sfx100001.wav"}, {4294967295u, "sfx4294967295.wav"}};
    for (const auto& [counter, name] : cases) EXPECT_EQ(make_wav_name(counter), name);
}

TEST(EndOfSample, StaysWithinSigned32Bits) {
    EXPECT_EQ(end_of_sample(0, 0), 0);
    EXPECT_EQ(end_of_sample(100, 50), 150);
    EXPECT_EQ(end_of_sample(0, kMax), kMax);
    EXPECT_EQ(end_of_sample(kMax, 0), kMax);
    // The last end allowed is kMax itself: ten bytes reach it, eleven pass it by one.
    EXPECT_EQ(end_of_sample(kMax - 10, 10), kMax);
    EXPECT_EQ(end_of_sample(kMax - 10, 11), std::nullopt);
    EXPECT_EQ(end_of_sample(1, kMax), std::nullopt);
    // A size above the signed 32-bit range arrives as a positive 64-bit value: 0xFFFFFFFF is
    // refused as too large and not taken for -1.
    EXPECT_EQ(end_of_sample(0, 2147483648ll), std::nullopt);
    EXPECT_EQ(end_of_sample(0, 0xFFFFFFFFll), std::nullopt);
    // A negative offset or size is refused although the sum, -1, would fit.
    EXPECT_EQ(end_of_sample(-1, 0), std::nullopt);
    EXPECT_EQ(end_of_sample(0, -1), std::nullopt);
}

}  // namespace
}  // namespace cvx
