/*
 * Builds input bytes for console tools, runs a tool on them and takes its output apart. The byte
 * builders rest on le32 and le16, which fix the byte order whatever the host's own; chunk bodies
 * go through chunk and then riff_wave, so a test can assemble odd or broken layouts piece by
 * piece. run_tool_in starts the program through ChildProcess and returns its exit code and both
 * output streams, and report_address checks such output against an expected report.
 */
#include "tool_harness.h"

#include <bit>
#include <random>

namespace cvx::test {

std::string le32(std::uint32_t v) {
    std::string s(4, '\0');
    // Lowest byte first: 0x12345678 becomes 78 56 34 12.
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::string le16(std::uint16_t v) {
    // The braces make a string of these two characters; parentheses would mean a count and a fill
    // character.
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// Each record takes 20 bytes, five fields in the order that parse_sdt reads back. The casts keep
// the bit pattern, so -1 is written as FF FF FF FF.
std::string sdt_bytes(const std::vector<Record>& records) {
    std::string bytes;
    for (const Record& r : records) {
        bytes += le32(static_cast<std::uint32_t>(r.offset));
        bytes += le32(static_cast<std::uint32_t>(r.size));
        bytes += le32(static_cast<std::uint32_t>(r.rate));
        bytes += le32(static_cast<std::uint32_t>(r.unknown1));
        bytes += le32(static_cast<std::uint32_t>(r.unknown2));
    }
    return bytes;
}

std::vector<Record> parse_sdt(const std::string& bytes) {
    auto field = [&](std::size_t at) {
        std::uint32_t v = 0;
        // Goes from the highest byte down. Without the cast to unsigned char, a byte from 80 up
        // could be sign-extended and overwrite the bits above it.
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return static_cast<std::int32_t>(v);
    };
    std::vector<Record> records;
    // An incomplete record at the end is dropped: 45 bytes give two records.
    for (std::size_t at = 0; at + 20 <= bytes.size(); at += 20)
        records.push_back({field(at), field(at + 4), field(at + 8), field(at + 12), field(at + 16)});
    return records;
}

// The 36 are the header bytes after the RIFF size field: 4 for "WAVE", 24 for the format chunk and
// 8 for the data chunk's head. For 1000 data bytes the RIFF size is 1036. The format is fixed at
// mono, 16 bits, hence rate * 2 bytes per second.
std::string wav_header(std::uint32_t data_size, std::uint32_t rate) {
    return "RIFF" + le32(data_size + 36) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) + le32(rate) +
           le32(rate * 2) + le16(2) + le16(16) + "data" + le32(data_size);
}

// Unlike chunk, this adds no pad byte after a sample of odd length.
std::string wav_file(const std::string& sample, std::uint32_t rate) {
    return wav_header(static_cast<std::uint32_t>(sample.size()), rate) + sample;
}

std::string listing_header() {
    return "; Each line consists of three parts: WAVfilename, unknown1, unknown2\r\n"
           ";\r\n"
           "; These parts are separated by tabulator signs. Inserting/removing text may corrupt this "
           "file.\r\n"
           ";\r\n"
           "; I recommend editing this file with notepad.\r\n"
           ";\r\n"
           "; If a wav file does not loop correctly try using 0 for unknown1 and -1 for unknown2.\r\n"
           ";\r\n";
}

std::string sample_bytes(std::size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(size, '\0');
    // The C++ standard fixes the sequence of mt19937, so the bytes do not depend on the library.
    // One draw serves each byte, so a shorter sample is the start of a longer one with the same
    // seed.
    for (char& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

ToolRun run_tool_in(const std::string& exe, const fs::path& dir, const std::vector<std::string>& arguments,
                    Limits limits, const BindMount& bind, RunAs user) {
    // Must live until err has been read; its folder goes when this function returns.
    TempDir capture;
    ChildOptions options;
    options.unprivileged = user == RunAs::Unprivileged;
    options.working_folder = dir;
    options.limits = limits;
    options.bind = bind;
    options.error_file = capture / "err";
    std::vector<std::string> argv = {exe};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // wait comes before err is read below, so that the tool has finished writing.
    const RunResult result = ChildProcess::run_program(argv, options).wait();
    return {result.exit_code, result.out, read_file(capture / "err")};
}

std::string riff_wave(const std::string& chunks) {
    // The size counts "WAVE" and the chunks but not the 8 bytes before them, so it is 4 when
    // chunks is empty.
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

std::string chunk(const std::string& id, std::uint32_t size, const std::string& body) {
    // The size is written as given, even when it contradicts the body, while the padding follows
    // the real body. Size 100 with the body "abc" gives 12 bytes: 8 of head, 3 of body, 1 of
    // padding.
    return id + le32(size) + body + (body.size() % 2 ? std::string(1, '\0') : std::string());
}

std::string chunk(const std::string& id, const std::string& body) {
    return chunk(id, static_cast<std::uint32_t>(body.size()), body);
}

std::string fmt_body(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    // Bits are rounded up to whole bytes per sample: 12 bits take 2. Two channels of 24 bits make
    // a block of 6, and at a rate of 44100 that is 264600 bytes per second.
    const std::uint16_t block = static_cast<std::uint16_t>(channels * ((bits + 7) / 8));
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * block) + le16(block) + le16(bits);
}

// The tail's length of 14 is given because it contains zero bytes, at the first of which a plain
// conversion would stop. Together: 16 + 2 + 2 + 4 + 2 + 14 = 40.
std::string extensible_fmt_body(std::uint16_t sub_tag, std::uint16_t channels, std::uint32_t rate,
                                std::uint16_t bits) {
    // cbSize 22, valid bits, channel mask, then the sub-format GUID
    // {tag-0000-0010-8000-00AA00389B71}.
    return fmt_body(0xFFFE, channels, rate, bits) + le16(22) + le16(bits) + le32(0) + le16(sub_tag) +
           std::string("\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71", 14);
}

std::string pcm16(const std::vector<int>& samples) {
    std::string s;
    // Values wrap modulo 65536: -1 becomes FF FF, and 40000 gives the same bytes as -25536.
    for (int v : samples) s += le16(static_cast<std::uint16_t>(v));
    return s;
}

std::string pcm24(const std::vector<int>& samples) {
    std::string s;
    // Drops the highest byte, which for a value within 24 bits only repeats the sign: -2 becomes
    // FE FF FF.
    for (int v : samples) s += le32(static_cast<std::uint32_t>(v)).substr(0, 3);
    return s;
}

std::string pcm32(const std::vector<long long>& samples) {
    std::string s;
    // Keeps the low 32 bits, so 2147483648 and -2147483648 both become 00 00 00 80.
    for (long long v : samples) s += le32(static_cast<std::uint32_t>(v));
    return s;
}

std::string float32(const std::vector<float>& samples) {
    std::string s;
    // The bit pattern is copied, not the value converted: 1.0f becomes 00 00 80 3F.
    for (float v : samples) s += le32(std::bit_cast<std::uint32_t>(v));
    return s;
}

std::string float64(const std::vector<double>& samples) {
    std::string s;
    for (double v : samples) {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        // Low half first, so that all eight bytes run from lowest to highest: 1.0 ends in F0 3F
        // after six zero bytes.
        s += le32(static_cast<std::uint32_t>(bits)) + le32(static_cast<std::uint32_t>(bits >> 32));
    }
    return s;
}

std::string report_address(const std::string& out, const std::string& cls, const std::string& module,
                           const std::string& text) {
    const std::string head = "Exception " + cls + " in module " + module + " at ";
    const std::string tail = ".\n" + text + ".\r\n";
    // The exact length is checked first: it rules out extra text at either end and keeps the
    // positions used below within out.
    if (out.size() != head.size() + 8 + tail.size()) return "";
    if (out.compare(0, head.size(), head) != 0) return "";
    if (out.compare(head.size() + 8, tail.size(), tail) != 0) return "";
    const std::string address = out.substr(head.size(), 8);
    for (char c : address) {
        // Only capitals count as hex digits: 0040A1B2 is returned, 0040a1b2 gives an empty string.
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return "";
    }
    return address;
}

}  // namespace cvx::test
