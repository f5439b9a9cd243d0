#pragma once
// Runs the real corvatex-cli program the way a user's shell would, with no display
// at all (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM removed from its
// environment), and gives back its exit code and what it printed.

#include <filesystem>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"  // TempDir, read_file, write_file

namespace cvx::test {

struct CliResult {
    int exit_code = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

struct RunOptions {
    std::filesystem::path folder{};  // working folder; the test's own when empty
    long file_size_limit = -1;       // largest file the program may write, in bytes; 0 or less: no limit
    // The home folder (HOME, and the XDG settings and data folders inside it); when
    // empty, a fresh empty one, so that no catalogue or settings of the user who runs
    // the tests is ever found.
    std::filesystem::path home{};
};

CliResult run_cli(const std::vector<std::string>& arguments, const RunOptions& options = {});

// Copies the starter catalogue to `target`.
void copy_starter_catalogue(const std::filesystem::path& target);

// Every file below `root` with its content, for "nothing was written" checks.
std::vector<std::pair<std::string, std::string>> snapshot(const std::filesystem::path& root);

// The lines of `text`, without their line ends.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace cvx::test
