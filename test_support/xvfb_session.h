#pragma once
// Running a driver script of the real-window tests under xvfb-run, on a fresh X
// screen of its own (1024 x 768 unless a test needs another).

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "test_support/child_process.h"

namespace cvx::test {

// Runs `argv` under xvfb-run with `environment` added. Its home and settings
// folders (HOME and the XDG folders) lie in `home`, so that what the program, its
// file dialogs and a window manager store stays there and leaves the settings of
// the user who runs the tests alone. Standard output and standard error go to
// `log_file`.
RunResult run_under_xvfb(const std::vector<std::string>& argv, const std::filesystem::path& home,
                         const std::filesystem::path& log_file,
                         std::vector<std::pair<std::string, std::string>> environment = {},
                         const std::string& screen = "1024x768x24");

}  // namespace cvx::test
