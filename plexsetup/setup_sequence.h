#pragma once
// plexsetup's main sequence and the text composition around it: everything
// that is not a platform call lives here and runs on any system.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "setup_platform.h"

namespace plexsetup {

inline constexpr int kResourceType = 260;
inline constexpr int kInfResourceId = 1;
inline constexpr int kCabinetResourceId = 2;
inline constexpr char kTempVariable[] = "TEMP";
inline constexpr char kCurrentFolder[] = ".\\";
inline constexpr char kSeparator[] = "\\";
inline constexpr char kInfFileName[] = "vorlin.INF";
inline constexpr char kCabinetFileName[] = "vorlin.CAB";
inline constexpr char kStringsSection[] = "Strings";
inline constexpr char kAppShortName[] = "vorlin";
inline constexpr char kAppLongName[] = "Plexaro 2.2";
inline constexpr char kProductFolder[] = "Plexaro";
inline constexpr char kPreselectedFolder[] = "C:\\Program Files";
inline constexpr char kInstallerProgram[] = "rundll32.exe";
inline constexpr char kParametersFormat[] = "setupapi.dll,InstallHinfSection DefaultInstall 132 %s";
inline constexpr char kBrowseTitleFormat[] = "Installation for %s:";
inline constexpr char kCompletionFormat[] = "%s: installation complete";
inline constexpr char kErrorCaption[] = "Error";
inline constexpr char kInfExtractFailed[] = "Cannot extract setup information file";
inline constexpr char kCabinetExtractFailed[] = "Cannot extract cabinet file";
inline constexpr char kStartFailed[] = "Setup error.";

// Message texts are formatted into a buffer of this many characters
// (terminator included); longer results are cut, as wvsprintfA does.
inline constexpr std::size_t kMessageBufferSize = 1024;

// Formats `format` by wvsprintfA's rules for the one directive the program
// uses: each "%s" takes the next argument, "%%" gives "%", a "%s" without an
// argument gives nothing. The result is cut to kMessageBufferSize - 1 characters.
std::string format_message(std::string_view format, std::initializer_list<std::string_view> args);

// Formats a message and shows it with the platform's message box.
void show_message(SetupPlatform& platform, MessageIcon icon, std::string_view caption,
                  std::string_view format, std::initializer_list<std::string_view> args = {});

// The temporary folder from the TEMP value: ".\" when unset or empty, and
// always ending in exactly the separator it had or one appended.
std::string temporary_folder(const std::optional<std::string>& temp);

// The folder dialog's status line for a selected item's file-system path
// (empty when the item has none): the path, "\" and "Plexaro".
std::string status_text(std::string_view selected_path);

// DestDir for the chosen folder: its short form when there is one, else the
// long form, then "\" and "Plexaro". A drive root keeps its own separator.
std::string destination_folder(std::string_view chosen_folder, const std::optional<std::string>& short_form);

// True for a path that names its drive and starts at its root ("C:\..."), or a
// UNC path ("\\server\..."): one that means the same in any working folder.
bool is_absolute_path(std::string_view path);

// The parameters given to rundll32.exe; the INF path goes in unchanged.
std::string install_parameters(std::string_view inf_path);

// The full path of rundll32.exe in the system folder, or empty when the
// system folder is unknown (a bare name could run a program of that name
// from the working folder).
std::string installer_program_path(std::string_view system_folder);

// The whole run: extract, patch, ask, install, report, clean up. Returns the
// exit code, which is always 0.
int run_setup(SetupPlatform& platform);

}  // namespace plexsetup
