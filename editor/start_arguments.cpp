/*
 * Handles the command line in two steps. answer_help_or_version looks only at the argument text
 * and returns an exit code when the program should end, or nothing when it should go on.
 * read_start_arguments then sorts the arguments into a catalogue folder and a picture. It asks the
 * file system whether the first path is a folder, so the same command line can give another result
 * once folders come or go.
 */
#include "start_arguments.h"

#include <algorithm>
#include <system_error>

#include "files/path_text.h"
#include "version/version.h"

namespace cvx {

namespace fs = std::filesystem;

namespace {

constexpr int kExitUsage = 2;

// The literals join into one string, with the search order and the place of the settings picked
// per platform at compile time. A change to either has to be made in both branches.
constexpr const char* kHelp =
    "Usage: corvatex [FOLDER] [PICTURE]\n"
    "       corvatex --help | --version\n"
    "\n"
    "The skin editor: composes a 256 x 256 player skin from a catalogue of parts,\n"
    "loads and saves skins and cuts parts out of a skin into the catalogue. It needs\n"
    "a display.\n"
    "\n"
    "FOLDER   a folder that exists: the catalogue to use when the folder the editor\n"
    "         is started in holds none.\n"
    "PICTURE  any other argument: a skin picture to load once the editor has started;\n"
    "         one that cannot be read is named in a message with the reason.\n"
    "\n"
    "The catalogue is the one in the folder the editor is started in. Where that\n"
#ifdef _WIN32
    "holds none, the editor tries FOLDER, then the catalogue used last (unless it no\n"
    "longer reads), then the folder catalogue\\ beside corvatex.exe, then the working\n"
    "catalogue %LOCALAPPDATA%\\Corvatex\\catalogue, made from the starter catalogue on\n"
    "first use. When none is found, it offers to choose a folder. The settings are\n"
    "kept in the registry under HKEY_CURRENT_USER\\Software\\corvatex.\n"
    "\n"
    "A portable copy (a file portable.txt beside corvatex.exe, as in the zip) keeps\n"
    "its settings in corvatex.ini beside corvatex.exe, tries catalogue\\ there right\n"
    "after FOLDER and makes no working catalogue.\n"
#else
    "holds none, the editor tries FOLDER, then the catalogue used last (unless it no\n"
    "longer reads), then the working catalogue\n"
    "${XDG_DATA_HOME:-~/.local/share}/corvatex/catalogue, made from the starter\n"
    "catalogue on first use. When none is found, it offers to choose a folder. The\n"
    "settings are kept in ${XDG_CONFIG_HOME:-~/.config}/corvatex/corvatex.conf.\n"
    "\n"
    "A portable copy (a file portable.txt beside the program) keeps its settings in\n"
    "corvatex.ini beside the program, tries the folder catalogue there right after\n"
    "FOLDER and makes no working catalogue.\n"
#endif
    "The Qt toolkit's own options, such as -platform NAME, are accepted as well.\n"
    "\n"
    "Exit codes: 0 the main window was closed, 1 the start-up failed (no catalogue,\n"
    "or its lists could not be read), 2 a usage error.\n";

bool is_help_or_version(const std::string& argument) {
    return argument == "--help" || argument == "--version";
}

}  // namespace

std::optional<int> answer_help_or_version(const std::vector<std::string>& arguments, std::ostream& out,
                                          std::ostream& err) {
    // Found at any position, so "skins --help" is a usage error and not a start with a picture
    // called --help.
    const auto asked = std::find_if(arguments.begin(), arguments.end(), is_help_or_version);
    if (asked == arguments.end()) return std::nullopt;
    if (arguments.size() > 1) {
        err << "corvatex: \"" << *asked << "\" takes no further arguments\n"
            << "Try 'corvatex --help'.\n";
        err.flush();
        return kExitUsage;
    }
    if (*asked == "--help")
        out << kHelp;
    else
        out << "corvatex " << kVersion << '\n';
    out.flush();
    return 0;
}

StartArguments read_start_arguments(const std::vector<std::string>& arguments,
                                    const fs::path& current_folder) {
    StartArguments result;
    std::vector<fs::path> paths;
    // An empty argument is dropped, because joined to current_folder it would name that folder
    // itself and pass for the catalogue. An absolute path replaces current_folder in the join.
    for (const std::string& argument : arguments)
        if (!argument.empty()) paths.push_back(current_folder / files::to_fs_path(argument));
    if (paths.empty()) return result;

    // With an error_code the test does not throw: a path that is missing or cannot be examined
    // counts as no folder and becomes the picture.
    std::error_code ec;
    if (fs::is_directory(paths[0], ec)) {
        result.catalogue_folder = paths[0];
        if (paths.size() > 1) result.picture = paths[1];
    } else {
        // Only the first path is tested as a folder, so "a.png skins" gives a.png and ignores
        // skins, even where that is a folder.
        result.picture = paths[0];
    }
    return result;
}

}  // namespace cvx
