#include "xvfb_session.h"

#include <fstream>

namespace cvx::test {

RunResult run_under_xvfb(const std::vector<std::string>& argv, const std::filesystem::path& home,
                         const std::filesystem::path& log_file,
                         std::vector<std::pair<std::string, std::string>> environment,
                         const std::string& screen) {
    std::filesystem::create_directories(home);
    environment.emplace_back("HOME", home.string());
    environment.emplace_back("XDG_CONFIG_HOME", (home / ".config").string());
    environment.emplace_back("XDG_CACHE_HOME", (home / ".cache").string());
    environment.emplace_back("XDG_DATA_HOME", (home / ".local/share").string());
    environment.emplace_back("XDG_STATE_HOME", (home / ".local/state").string());

    // -noreset: Xvfb otherwise resets when its last client goes, and a program the
    // script starts next can meet the server mid-reset and fail to connect.
    std::vector<std::string> command = {"xvfb-run", "-a", "-s", "-screen 0 " + screen + " -noreset"};
    command.insert(command.end(), argv.begin(), argv.end());
    ChildOptions options;
    options.set_environment = std::move(environment);
    options.error_file = log_file;
    RunResult result = ChildProcess::run_program(command, options).wait();
    std::ofstream(log_file, std::ios::binary | std::ios::app) << result.out;
    return result;
}

}  // namespace cvx::test
