#pragma once
// A recording fake of the setup platform: every call is appended to `calls`
// as one readable line, and each operation's answer is set up front.

#include <set>
#include <string>
#include <vector>

#include "plexsetup/setup_platform.h"

namespace plexsetup {

class FakeSetupPlatform final : public SetupPlatform {
public:
    // Answers.
    std::optional<std::string> temp;  // TEMP; nothing = unset
    std::set<int> failing_resources;  // resource ids whose extraction fails
    bool cancel_dialog = false;
    std::string chosen_folder = "C:\\Program Files";         // what the user confirms
    std::string current_folder = "C:\\Work";                 // resolves relative paths
    std::optional<std::string> short_form = "C:\\PROGRA~1";  // nothing = conversion fails
    std::string system_directory = "C:\\windows\\system32";
    bool start_fails = false;

    std::vector<std::string> calls;

    std::optional<std::string> environment_variable(const std::string& name) override;
    bool extract_resource(int id, int type, const std::string& path) override;
    void initialise_com() override;
    void write_profile_string(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& value) override;
    bool browse_for_folder(const std::string& title, std::string& folder) override;
    std::string full_path_name(const std::string& path) override;
    std::optional<std::string> short_path_name(const std::string& path) override;
    std::string system_folder() override;
    std::optional<ProcessHandle> start_process(const std::string& program, const std::string& parameters,
                                               const std::string& working_folder) override;
    void wait_for_process(ProcessHandle process) override;
    void close_process(ProcessHandle process) override;
    void message_box(MessageIcon icon, const std::string& caption, const std::string& text) override;
    void delete_file(const std::string& path) override;
};

}  // namespace plexsetup
