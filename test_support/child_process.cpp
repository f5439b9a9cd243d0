/*
 * Forks a child, prepares it according to its options and lets it run a program or a function,
 * while the parent keeps its process id and the read end of its output pipe. Both ways of running
 * go through start(), which calls set_up_child() in the child before anything else. wait() drains
 * the pipe, reaps the child and resets both members to -1, which marks them as released. The steps
 * of the set-up depend on their order, since later ones take away rights that earlier ones need.
 */
#include "child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace cvx::test {

namespace {

// In the child, before it runs what it was started for. Returns false when the
// mount namespace could not be set up.
bool set_up_child(const ChildOptions& options, int output_write_fd) {
    // The close-on-exec flag keeps this descriptor out of the started program; the copies that
    // dup2 makes do not carry the flag and stay open.
    const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (output_write_fd >= 0) {
        ::dup2(output_write_fd, STDOUT_FILENO);
    } else if (null_fd >= 0) {
        ::dup2(null_fd, STDOUT_FILENO);
    }
    if (options.quiet && null_fd >= 0) {
        ::dup2(null_fd, STDIN_FILENO);
        ::dup2(null_fd, STDERR_FILENO);
    }
    // Handled after `quiet`, so an error file wins over /dev/null, and before the change of
    // folder, so a relative path counts from the test's own folder.
    if (!options.error_file.empty()) {
        const int error_fd =
            ::open(options.error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // _exit ends the forked copy without running the test's exit handlers or flushing stdio
        // buffers inherited from it.
        if (error_fd < 0) ::_exit(126);
        ::dup2(error_fd, STDERR_FILENO);
    }
    if (!options.working_folder.empty() && ::chdir(options.working_folder.c_str()) != 0) ::_exit(126);
    for (const auto& [name, value] : options.set_environment) ::setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : options.unset_environment) ::unsetenv(name.c_str());
    // The mounts are made private after unshare, so that the bind mount does not spread back to
    // the test's namespace. This needs root's rights and so comes before they are given up.
    if (!options.bind.source.empty()) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(options.bind.source.c_str(), options.bind.target.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return false;
    }
    // The groups go first and the user last: once the user is no longer root, the process may not
    // change its groups. Real, effective and saved ids are all set, so there is no way back.
    if (options.unprivileged && ::geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        constexpr gid_t kNoGroup = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNoGroup, kNoGroup, kNoGroup) != 0 ||
            ::setresuid(kNobody, kNobody, kNobody) != 0)
            ::_exit(126);
    }
    if (options.limits.address_space) {
        const rlimit rl{options.limits.address_space, options.limits.address_space};
        ::setrlimit(RLIMIT_AS, &rl);
    }
    // An ignored signal stays ignored across exec, so in the started program too a write past the
    // limit fails with an error instead of ending it.
    if (options.limits.file_size) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{options.limits.file_size, options.limits.file_size};
        ::setrlimit(RLIMIT_FSIZE, &rl);
    }
    return true;
}

}  // namespace

ChildProcess ChildProcess::start(const std::function<void()>& exec_or_run, const ChildOptions& options) {
    // The write end stays -1 when nothing is captured, which set_up_child() takes as "send output
    // to /dev/null".
    int pipe_fds[2] = {-1, -1};
    if (options.capture_output && ::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (!set_up_child(options, pipe_fds[1])) ::_exit(kNoMountNamespace);
        // Comes back only if exec failed or the function returned; the child then ends with 127
        // and never goes on as a second copy of the test.
        exec_or_run();
        ::_exit(127);
    }
    ChildProcess child;
    child.pid_ = pid;
    // The parent must close its copy of the write end, or wait() would never see the end of the
    // output.
    if (options.capture_output) {
        ::close(pipe_fds[1]);
        child.output_fd_ = pipe_fds[0];
    }
    return child;
}

ChildProcess ChildProcess::run_program(const std::vector<std::string>& argv, const ChildOptions& options) {
    if (argv.empty()) throw std::invalid_argument("no program to run");
    return start(
        [&argv] {
            std::vector<char*> args;
            for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
            // execvp finds the end of the arguments by this null pointer.
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
        },
        options);
}

ChildProcess ChildProcess::run_function(const std::function<int()>& body, const ChildOptions& options) {
    // The exit status keeps only the low 8 bits of the result, so 256 would read as 0.
    return start([&body] { ::_exit(body()); }, options);
}

std::string run_unprivileged(const std::function<std::string()>& body) {
    if (::geteuid() != 0) return body();
    ChildOptions options;
    options.unprivileged = true;
    const RunResult result = ChildProcess::run_function(
                                 [&body] {
                                     const std::string text = body();
                                     std::fwrite(text.data(), 1, text.size(), stdout);
                                     // The child ends through _exit, which does not flush stdio;
                                     // without this the text would be lost.
                                     std::fflush(stdout);
                                     return 0;
                                 },
                                 options)
                                 .wait();
    if (result.exit_code != 0) throw std::runtime_error("the unprivileged child failed");
    return result.out;
}

// The source is left with -1 in both members, so its destructor neither kills the child nor closes
// the pipe.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), output_fd_(std::exchange(other.output_fd_, -1)) {}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        wait();
    }
    if (output_fd_ >= 0) ::close(output_fd_);
}

bool ChildProcess::running() const {
    // Zeroed first, because si_pid still being 0 after the call is the sign that the child has not
    // ended. WNOWAIT leaves an ended child for wait() to reap.
    siginfo_t info{};
    return pid_ > 0 && ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

void ChildProcess::kill(int signal_number) {
    if (pid_ > 0) ::kill(pid_, signal_number);
}

RunResult ChildProcess::wait() {
    RunResult result;
    // The output is read before waiting: a child that fills the pipe blocks until someone reads,
    // and would never end.
    if (output_fd_ >= 0) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(output_fd_, buffer, sizeof buffer);
            if (n > 0) {
                result.out.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                break;
            }
        }
        ::close(output_fd_);
        output_fd_ = -1;
    }
    if (pid_ > 0) {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        // A child killed by SIGKILL (9) gives 128 + 9 = 137. A second call finds pid_ at -1 and
        // returns the default -1.
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return result;
}

RunResult run_in(const std::string& exe, const std::filesystem::path& dir, Limits limits,
                 const BindMount& bind) {
    ChildOptions options;
    options.working_folder = dir;
    options.limits = limits;
    options.bind = bind;
    return ChildProcess::run_program({exe}, options).wait();
}

}  // namespace cvx::test
