#pragma once
// The platform operations that the setup sequence needs. The Win32 build
// implements them over kernel32, user32, shell32 and ole32 (win32/); the tests
// implement them with a recording fake, so the sequence runs anywhere.

#include <cstdint>
#include <optional>
#include <string>

namespace plexsetup {

enum class MessageIcon { Error, Information };

// An opaque handle of a started process; the platform gives it meaning.
struct ProcessHandle {
    std::uintptr_t value = 0;
};

class SetupPlatform {
public:
    virtual ~SetupPlatform() = default;

    // The value of an environment variable, or nothing when it is unset.
    virtual std::optional<std::string> environment_variable(const std::string& name) = 0;

    // Writes resource `id` of numeric type `type` of the program's own module to
    // `path`, replacing an existing file. True only when the whole resource was
    // written; a missing resource or a file that cannot be created gives false.
    virtual bool extract_resource(int id, int type, const std::string& path) = 0;

    // Initialises COM for the calling thread (the shell folder dialog needs it).
    virtual void initialise_com() = 0;

    // Sets `key` in `section` of the profile (INI-style) file `file`, replacing
    // its value. The result is not reported: the sequence never examines it.
    virtual void write_profile_string(const std::string& file, const std::string& section,
                                      const std::string& key, const std::string& value) = 0;

    // Shows the shell folder dialog with `title` as its text and `folder`
    // preselected. On confirmation `folder` holds the chosen folder's path and
    // the result is true; on cancel the result is false and `folder` is unchanged.
    virtual bool browse_for_folder(const std::string& title, std::string& folder) = 0;

    // The absolute form of a path relative to the current folder, or the path
    // unchanged when it cannot be resolved.
    virtual std::string full_path_name(const std::string& path) = 0;

    // The short (8.3) form of an existing path, or nothing when the conversion fails.
    virtual std::optional<std::string> short_path_name(const std::string& path) = 0;

    // The system folder (where rundll32.exe lives), without a trailing
    // separator; empty when it cannot be found.
    virtual std::string system_folder() = 0;

    // Starts `program` with `parameters` in `working_folder`, minimised, and
    // keeps its process handle. Nothing when the program cannot be started.
    virtual std::optional<ProcessHandle> start_process(const std::string& program,
                                                       const std::string& parameters,
                                                       const std::string& working_folder) = 0;

    // Blocks until the process has ended, without time limit.
    virtual void wait_for_process(ProcessHandle process) = 0;

    // Releases the process handle.
    virtual void close_process(ProcessHandle process) = 0;

    // Shows a message box with no owner, an OK button and the given icon, and
    // returns once the user closed it.
    virtual void message_box(MessageIcon icon, const std::string& caption, const std::string& text) = 0;

    // Deletes a file; the result is not reported.
    virtual void delete_file(const std::string& path) = 0;
};

}  // namespace plexsetup
