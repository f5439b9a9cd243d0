/*
 * Starts a program under Wine in a child process and collects its standard output and exit code,
 * with helpers that translate paths and split the output. The child gets its own environment and
 * working folder after the fork, so the test process keeps its own. The output is read to its end
 * before the child is waited for, since a child blocked on a full pipe would never exit.
 */
#include "wine_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace cvx_wine {

std::filesystem::path drive_c() { return std::filesystem::path(CVX_WINE_PREFIX) / "drive_c"; }

std::string windows_path(const std::filesystem::path& path) {
  const std::filesystem::path absolute = std::filesystem::absolute(path).lexically_normal();
  const std::string text = absolute.generic_string();
  const std::string drive = drive_c().lexically_normal().generic_string();
  std::string result;
  // The character after the prefix must be a slash: with drive C: at /p/drive_c, /p/drive_c/a
  // becomes C:\a, but /p/drive_cx/a becomes Z:\p\drive_cx\a.
  if (text.rfind(drive, 0) == 0 && (text.size() == drive.size() || text[drive.size()] == '/'))
    result = "C:" + text.substr(drive.size());
  else
    result = "Z:" + text;
  for (char& c : result)
    if (c == '/') c = '\\';
  // A bare "C:" means the current folder of that drive, so the root needs its backslash.
  if (result.size() == 2) result += '\\';
  return result;
}

std::string windows_program(const std::string& file_name) {
  return windows_path(std::filesystem::path(CVX_WINDOWS_BIN_DIR) / file_name);
}

Result run(const std::vector<std::string>& args, const std::filesystem::path& working_folder, int timeout_seconds) {
  // timeout sends TERM at the limit and KILL 5 seconds later if the program still runs.
  std::vector<std::string> command = {"timeout", "-k", "5", std::to_string(timeout_seconds), CVX_WINE};
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of command, which must not change from here on.
  for (std::string& arg : command) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    if (!working_folder.empty() && chdir(working_folder.c_str()) != 0) _exit(126);
    setenv("WINEPREFIX", CVX_WINE_PREFIX, 1);
    setenv("WINEARCH", "win64", 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    setenv("LC_ALL", "C", 1);  // English dialog titles and code page 1252 whatever the user's locale
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    dup2(null_fd, STDERR_FILENO);
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // While the parent holds a write end open, read would never report the end of the output.
  close(pipe_fds[1]);
  Result result;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
    if (n > 0) {
      result.out.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipe_fds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal is reported as shells do: SIGKILL, 9, gives 137.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::vector<std::string> lines(const std::string& out) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    // A last line without a line end still counts, while a final line end adds no empty line.
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    result.push_back(line);
    start = end + 1;
  }
  return result;
}

}  // namespace cvx_wine
