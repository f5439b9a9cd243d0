#pragma once
// Running a program, or a function of the test itself, in a child process: with a
// working folder, environment changes, resource limits and a private bind mount,
// its standard output captured, and the means to wait for it or kill it.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace cvx::test {

struct Limits {
    std::uint64_t address_space = 0;  // bytes; 0 leaves it alone
    std::uint64_t file_size = 0;      // bytes; 0 leaves it alone (SIGXFSZ is ignored)
};

// When set, the child runs in a mount namespace of its own in which `source` is
// bind-mounted over `target` (a mount point cannot be renamed over).
struct BindMount {
    std::string source;
    std::string target;
};

// The exit code of a child whose mount namespace could not be set up.
inline constexpr int kNoMountNamespace = 125;

struct ChildOptions {
    std::filesystem::path working_folder;  // empty: the test's own
    Limits limits;
    BindMount bind;
    std::vector<std::pair<std::string, std::string>> set_environment;
    std::vector<std::string> unset_environment;
    bool capture_output = true;        // false: standard output goes to /dev/null
    bool quiet = false;                // standard input (and error) from/to /dev/null
    std::filesystem::path error_file;  // standard error into this file (made or emptied)
    // Run by root, the child gives up root's rights and runs as the unprivileged
    // user and group 65534 (nobody, nogroup), so that permission checks apply.
    bool unprivileged = false;
};

struct RunResult {
    int exit_code = -1;  // the exit code, or 128 + the signal that ended the child
    std::string out;     // standard output, byte for byte
    int signal = 0;      // the signal that ended the child, 0 when it exited
};

class ChildProcess {
public:
    // Starts `argv` (argv[0] looked up in PATH when it holds no slash).
    static ChildProcess run_program(const std::vector<std::string>& argv, const ChildOptions& options = {});
    // Runs `body` in a forked copy of the test; its result is the exit code.
    static ChildProcess run_function(const std::function<int()>& body, const ChildOptions& options = {});

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ~ChildProcess();  // kills and reaps a child that is still there

    pid_t pid() const { return pid_; }
    // True while the child has not ended (it is not reaped here).
    bool running() const;
    void kill(int signal_number);
    // Reads its output to the end and waits for it to end.
    RunResult wait();

private:
    ChildProcess() = default;
    static ChildProcess start(const std::function<void()>& exec_or_run, const ChildOptions& options);

    pid_t pid_ = -1;
    int output_fd_ = -1;
};

// Runs `body` as a user without root's rights (in a child process that gives them
// up when the test runs as root; directly otherwise) and returns its text. For the
// checks of what the system refuses a user: the folders `body` works in must be
// open to others (the test's temporary folder is made 0755 by the caller).
std::string run_unprivileged(const std::function<std::string()>& body);

// Runs `exe` without arguments in `dir` and waits for it.
RunResult run_in(const std::string& exe, const std::filesystem::path& dir, Limits limits = {},
                 const BindMount& bind = {});

}  // namespace cvx::test
