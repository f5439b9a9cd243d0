/*
 * Builds command lines that run Windows programs through Wine under a time limit, and turns Linux
 * paths into the Windows paths those programs take. Every launch goes through start(), which sets
 * the environment; run() waits for the result and collects standard error through a temporary
 * file. Holder keeps a probe running in the background and talks to it through two marker files in
 * the shared folder.
 */
#include "wine_runner.h"

#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>

#include "test_support/temp_dir.h"

namespace cvx::test::wine {

std::filesystem::path drive_c() { return std::filesystem::path(CVX_WINE_PREFIX) / "drive_c"; }

std::string windows_path(const std::filesystem::path& path) {
    const std::filesystem::path absolute = std::filesystem::absolute(path).lexically_normal();
    const std::string text = absolute.generic_string();
    const std::string drive = drive_c().lexically_normal().generic_string();
    std::string result;
    // The match must end at a slash or at the end of the text, so with a drive at /p/drive_c,
    // /p/drive_c/a becomes C:\a but /p/drive_c2/a becomes Z:\p\drive_c2\a.
    if (text.rfind(drive, 0) == 0 && (text.size() == drive.size() || text[drive.size()] == '/'))
        result = "C:" + text.substr(drive.size());
    else
        result = "Z:" + text;
    for (char& c : result)
        if (c == '/') c = '\\';
    // A bare "C:" means the current folder on that drive; the backslash makes it the root.
    if (result.size() == 2) result += '\\';
    return result;
}

std::string windows_program(const std::string& file_name) {
    return windows_path(std::filesystem::path(CVX_WINDOWS_BIN_DIR) / file_name);
}

cvx::test::ChildProcess start(const std::vector<std::string>& args,
                              const std::filesystem::path& working_folder, int timeout_seconds,
                              const Environment& environment, const std::filesystem::path& error_file) {
    // timeout sends TERM at the limit, then KILL five seconds later if the command is still going.
    std::vector<std::string> command = {"timeout", "-k", "5", std::to_string(timeout_seconds), CVX_WINE};
    command.insert(command.end(), args.begin(), args.end());
    cvx::test::ChildOptions options;
    options.working_folder = working_folder;
    options.quiet = true;
    options.error_file = error_file;
    options.set_environment = {{"WINEPREFIX", CVX_WINE_PREFIX},
                               {"WINEARCH", "win64"},
                               {"WINEDEBUG", "-all"},
                               {"WINEDLLOVERRIDES", "mscoree,mshtml="},
                               // English dialog titles and code page 1252 whatever the user's locale
                               {"LC_ALL", "C"}};
    options.set_environment.insert(options.set_environment.end(), environment.begin(), environment.end());
    options.unset_environment = {"DISPLAY", "WAYLAND_DISPLAY"};
    return cvx::test::ChildProcess::run_program(command, options);
}

Result run(const std::vector<std::string>& args, const std::filesystem::path& working_folder,
           int timeout_seconds, const Environment& environment) {
    // Must outlive the wait and the read below, since its destructor removes the folder.
    const cvx::test::TempDir capture;
    const cvx::test::RunResult result =
        start(args, working_folder, timeout_seconds, environment, capture / "err").wait();
    return {result.exit_code, result.out, cvx::test::read_file(capture / "err")};
}

Holder::Holder(const std::filesystem::path& folder, const std::string& command, const std::string& path)
    : folder_(folder),
      child_(start({windows_program("save_file_probe.exe"), command, path, "held.ready", "held.release"},
                   folder, 90)) {
    // Polls for at least 60 seconds (6000 times 10 ms), within the probe's own limit of 90, and
    // stops early if the probe ends.
    for (int i = 0; i < 6000 && !std::filesystem::exists(folder_ / "held.ready") && child_.running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ready_ = std::filesystem::exists(folder_ / "held.ready");
}

Holder::~Holder() { release(); }

void Holder::release() {
    if (released_) return;
    released_ = true;
    std::ofstream(folder_ / "held.release").put('\n');
    // The markers may go only after the probe has ended, or it could miss the release.
    child_.wait();
    std::error_code ignored;
    std::filesystem::remove(folder_ / "held.ready", ignored);
    std::filesystem::remove(folder_ / "held.release", ignored);
}

std::vector<std::string> lines(const std::string& out) {
    std::vector<std::string> result;
    std::size_t start = 0;
    // "a\r\nb\n" gives "a" and "b": a final line end adds no empty line, but blank lines in
    // between are kept.
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        result.push_back(line);
        start = end + 1;
    }
    return result;
}

}  // namespace cvx::test::wine
