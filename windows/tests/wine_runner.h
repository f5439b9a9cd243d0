#pragma once
// Runs Windows programs under Wine from native tests, in the test run's
// prefix (made by wine-prefix.sh), with a time limit on every run.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "test_support/child_process.h"

namespace cvx::test::wine {

struct Result {
    int exit_code = -1;  // the program's exit code (mod 256); 124 when the time limit hit
    std::string out;     // standard output, bytes as they arrived
    std::string err;     // standard error, bytes as they arrived
};

// The prefix's C: drive on the Linux side.
std::filesystem::path drive_c();

// A Linux path as a Windows path: under the prefix's drive C: as "C:\...",
// anywhere else through Wine's drive Z:.
std::string windows_path(const std::filesystem::path& path);

// A Windows program of the Windows build tree, as a Windows path.
std::string windows_program(const std::string& file_name);

using Environment = std::vector<std::pair<std::string, std::string>>;

// Starts `wine <args...>` in `working_folder` (the Linux side; empty keeps the
// current one), without a display, stopped after `timeout_seconds`. `environment`
// is set on top of the prefix's own (LC_ALL=C unless it says otherwise). Standard
// error goes to `error_file`, or nowhere.
cvx::test::ChildProcess start(const std::vector<std::string>& args,
                              const std::filesystem::path& working_folder = {}, int timeout_seconds = 120,
                              const Environment& environment = {},
                              const std::filesystem::path& error_file = {});

// The same, waiting for it to end.
Result run(const std::vector<std::string>& args, const std::filesystem::path& working_folder = {},
           int timeout_seconds = 120, const Environment& environment = {});

// save_file_probe.exe holding a file open without delete sharing ("hold"), or a
// SaveFile's temporary file ("hold-temporary"), in `folder` until release(), as
// another program or a run still going would.
class Holder {
public:
    Holder(const std::filesystem::path& folder, const std::string& command, const std::string& path);
    ~Holder();
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    // True once the file is held.
    bool ready() const { return ready_; }
    // Lets the file go, waits for the probe and removes its marker files.
    void release();

private:
    std::filesystem::path folder_;
    cvx::test::ChildProcess child_;
    bool ready_ = false;
    bool released_ = false;
};

// Output split into lines, with the CR of CR LF line ends removed.
std::vector<std::string> lines(const std::string& out);

}  // namespace cvx::test::wine
