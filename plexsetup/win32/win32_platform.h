/*
 * Declares the Win32 implementation of SetupPlatform, the interface through which the setup
 * sequence reaches the system. The object keeps no state between calls except the module handle,
 * so whatever one step hands to the next, such as a folder or a ProcessHandle, passes through the
 * caller.
 */
#pragma once
// The setup platform over Win32: thin wrappers, one call sequence each.

#include <windows.h>

#include "setup_platform.h"

namespace plexsetup {

class Win32Platform final : public SetupPlatform {
public:
    // `module` must be the one that holds the embedded resources, since extract_resource searches
    // it alone.
    explicit Win32Platform(HMODULE module) : module_(module) {}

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

private:
    // Borrowed: the class has no destructor that frees it.
    HMODULE module_;
};

}  // namespace plexsetup
