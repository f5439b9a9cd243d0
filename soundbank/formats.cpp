/*
 * Turns the bank's binary records, its WAV headers and the text of its listing into structs and
 * back. The binary readers and writers are pairs that use the same fixed offsets, so a field moved
 * in one must move in the other; they copy values without judging them. Listing text goes through
 * read_listing_line, which trims the line, splits it at TABs and hands the value fields to
 * parse_int32, while parse_listing_line keeps only its entries. Nothing is remembered between
 * calls, and bad text comes back as an empty optional or as a Skipped line's reason.
 */
#include "formats.h"

#include <cstring>
#include <limits>
#include <utility>

#include "bytes/little_endian.h"
#include "files/message_text.h"

namespace cvx {
namespace {

// Two's complement conversions, well defined in C++20.
std::int32_t as_signed(std::uint32_t v) { return static_cast<std::int32_t>(v); }
std::uint32_t as_unsigned(std::int32_t v) { return static_cast<std::uint32_t>(v); }

void get_tag(const unsigned char* p, std::array<char, 4>& tag) { std::memcpy(tag.data(), p, 4); }
void put_tag(unsigned char* p, const std::array<char, 4>& tag) { std::memcpy(p, tag.data(), 4); }

// The array reference takes four characters and the closing NUL, so a literal of another length
// does not compile. That is why "fmt " carries its trailing space.
constexpr std::array<char, 4> tag(const char (&text)[5]) { return {text[0], text[1], text[2], text[3]}; }

// Without the cast, bytes from 128 up would be negative where char is signed and count as blanks,
// and names would lose accented letters at their ends.
bool is_blank(char c) { return static_cast<unsigned char>(c) <= 32; }

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Any 20 bytes give a record. A size of FF FF FF FF reads as -1, so callers must check the range
// before using offset and size, as end_of_sample does.
SdtRecord read_sdt_record(const SdtRecordBytes& bytes) {
    const unsigned char* p = bytes.data();
    SdtRecord r;
    r.offset = as_signed(read_le32(p + 0));
    r.size = as_signed(read_le32(p + 4));
    r.sample_rate = as_signed(read_le32(p + 8));
    r.unknown1 = as_signed(read_le32(p + 12));
    r.unknown2 = as_signed(read_le32(p + 16));
    return r;
}

SdtRecordBytes write_sdt_record(const SdtRecord& record) {
    SdtRecordBytes bytes{};
    unsigned char* p = bytes.data();
    write_le32(p + 0, as_unsigned(record.offset));
    write_le32(p + 4, as_unsigned(record.size));
    write_le32(p + 8, as_unsigned(record.sample_rate));
    write_le32(p + 12, as_unsigned(record.unknown1));
    write_le32(p + 16, as_unsigned(record.unknown2));
    return bytes;
}

WavHeader make_wav_header(std::int32_t size, std::int32_t sample_rate) {
    WavHeader h;
    h.riff_id = tag("RIFF");
    // The RIFF size counts everything after its own 8 bytes: 44 - 8 = 36 bytes of header plus the
    // samples, so 1000 bytes of samples give 1036. The sum is unsigned because a signed one could
    // overflow, which is undefined.
    h.riff_size = as_unsigned(size) + 36u;
    h.wave_id = tag("WAVE");
    h.fmt_id = tag("fmt ");
    h.fmt_size = 16;
    h.format_tag = 1;
    h.channels = 1;
    h.sample_rate = as_unsigned(sample_rate);
    // One 16-bit channel makes a frame of 2 bytes, so 22050 Hz gives 44100 bytes a second. This
    // must agree with block_align below.
    h.byte_rate = 2u * as_unsigned(sample_rate);
    h.block_align = 2;
    h.bits_per_sample = 16;
    h.data_id = tag("data");
    h.data_size = as_unsigned(size);
    return h;
}

// Takes each field from its place in the 44-byte layout and compares no tag. If another chunk
// stands before the data chunk, data_id and data_size hold that chunk's bytes, so the caller has
// to look at the ids.
WavHeader read_wav_header(const WavHeaderBytes& bytes) {
    const unsigned char* p = bytes.data();
    WavHeader h;
    get_tag(p + 0, h.riff_id);
    h.riff_size = read_le32(p + 4);
    get_tag(p + 8, h.wave_id);
    get_tag(p + 12, h.fmt_id);
    h.fmt_size = read_le32(p + 16);
    h.format_tag = read_le16(p + 20);
    h.channels = read_le16(p + 22);
    h.sample_rate = read_le32(p + 24);
    h.byte_rate = read_le32(p + 28);
    h.block_align = read_le16(p + 32);
    h.bits_per_sample = read_le16(p + 34);
    get_tag(p + 36, h.data_id);
    h.data_size = read_le32(p + 40);
    return h;
}

WavHeaderBytes write_wav_header(const WavHeader& h) {
    WavHeaderBytes bytes{};
    unsigned char* p = bytes.data();
    put_tag(p + 0, h.riff_id);
    write_le32(p + 4, h.riff_size);
    put_tag(p + 8, h.wave_id);
    put_tag(p + 12, h.fmt_id);
    write_le32(p + 16, h.fmt_size);
    write_le16(p + 20, h.format_tag);
    write_le16(p + 22, h.channels);
    write_le32(p + 24, h.sample_rate);
    write_le32(p + 28, h.byte_rate);
    write_le16(p + 32, h.block_align);
    write_le16(p + 34, h.bits_per_sample);
    put_tag(p + 36, h.data_id);
    write_le32(p + 40, h.data_size);
    return bytes;
}

std::string make_wav_name(std::uint32_t counter) {
    std::string digits = std::to_string(counter);
    // The test also guards the subtraction, which is unsigned and would wrap for six digits or
    // more. Counter 42 gets three zeros and becomes sfx00042.wav.
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    return "sfx" + digits + ".wav";
}

std::string format_listing_entry(std::string_view wav_file, std::int32_t unknown1, std::int32_t unknown2) {
    std::string line;
    // Two values of up to 11 characters (-2147483648), two TABs and CR LF need 26 bytes, so 28
    // spares the string from growing.
    line.reserve(wav_file.size() + 28);
    line.append(wav_file);
    line += '\t';
    line += std::to_string(unknown1);
    line += '\t';
    line += std::to_string(unknown2);
    line += "\r\n";
    return line;
}

// The result is a view into the caller's characters and lives no longer than they do. Text of
// nothing but blanks gives an empty view.
std::string_view trim_blanks(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && is_blank(text[begin])) ++begin;
    while (end > begin && is_blank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Blanks are not skipped here, so callers trim first. A sign and a hexadecimal prefix do not
// combine: "-0x10" takes the decimal path and fails at the x.
std::optional<std::int32_t> parse_int32(std::string_view text) {
    if (text.empty()) return std::nullopt;

    std::size_t prefix = 0;
    if (text[0] == '$' || text[0] == 'x' || text[0] == 'X') {
        prefix = 1;
    } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        prefix = 2;
    }
    if (prefix != 0) {
        if (text.size() == prefix) return std::nullopt;
        std::uint64_t value = 0;
        for (char c : text.substr(prefix)) {
            const int d = hex_digit(c);
            if (d < 0) return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(d);
            // Testing after each digit keeps the value below 2^36 at its largest, so the 64-bit
            // number cannot overflow however many digits follow. Leading zeros do no harm.
            if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        }
        // "$FFFFFFFF" gives -1 and "0x80000000" gives -2147483648.
        return as_signed(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    std::size_t pos = 0;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        pos = 1;
    }
    if (pos == text.size()) return std::nullopt;
    // Up to 2147483648 for a negative value, 2147483647 otherwise.
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    std::uint64_t value = 0;
    for (char c : text.substr(pos)) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit) return std::nullopt;
    }
    // The sign is applied in 64 bits because 2147483648, the magnitude of the lowest value, does
    // not fit in 32 signed bits.
    const std::int64_t signed_value =
        negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(signed_value);
}

std::optional<ListingEntry> parse_listing_line(std::string_view line) {
    ListingLine read = read_listing_line(line);
    if (read.kind != ListingLineKind::Entry) return std::nullopt;
    return std::move(read.entry);
}

ListingLine read_listing_line(std::string_view line) {
    ListingLine read;
    // TAB counts as a blank, so trimming also takes TABs off the ends: a name, TAB, 0 and a last
    // TAB with nothing behind it is left with one TAB and is skipped for lacking the second. A CR
    // left at the end goes too.
    line = trim_blanks(line);
    if (line.empty()) return read;
    if (line[0] == ';') {
        read.kind = ListingLineKind::Comment;
        return read;
    }

    // From here the line counts as skipped until both values have parsed, so each early return
    // needs to set only the reason.
    read.kind = ListingLineKind::Skipped;
    const std::size_t tab1 = line.find('\t');
    if (tab1 == std::string_view::npos) {
        read.reason = "no TAB after the file name";
        return read;
    }
    const std::size_t tab2 = line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) {
        read.reason = "no TAB after the first value";
        return read;
    }
    // A third TAB is optional. It ends the second value, and whatever follows it is ignored.
    const std::size_t tab3 = line.find('\t', tab2 + 1);

