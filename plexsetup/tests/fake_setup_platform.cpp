/*
 * Each operation first adds its line to the shared `calls` log, so a failing or cancelled one
 * leaves a trace too. Operations with a result then answer from the fields a test filled in
 * beforehand; nothing touches the disk, starts a process or opens a window. The tests compare
 * these lines as text, so a changed prefix or separator here needs the same change in their
 * expected strings.
 */
#include "fake_setup_platform.h"

namespace plexsetup {

namespace {
// Appears in the log as "wait 4711" and "close 4711", which the tests match literally.
constexpr std::uintptr_t kFakeProcess = 4711;
}

std::optional<std::string> FakeSetupPlatform::environment_variable(const std::string& name) {
    calls.push_back("env " + name);
    return temp;
}

bool FakeSetupPlatform::extract_resource(int id, int type, const std::string& path) {
    calls.push_back("extract " + std::to_string(id) + " " + std::to_string(type) + " " + path);
    // Asks only whether the id is in the set: with {2} the INF succeeds and the cabinet fails.
    return failing_resources.count(id) == 0;
}

void FakeSetupPlatform::initialise_com() { calls.push_back("com"); }

void FakeSetupPlatform::write_profile_string(const std::string& file, const std::string& section,
                                             const std::string& key, const std::string& value) {
    calls.push_back("profile " + file + " [" + section + "] " + key + "=" + value);
}

bool FakeSetupPlatform::browse_for_folder(const std::string& title, std::string& folder) {
    calls.push_back("browse title=" + title + " preselected=" + folder);
    if (cancel_dialog) return false;
    // Reached only on confirmation; after a cancel the caller's preselected folder is left as it
    // was.
    folder = chosen_folder;
    return true;
}

std::string FakeSetupPlatform::full_path_name(const std::string& path) {
    calls.push_back("full " + path);
    // Drops one leading ".\" before joining: with the default current folder ".\vorlin.INF" gives
    // "C:\Work\vorlin.INF", and "tmp\vorlin.INF" gives "C:\Work\tmp\vorlin.INF".
    return current_folder + "\\" + (path.rfind(".\\", 0) == 0 ? path.substr(2) : path);
}

std::optional<std::string> FakeSetupPlatform::short_path_name(const std::string& path) {
    calls.push_back("short " + path);
    return short_form;
}

std::string FakeSetupPlatform::system_folder() {
    calls.push_back("system-folder");
    return system_directory;
}

std::optional<ProcessHandle> FakeSetupPlatform::start_process(const std::string& program,
                                                              const std::string& parameters,
                                                              const std::string& working_folder) {
    calls.push_back("start " + program + " | " + parameters + " | " + working_folder);
    if (start_fails) return std::nullopt;
    return ProcessHandle{kFakeProcess};
}

void FakeSetupPlatform::wait_for_process(ProcessHandle process) {
    calls.push_back("wait " + std::to_string(process.value));
}

void FakeSetupPlatform::close_process(ProcessHandle process) {
    calls.push_back("close " + std::to_string(process.value));
}

void FakeSetupPlatform::message_box(MessageIcon icon, const std::string& caption, const std::string& text) {
    calls.push_back(std::string("message ") + (icon == MessageIcon::Error ? "error" : "information") + " [" +
                    caption + "] " + text);
}

void FakeSetupPlatform::delete_file(const std::string& path) { calls.push_back("delete " + path); }

}  // namespace plexsetup
