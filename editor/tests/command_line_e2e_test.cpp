// The built corvatex asked for its help and version where there is no display at
// all: it answers on standard output and ends, as the console tools do, without
// starting the window system (which would abort there).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support/child_process.h"
#include "test_support/temp_dir.h"
#include "version/version.h"

namespace cvx::test {
namespace {

namespace fs = std::filesystem;

TEST(EditorCommandLine, HelpAndVersionNeedNoDisplay) {
    struct Row {
        std::vector<std::string> arguments;
        int exit_code;
        std::string out_starts;  // what standard output begins with
        std::string err_holds;   // what standard error holds ("" for nothing at all)
    };
    const Row rows[] = {
        {{"--help"}, 0, "Usage: corvatex [FOLDER] [PICTURE]\n", ""},
        {{"--version"}, 0, std::string("corvatex ") + kVersion + "\n", ""},
        {{"--version", "extra"}, 2, "", "Try 'corvatex --help'."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments.front() + (row.arguments.size() > 1 ? " ..." : ""));
        TempDir dir;
        ChildOptions options;
        options.working_folder = dir.path();
        // No display of any kind, and an empty home.
        options.unset_environment = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"};
        options.set_environment = {{"HOME", dir.path().string()}};
        options.error_file = dir / "stderr";
        std::vector<std::string> argv = {CVX_CORVATEX};
        argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
        const RunResult run = ChildProcess::run_program(argv, options).wait();
        const std::string err = read_file(dir / "stderr");
        EXPECT_EQ(run.signal, 0) << err;
        EXPECT_EQ(run.exit_code, row.exit_code) << err;
        EXPECT_EQ(run.out.rfind(row.out_starts, 0), 0u) << run.out;
        if (row.err_holds.empty()) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_NE(err.find(row.err_holds), std::string::npos) << err;
        }
        if (row.exit_code != 0) {
            EXPECT_EQ(run.out, "");
        }
        // Nothing was made in the home folder: no settings, no working catalogue.
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(dir.path())) left.push_back(entry.path().filename());
        EXPECT_EQ(left, std::vector<std::string>{"stderr"});
    }
}

}  // namespace
}  // namespace cvx::test
