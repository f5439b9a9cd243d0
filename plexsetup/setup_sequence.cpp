#include "setup_sequence.h"

namespace plexsetup {

std::string format_message(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.size()) {
            const char directive = format[i + 1];
            if (directive == 's') {
                if (next != args.end()) out.append(*next++);
                ++i;
                continue;
            }
            if (directive == '%') {
                out.push_back('%');
                ++i;
                continue;
            }
        }
        out.push_back(c);
    }
    if (out.size() > kMessageBufferSize - 1) out.resize(kMessageBufferSize - 1);
    return out;
}

void show_message(SetupPlatform& platform, MessageIcon icon, std::string_view caption,
                  std::string_view format, std::initializer_list<std::string_view> args) {
    platform.message_box(icon, std::string(caption), format_message(format, args));
}

std::string temporary_folder(const std::optional<std::string>& temp) {
    std::string folder = temp.value_or("");
    if (folder.empty()) folder = kCurrentFolder;
    if (folder.back() != kSeparator[0]) folder += kSeparator;
    return folder;
}

std::string status_text(std::string_view selected_path) {
    std::string text(selected_path);
    text += kSeparator;
    text += kProductFolder;
    return text;
}

std::string destination_folder(std::string_view chosen_folder, const std::optional<std::string>& short_form) {
    std::string folder = short_form && !short_form->empty() ? *short_form : std::string(chosen_folder);
    folder += kSeparator;
    folder += kProductFolder;
    return folder;
}

bool is_absolute_path(std::string_view path) {
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    if (path.size() >= 2 && separator(path[0]) && separator(path[1])) return true;
    return path.size() >= 3 && path[1] == ':' && separator(path[2]);
}

std::string install_parameters(std::string_view inf_path) {
    return format_message(kParametersFormat, {inf_path});
}

std::string installer_program_path(std::string_view system_folder) {
    if (system_folder.empty()) return {};
    std::string path(system_folder);
    if (path.back() != kSeparator[0]) path += kSeparator;
    path += kInstallerProgram;
    return path;
}

namespace {

// Steps 4 to 13: everything between composing the temporary paths and
// deleting the temporary files. Returning early ends the run at the cleanup.
void install(SetupPlatform& platform, const std::string& inf_path, const std::string& cabinet_path) {
    if (!platform.extract_resource(kInfResourceId, kResourceType, inf_path)) {
        show_message(platform, MessageIcon::Error, kErrorCaption, kInfExtractFailed);
        return;
    }
    if (!platform.extract_resource(kCabinetResourceId, kResourceType, cabinet_path)) {
        show_message(platform, MessageIcon::Error, kErrorCaption, kCabinetExtractFailed);
        return;
    }

    platform.initialise_com();

    // The names go in before the dialog is shown, DestDir only once the user
    // confirmed a folder.
    platform.write_profile_string(inf_path, kStringsSection, "AppShortName", kAppShortName);
    platform.write_profile_string(inf_path, kStringsSection, "AppLongName", kAppLongName);

    std::string folder = kPreselectedFolder;
    const std::string title = format_message(kBrowseTitleFormat, {kAppLongName});
    if (!platform.browse_for_folder(title, folder)) return;

    const std::string destination = destination_folder(folder, platform.short_path_name(folder));
    platform.write_profile_string(inf_path, kStringsSection, "DestDir", destination);

    // rundll32.exe runs in the chosen folder: a relative INF path (TEMP unset or
    // empty gives ".\") would name a file there, and the installation would find
    // nothing to install. Such a path is handed over in its absolute form.
    const std::string parameters =
        install_parameters(is_absolute_path(inf_path) ? inf_path : platform.full_path_name(inf_path));
    const std::string program = installer_program_path(platform.system_folder());
    const std::optional<ProcessHandle> process =
        program.empty() ? std::nullopt : platform.start_process(program, parameters, folder);
    if (!process) {
        show_message(platform, MessageIcon::Error, kErrorCaption, kStartFailed);
        return;
    }
    platform.wait_for_process(*process);
    platform.close_process(*process);

    // The installer's exit code is not examined: it reports its own failures.
    show_message(platform, MessageIcon::Information, kAppLongName, kCompletionFormat, {kAppLongName});
}

}  // namespace

int run_setup(SetupPlatform& platform) {
    const std::string temp = temporary_folder(platform.environment_variable(kTempVariable));
    const std::string inf_path = temp + kInfFileName;
    const std::string cabinet_path = temp + kCabinetFileName;

    install(platform, inf_path, cabinet_path);

    // Runs on every path, also when a file was never written.
    platform.delete_file(inf_path);
    platform.delete_file(cabinet_path);
    return 0;
}

}  // namespace plexsetup
