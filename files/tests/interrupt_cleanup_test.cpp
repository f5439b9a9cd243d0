// A program ended by SIGINT, SIGTERM or SIGHUP while its SaveFiles are open leaves
// no temporary file behind, and still ends by that signal.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "files/interrupt_cleanup.h"
#include "files/save_file.h"
#include "test_support/child_process.h"
#include "test_support/temp_dir.h"

namespace cvx::files {
namespace {

namespace fs = std::filesystem;

// The file names in `folder` and the folders below it, relative to it.
std::set<std::string> names_below(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(entry.path().lexically_relative(folder).generic_string());
    return names;
}

// In a child: temporary files open beside "a.bmp" (by a relative path, after which
// the working folder changes), beside "sub/b.bmp" and beside "c.bmp", whose file is
// then put in place; then `signal_number` arrives.
int interrupted_program(const fs::path& folder, int signal_number, bool install) {
    if (::chdir(folder.c_str()) != 0) return 10;
    if (install) remove_temporaries_on_signals();
    SaveFile a, b, c, dropped;
    if (a.open("a.bmp") != 0 || b.open((folder / "sub/b.bmp").string()) != 0 || c.open("c.bmp") != 0 ||
        dropped.open("d.bmp") != 0)
        return 11;
    if (a.write("a") != 0 || c.write("c") != 0 || c.commit() != 0) return 12;
    dropped.discard();
    if (::chdir("sub") != 0) return 13;
    ::raise(signal_number);
    return 0;
}

TEST(InterruptCleanup, EachSignalRemovesTheTemporaryFilesAndStillEndsTheProgram) {
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        test::TempDir dir;
        fs::create_directory(dir / "sub");
        test::write_file(dir / "keep.txt", "kept");
        const test::RunResult run = test::ChildProcess::run_function([&] {
                                        ::signal(signal_number, SIG_DFL);  // as a shell starts a program
                                        return interrupted_program(dir.path(), signal_number, true);
                                    }).wait();
        EXPECT_EQ(run.signal, signal_number) << "exit code " << run.exit_code;
        EXPECT_EQ(names_below(dir.path()), (std::set<std::string>{"c.bmp", "keep.txt", "sub"}));
        EXPECT_EQ(test::read_file(dir / "c.bmp"), "c");
    }
}

// Without the handlers (the default), such a signal leaves the temporary files:
// what the next run's sweep is for.
TEST(InterruptCleanup, WithoutTheHandlersTheFilesStay) {
    test::TempDir dir;
    fs::create_directory(dir / "sub");
    const test::RunResult run = test::ChildProcess::run_function([&] {
                                    ::signal(SIGTERM, SIG_DFL);
                                    return interrupted_program(dir.path(), SIGTERM, false);
                                }).wait();
    EXPECT_EQ(run.signal, SIGTERM);
    int temporaries = 0;
    for (const std::string& name : names_below(dir.path()))
        temporaries += fs::path(name).filename().string().rfind(".cvx-save-", 0) == 0;
    EXPECT_EQ(temporaries, 2);
}

// A program started with a signal ignored (nohup, a background job) keeps ignoring
// it: it goes on to its end.
TEST(InterruptCleanup, AnIgnoredSignalStaysIgnored) {
    test::TempDir dir;
    fs::create_directory(dir / "sub");
    const test::RunResult run = test::ChildProcess::run_function([&] {
                                    ::signal(SIGHUP, SIG_IGN);
                                    return interrupted_program(dir.path(), SIGHUP, true);
                                }).wait();
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(fs::exists(dir / "c.bmp"));
}

}  // namespace
}  // namespace cvx::files
