#pragma once
// The places where the editor may find its catalogue, in the order it looks
// (catalogue_locator.h), and where each of them lies on this system.
//
// 1. the folder the editor was started in;
// 2. a folder named on the command line;
// 3. a portable copy (settings/editor_settings.h): catalogue\ beside the program;
// 4. the catalogue used last (settings/editor_settings.h keeps it);
// 5. on Windows: the folder catalogue\ beside the program (an unpacked portable
//    folder works as it is);
// 6. the user's working catalogue, made on first use as a copy of the installed
//    starter catalogue: ${XDG_DATA_HOME:-~/.local/share}/corvatex/catalogue from
//    <prefix>/share/corvatex/catalogue, or on Windows
//    %LOCALAPPDATA%\Corvatex\catalogue from starter-catalogue\ beside the program
//    (which the setup program installs under that name, so that the one in the
//    programs folder, which a user may not write, is never worked in). A portable
//    copy makes none: nothing of it goes into the user's profile.

#include <filesystem>
#include <optional>

namespace cvx {

enum class CataloguePlace {
    CurrentFolder,
    Argument,
    UsedLast,
    BesideProgram,
    WorkingCopy,
    // Not looked in: the folder the user chose at start-up when none of the
    // places held a catalogue (catalogue_start.h).
    Chosen,
};

struct CataloguePlaces {
    std::filesystem::path current_folder;           // empty when it cannot be told
    std::optional<std::filesystem::path> argument;  // a folder named on the command line
    std::optional<std::filesystem::path> used_last;
    std::filesystem::path working_copy;
    std::filesystem::path installed_starter;
    std::optional<std::filesystem::path> beside_program;  // Windows, and portable copies
    bool portable = false;  // catalogue\ beside the program before the one used last; no working copy
    bool may_make_working_copy = true;  // false: a working copy is used only when it exists
};

// ${XDG_DATA_HOME:-$HOME/.local/share}/corvatex/catalogue; an XDG_DATA_HOME that is
// empty or relative counts as unset. Either argument may be null (unset).
std::filesystem::path working_catalogue_folder(const char* xdg_data_home, const char* home);

// <prefix>/share/corvatex/catalogue for a program in <prefix>/bin, so that an
// installation works from any prefix (and the build tree, which holds
// share/corvatex/catalogue beside the program's folder, as one).
std::filesystem::path installed_starter_catalogue(const std::filesystem::path& program_folder);

// On Windows: %LOCALAPPDATA%\Corvatex\catalogue (an empty path when LOCALAPPDATA
// is unset or relative); starter-catalogue\ and catalogue\ in the program's folder.
std::filesystem::path windows_working_catalogue_folder(const std::filesystem::path& local_app_data);
std::filesystem::path windows_starter_catalogue(const std::filesystem::path& program_folder);
std::filesystem::path windows_catalogue_beside_program(const std::filesystem::path& program_folder);

// The places of this system for a program in `program_folder`, started in
// `current_folder`; `portable` for a portable copy.
CataloguePlaces catalogue_places(const std::filesystem::path& current_folder,
                                 std::optional<std::filesystem::path> argument,
                                 std::optional<std::filesystem::path> used_last,
                                 const std::filesystem::path& program_folder, bool portable = false);

}  // namespace cvx
