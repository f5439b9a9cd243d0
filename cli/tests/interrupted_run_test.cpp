// batch and random stopped by a signal while they write: no temporary file stays,
// and the run still ends by that signal. Temporary files that a run killed beyond
// catching left behind go on the next run into that folder, except those that a
// running program holds.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include "cli_catalogue.h"
#include "cli_runner.h"
#include "test_support/child_process.h"

namespace cvx::test {
namespace {

namespace fs = std::filesystem;

int temporaries_in(const fs::path& folder) {
    int count = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        count += it->path().filename().string().rfind(".cvx-save-", 0) == 0;
    return count;
}

// corvatex-cli started as a shell starts it: the three signals at their defaults.
ChildProcess start_cli(const std::vector<std::string>& arguments, const fs::path& folder) {
    ChildOptions options;
    options.working_folder = folder;
    options.quiet = true;
    options.unset_environment = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    std::vector<std::string> argv{CVX_CLI_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return ChildProcess::run_function(
        [argv] {
            for (int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, SIG_DFL);
            std::vector<char*> args;
            for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            return 127;
        },
        options);
}

// Waits until the run holds temporary files in `folder`, with the run stopped to
// look, then sends it `signal_number` and lets it go on. False when the run ended
// before such a moment came.
bool interrupt_while_writing(ChildProcess& run, const fs::path& folder, int signal_number) {
    while (run.running()) {
        if (temporaries_in(folder) == 0) continue;
        run.kill(SIGSTOP);
        siginfo_t info{};
        ::waitid(P_PID, static_cast<id_t>(run.pid()), &info, WSTOPPED | WEXITED | WNOWAIT);
        if (info.si_code != CLD_STOPPED) return false;
        const bool holding = temporaries_in(folder) > 0;
        if (holding) run.kill(signal_number);
        run.kill(SIGCONT);
        if (holding) return true;
    }
    return false;
}

struct Interruption {
    const char* what;
    int signal_number;
    std::vector<std::string> arguments;  // writing into "out"
};

TEST(InterruptedRun, ASignalLeavesNoTemporaryFileAndEndsTheRun) {
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    std::string recipe = "output,face\n";
    for (int i = 1; i <= 400; ++i) recipe += "s" + std::to_string(i) + ".bmp,normal\n";
    write_file(dir / "r.csv", recipe);
    const Interruption cases[] = {
        {"batch, SIGINT", SIGINT, {"batch", "r.csv", "--out-dir", "out", "-C", "catalogue"}},
        {"batch, SIGTERM", SIGTERM, {"batch", "r.csv", "--out-dir", "out", "-C", "catalogue"}},
        {"random, SIGHUP", SIGHUP, {"random", "--count", "400", "--out-dir", "out", "-C", "catalogue"}},
    };
    for (const Interruption& c : cases) {
        SCOPED_TRACE(c.what);
        bool interrupted = false;
        // A run that ends before it could be caught writing (a machine far faster
        // than this test expects) is tried again.
        for (int attempt = 0; attempt < 5 && !interrupted; ++attempt) {
            fs::remove_all(dir / "out");
            fs::create_directory(dir / "out");
            ChildProcess run = start_cli(c.arguments, dir.path());
            interrupted = interrupt_while_writing(run, dir / "out", c.signal_number);
            const RunResult result = run.wait();
            if (!interrupted) continue;
            EXPECT_EQ(result.signal, c.signal_number) << "exit code " << result.exit_code;
            EXPECT_EQ(temporaries_in(dir / "out"), 0);
        }
        EXPECT_TRUE(interrupted);
    }
}

// A file with the name of a temporary file, locked by a running program, as a
// SaveFile holds its temporary file.
class HeldFile {
public:
    explicit HeldFile(const fs::path& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)) {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldFile() { ::close(fd_); }

private:
    int fd_;
};

TEST(InterruptedRun, TheNextRunIntoTheFolderSweepsWhatAKilledRunLeft) {
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    write_file(dir / "r.csv", "output,face\nbatch.bmp,normal\n");
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::set<std::string> made;
    } runs[] = {
        {"batch", {"batch", "r.csv", "--out-dir", "out", "-C", "catalogue"}, {"batch.bmp"}},
        {"random",
         {"random", "--count", "1", "--out-dir", "out", "-C", "catalogue"},
         {"recipe.csv", "skin-0001.bmp"}},
        {"compose", {"compose", "-o", "out/composed.bmp", "-C", "catalogue"}, {"composed.bmp"}},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        fs::remove_all(dir / "out");
        fs::create_directory(dir / "out");
        write_file(dir / "out/.cvx-save-0a1b2c3d", std::string(196662, 'x'));
        write_file(dir / "out/.cvx-save-zzzzzzzz", "left by a killed run");
        write_file(dir / "out/.cvx-bank-0a1b2c3d", "another program's kind");
        const HeldFile held(dir / "out/.cvx-save-held0000");
        const CliResult run = run_cli(r.arguments, {dir.path()});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        std::set<std::string> expected = r.made;
        expected.insert({".cvx-bank-0a1b2c3d", ".cvx-save-held0000"});
        EXPECT_EQ(list_names(dir / "out"), expected);
    }
}

}  // namespace
}  // namespace cvx::test
