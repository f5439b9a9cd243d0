#pragma once
// Runs Windows programs under Wine from native tests, in the test run's
// prefix (made by wine-prefix.sh), with a time limit on every run.

#include <filesystem>
#include <string>
#include <vector>

namespace cvx_wine {

struct Result {
  int exit_code = -1;  // the program's exit code (mod 256); 124 when the time limit hit
  std::string out;     // standard output, bytes as they arrived
};

// The prefix's C: drive on the Linux side.
std::filesystem::path drive_c();

// A Linux path as a Windows path: under the prefix's drive C: as "C:\...",
// anywhere else through Wine's drive Z:.
std::string windows_path(const std::filesystem::path& path);

// A Windows program of the Windows build tree, as a Windows path.
std::string windows_program(const std::string& file_name);

// Runs `wine <args...>` in `working_folder` (the Linux side; empty keeps the
// current one), without a display, stopped after `timeout_seconds`.
Result run(const std::vector<std::string>& args, const std::filesystem::path& working_folder = {},
           int timeout_seconds = 120);

// Output split into lines, with the CR of CR LF line ends removed.
std::vector<std::string> lines(const std::string& out);

}  // namespace cvx_wine
