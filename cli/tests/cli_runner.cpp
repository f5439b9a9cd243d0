/*
 * Starts the command-line program as a child process and collects its results, with helpers for
 * comparing files and text afterwards. run_cli builds a private environment, waits for the child,
 * and only then reads the error output from its file; standard output comes back with the run
 * result. Each call has its own capture folder.
 */
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "test_support/child_process.h"

namespace cvx::test {

namespace fs = std::filesystem;

CliResult run_cli(const std::vector<std::string>& arguments, const RunOptions& options) {
    TempDir capture;
    const std::filesystem::path home = options.home.empty() ? capture / "home" : options.home;
    std::filesystem::create_directories(home);
    ChildOptions child;
    child.working_folder = options.folder;
    child.set_environment = {{"HOME", home.string()},
                             {"XDG_CONFIG_HOME", (home / ".config").string()},
                             {"XDG_DATA_HOME", (home / ".local/share").string()}};
    child.quiet = true;  // no input
    child.error_file = capture / "err";
    child.unset_environment = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    if (options.file_size_limit > 0)
        child.limits.file_size = static_cast<std::uint64_t>(options.file_size_limit);
    std::vector<std::string> argv{CVX_CLI_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const RunResult run = ChildProcess::run_program(argv, child).wait();

    CliResult result;
    // A run ended by a signal gives -1, so it cannot pass for an ordinary exit code.
    result.exit_code = run.signal ? -1 : run.exit_code;
    result.out = run.out;
    result.err = read_file(capture / "err");
    return result;
}

void copy_starter_catalogue(const fs::path& target) {
    // The parent of target must exist, and a file already in the way makes the copy throw.
    fs::copy(CVX_SAMPLE_CATALOGUE, target, fs::copy_options::recursive);
}

std::vector<std::pair<std::string, std::string>> snapshot(const fs::path& root) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(e.path(), root).generic_string();
        // Folders are listed too, so a new empty folder changes the snapshot.
        files.emplace_back(relative, e.is_regular_file() ? read_file(e.path()) : std::string("<folder>"));
    }
    // Directory iteration has no fixed order; sorting lets two snapshots be compared.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A carriage return stays on its line, and a final line break adds no empty line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace cvx::test
