#pragma once
// The sound bank and its listing: the 20-byte index record of sfx.SDT, the 44-byte
// WAV header, the WAV file names, and the text of sfx.INF as written and as read.
// Every multi-byte number is little-endian and is (de)serialised byte by byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cvx {

// One record of sfx.SDT: where a sample lies in sfx.RAW, its rate and the two
// loop values that neither tool interprets.
struct SdtRecord {
    std::int32_t offset = 0;
    std::int32_t size = 0;
    std::int32_t sample_rate = 0;
    std::int32_t unknown1 = 0;
    std::int32_t unknown2 = 0;

    friend bool operator==(const SdtRecord&, const SdtRecord&) = default;
};

inline constexpr std::size_t kSdtRecordBytes = 20;
using SdtRecordBytes = std::array<unsigned char, kSdtRecordBytes>;

SdtRecord read_sdt_record(const SdtRecordBytes& bytes);
SdtRecordBytes write_sdt_record(const SdtRecord& record);

// The canonical 44-byte header of a PCM WAV file: RIFF header, a 16-byte format
// chunk and the head of the data chunk.
struct WavHeader {
    std::array<char, 4> riff_id{};
    std::uint32_t riff_size = 0;
    std::array<char, 4> wave_id{};
    std::array<char, 4> fmt_id{};
    std::uint32_t fmt_size = 0;
    std::uint16_t format_tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sample_rate = 0;
    std::uint32_t byte_rate = 0;
    std::uint16_t block_align = 0;
    std::uint16_t bits_per_sample = 0;
    std::array<char, 4> data_id{};
    std::uint32_t data_size = 0;

    friend bool operator==(const WavHeader&, const WavHeader&) = default;
};

inline constexpr std::size_t kWavHeaderBytes = 44;
using WavHeaderBytes = std::array<unsigned char, kWavHeaderBytes>;

// The header bankdump writes for a sample: 16-bit mono PCM at sample_rate.
// The 32-bit fields wrap exactly as 32-bit arithmetic does.
WavHeader make_wav_header(std::int32_t size, std::int32_t sample_rate);
WavHeader read_wav_header(const WavHeaderBytes& bytes);
WavHeaderBytes write_wav_header(const WavHeader& header);

// "sfx" + the counter in at least five decimal digits + ".wav": sfx00000.wav,
// sfx01234.wav, ..., sfx99999.wav, then sfx100000.wav and on, so that a bank of
// any size gets one distinct name per record.
std::string make_wav_name(std::uint32_t counter);

// The eight header lines of sfx.INF, without their line ends.
inline constexpr std::array<std::string_view, 8> kListingHeaderLines = {
    "; Each line consists of three parts: WAVfilename, unknown1, unknown2",
    ";",
    "; These parts are separated by tabulator signs. Inserting/removing text may corrupt this file.",
    ";",
    "; I recommend editing this file with notepad.",
    ";",
    "; If a wav file does not loop correctly try using 0 for unknown1 and -1 for unknown2.",
    ";",
};

// The entry line for a record, CR LF included: name TAB unknown1 TAB unknown2.
std::string format_listing_entry(std::string_view wav_file, std::int32_t unknown1, std::int32_t unknown2);

// One entry line of a listing as bankbuild reads it.
struct ListingEntry {
    std::string wav_file;
    std::int32_t unknown1 = 0;
    std::int32_t unknown2 = 0;

    friend bool operator==(const ListingEntry&, const ListingEntry&) = default;
};

// What one line of a listing is to bankbuild, and for a skipped line why.
enum class ListingLineKind { Blank, Comment, Entry, Skipped };

struct ListingLine {
    ListingLineKind kind = ListingLineKind::Blank;
    ListingEntry entry;  // an Entry's
    // A Skipped line's reason: "no TAB after the file name", "no TAB after the
    // first value" or "bad number" and the value in quotes.
    std::string reason;
};

// Removes every leading and trailing character with a code from 0 to 32.
std::string_view trim_blanks(std::string_view text);

// A value field: optional sign and decimal digits in the signed 32-bit range, or
// one of the prefixes "$", "x", "X", "0x", "0X" and hexadecimal digits whose value
// fits in 32 bits (the bit pattern read as signed). Anything else is nothing.
std::optional<std::int32_t> parse_int32(std::string_view text);

// One line of text (without its line end) as an entry, or nothing when the line
// is blank, a comment, lacks a TAB or holds an invalid value.
std::optional<ListingEntry> parse_listing_line(std::string_view line);

// The same with the kind of line and, for a skipped one, the reason.
ListingLine read_listing_line(std::string_view line);

// Why a listing whose first bytes are `head` (its first line at least, where it
// has a line end) is no single-byte text: a byte-order mark of UTF-16 or UTF-32,
// or NUL bytes in its first line, as text in those encodings has. Nothing when
// neither is there.
std::optional<std::string> wide_text_problem(std::string_view head);

// The offset that follows a sample of `size` bytes placed at `offset`, or nothing
// when either value, or the end of the sample, lies outside 0 to 2147483647.
std::optional<std::int32_t> end_of_sample(std::int64_t offset, std::int64_t size);

}  // namespace cvx
