#pragma once
// Helpers for end-to-end tests of the real console tools: bank bytes built
// independently of the code under test and the report's form, over the shared
// test support (temporary folders, running a tool with limits, faults).

#include <cstdint>
#include <string>
#include <vector>

#include "test_support/child_process.h"
#include "test_support/faults.h"
#include "test_support/temp_dir.h"

namespace cvx::test {

// Little-endian packing written for the tests, apart from the tools' own code.
std::string le32(std::uint32_t v);
std::string le16(std::uint16_t v);

struct Record {
    std::int32_t offset, size, rate, unknown1, unknown2;
};
std::string sdt_bytes(const std::vector<Record>& records);
std::vector<Record> parse_sdt(const std::string& bytes);

// The 44-byte header that bankdump writes for a sample.
std::string wav_header(std::uint32_t data_size, std::uint32_t rate);
// A whole canonical WAV file.
std::string wav_file(const std::string& sample, std::uint32_t rate);

// The eight header lines of a listing, each ended with CR LF.
std::string listing_header();

// Pseudo-random bytes, the same for the same seed.
std::string sample_bytes(std::size_t size, unsigned seed);

// A run of a console tool with its standard error as well.
struct ToolRun {
    int exit_code = -1;
    std::string out;  // standard output, byte for byte
    std::string err;  // standard error, byte for byte
};

// Who runs a tool: the test's own user, or, when the test runs as root, the
// unprivileged user 65534 for whom permission checks apply (the folder it works
// in must then be open to others).
enum class RunAs { TestUser, Unprivileged };

// Runs `exe` with `arguments` in `dir` and waits for it; standard error lands
// outside `dir`.
ToolRun run_tool_in(const std::string& exe, const fs::path& dir,
                    const std::vector<std::string>& arguments = {}, Limits limits = {},
                    const BindMount& bind = {}, RunAs user = RunAs::TestUser);

// A WAV file of any layout: "RIFF", a size, "WAVE", then `chunks` as they are.
std::string riff_wave(const std::string& chunks);
// One chunk: its four-character id, the size (the body's, unless given), the body
// and a pad byte when the body is of odd length.
std::string chunk(const std::string& id, const std::string& body);
std::string chunk(const std::string& id, std::uint32_t size, const std::string& body);
// A "fmt " chunk's body of 16 bytes for a format tag, channels, rate and bits.
std::string fmt_body(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits);
// An extensible "fmt " chunk's body of 40 bytes whose sub-format has the tag `sub_tag`.
std::string extensible_fmt_body(std::uint16_t sub_tag, std::uint16_t channels, std::uint32_t rate,
                                std::uint16_t bits);

// Little-endian sample bytes.
std::string pcm16(const std::vector<int>& samples);
std::string pcm24(const std::vector<int>& samples);
std::string pcm32(const std::vector<long long>& samples);
std::string float32(const std::vector<float>& samples);
std::string float64(const std::vector<double>& samples);

// Matches "Exception <cls> in module <module> at XXXXXXXX.\n<text>.\r\n" and
// returns the eight hex digits, or an empty string when the report differs.
std::string report_address(const std::string& out, const std::string& cls, const std::string& module,
                           const std::string& text);

}  // namespace cvx::test