    const std::string_view field1 = trim_blanks(line.substr(tab1 + 1, tab2 - tab1 - 1));
    const auto unknown1 = parse_int32(field1);
    if (!unknown1) {
        read.reason = "bad number " + files::quoted_text(field1);
        return read;
    }
    const std::string_view rest = line.substr(tab2 + 1);
    const std::string_view field2 =
        trim_blanks(tab3 == std::string_view::npos ? rest : rest.substr(0, tab3 - tab2 - 1));
    const auto unknown2 = parse_int32(field2);
    if (!unknown2) {
        read.reason = "bad number " + files::quoted_text(field2);
        return read;
    }

    read.kind = ListingLineKind::Entry;
    // The trimmed line starts with a non-blank character, so tab1 is at least 1 and the name is
    // never empty. Blanks inside the name stay.
    read.entry.wav_file = std::string(trim_blanks(line.substr(0, tab1)));
    read.entry.unknown1 = *unknown1;
    read.entry.unknown2 = *unknown2;
    return read;
}

std::optional<std::string> wide_text_problem(std::string_view head) {
    const auto starts_with = [head](std::string_view mark) { return head.substr(0, mark.size()) == mark; };
    const char* encoding = nullptr;
    // UTF-32 has to be tested first, since its little-endian mark FF FE 00 00 begins with the
    // UTF-16 mark FF FE. The explicit length 4 keeps the NULs, at which a plain literal would end.
    if (starts_with(std::string_view("\xFF\xFE\0\0", 4)) || starts_with(std::string_view("\0\0\xFE\xFF", 4)))
        encoding = "UTF-32";
    else if (starts_with("\xFF\xFE") || starts_with("\xFE\xFF"))
        encoding = "UTF-16";
    const std::string_view advice = "; bankbuild reads single-byte (ANSI) text: save the listing as ANSI";
    if (encoding)
        return "the listing is " + std::string(encoding) + " text (it starts with a byte-order mark)" +
               std::string(advice);
    // Without a line end in `head`, find returns npos and the whole of `head` is searched. NUL
    // bytes in later lines are not looked for.
    const std::string_view first_line = head.substr(0, head.find('\n'));
    if (first_line.find('\0') != std::string_view::npos)
        return "the listing's first line holds NUL bytes, as UTF-16 and UTF-32 text does" +
               std::string(advice);
    return std::nullopt;
}

std::optional<std::int32_t> end_of_sample(std::int64_t offset, std::int64_t size) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // With both values held to 31 bits first, the 64-bit sum below cannot overflow. Offset
    // 2147483000 with size 647 ends at 2147483647 and passes; size 648 gives nothing.
    if (offset < 0 || offset > kMax || size < 0 || size > kMax) return std::nullopt;
    if (offset + size > kMax) return std::nullopt;
    return static_cast<std::int32_t>(offset + size);
}

}  // namespace cvx
