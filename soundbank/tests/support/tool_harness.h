#pragma once
// Helpers for end-to-end tests that run the real console tools in a temporary
// folder: the folder, files in it, bank bytes built independently of the code
// under test, running a tool with resource limits, and marking files immutable.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace cvx::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in
// it (immutable flags cleared first) when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

std::string read_file(const fs::path& path);
void write_file(const fs::path& path, const std::string& bytes);

// The names in a folder (not recursive), and a name -> contents map of its files.
std::set<std::string> list_names(const fs::path& dir);

struct Limits {
    std::uint64_t address_space = 0;  // bytes; 0 leaves it alone
    std::uint64_t file_size = 0;      // bytes; 0 leaves it alone (SIGXFSZ is ignored)
};

// When set, the tool runs in a mount namespace of its own in which `source` is
// bind-mounted over `target` (a mount point cannot be renamed over).
struct BindMount {
    std::string source;
    std::string target;
};

// The exit code of run_in when the mount namespace could not be set up.
inline constexpr int kNoMountNamespace = 125;

struct RunResult {
    int exit_code = -1;
    std::string out;  // standard output, byte for byte
};

// Runs `exe` without arguments with `dir` as its working folder.
RunResult run_in(const std::string& exe, const fs::path& dir, Limits limits = {},
                 const BindMount& bind = {});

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

// Sets or clears the immutable attribute. Returns false when the file system or
// the process's rights do not allow it.
bool set_immutable(const fs::path& path, bool on);

// True when the tests run with root rights (which pass permission checks).
bool running_as_root();

// Matches "Exception <cls> in module <module> at XXXXXXXX.\n<text>.\r\n" and
// returns the eight hex digits, or an empty string when the report differs.
std::string report_address(const std::string& out, const std::string& cls,
                           const std::string& module, const std::string& text);

}  // namespace cvx::test
