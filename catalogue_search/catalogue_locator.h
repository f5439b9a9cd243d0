#pragma once
// Where the editor finds its catalogue.
//
// A catalogue in the current folder is used as it is, whatever state it is in (a
// broken one stops the start-up with its message, as always). Only when the
// current folder holds no catalogue at all does the editor look further, in this
// order: a folder named on the command line; the catalogue used last; on Windows,
// the folder catalogue\ beside the program (an unpacked portable folder works as it
// is); the user's working catalogue, made on first use as a copy of the installed
// starter catalogue: ${XDG_DATA_HOME:-~/.local/share}/corvatex/catalogue from
// <prefix>/share/corvatex/catalogue, or on Windows
// %LOCALAPPDATA%\Corvatex\catalogue from starter-catalogue\ beside the program
// (which the setup program installs under that name, so that the one in the
// programs folder, which a user may not write, is never worked in). When none of them holds
// a catalogue, the start-up's message lists the folders looked in and why each was
// passed over, and offers to choose a folder (frm_main::load).
//
// A portable copy (editor_settings.h) looks in catalogue\ beside the program right
// after the folder argument, then in the catalogue it used last, and makes no
// working catalogue: nothing of it goes into the user's profile.
//
// A folder holds a catalogue when at least one of its eight list files is there
// (<category>/content.txt, in any letter case): a folder named like a category
// alone does not make one. Whether the catalogue is complete and readable is the
// start-up's business, with one exception: the catalogue used last, which the user
// did not name on this start, is passed over when its list files no longer read
// (one was removed, say), so that a catalogue broken since its last use does not
// stop every later start.

#include <QSettings>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cvx {

enum class CataloguePlace { CurrentFolder, Argument, UsedLast, BesideProgram, WorkingCopy };

struct CatalogueCandidate {
    CataloguePlace place;
    std::filesystem::path folder;
    std::string passed_over_because;  // empty for the folder taken
};

struct CatalogueSearch {
    std::optional<std::filesystem::path> found;  // the folder to work in
    bool made_working_copy = false;              // the starter was copied on this start
    std::vector<CatalogueCandidate> looked_in;   // in the order looked at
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

bool holds_catalogue(const std::filesystem::path& folder);

// Why the eight list files of the catalogue in `folder` do not all read as the
// start-up reads them (the first failure, naming the file); empty when they do.
std::string why_catalogue_does_not_read(const std::filesystem::path& folder);

// ${XDG_DATA_HOME:-$HOME/.local/share}/corvatex/catalogue; an XDG_DATA_HOME that is
// empty or relative counts as unset. Either argument may be null (unset).
std::filesystem::path working_catalogue_folder(const char* xdg_data_home, const char* home);

// <prefix>/share/corvatex/catalogue for a program in <prefix>/bin, so that an
// installation works from any prefix.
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

// Looks in the places in order and takes the first that holds a catalogue; makes the
// working copy when it does not exist yet and the starter catalogue is there (and
// the places allow it).
CatalogueSearch find_catalogue(const CataloguePlaces& places);

// Whether the catalogue found is the one in the folder the editor was started in
// (false also when none was found).
bool found_where_started(const CatalogueSearch& search);

// For the start-up's error message: which catalogue was read, or, when none was
// found, every folder looked in and why it was passed over. One item per line.
std::string describe_catalogue_search(const CatalogueSearch& search);

// For standard error: one line (ended by '\n') for the catalogue used last when the
// search passed it over, saying where it is and why; empty otherwise.
std::string passed_over_note(const CatalogueSearch& search);
// For the window, once it shows: the same, and which catalogue is read instead;
// empty unless the catalogue used last was passed over and another one found.
std::string passed_over_message(const CatalogueSearch& search);

// The catalogue used last, kept in the settings per installation: beside the folder
// it names, the settings hold the folder of the program that used it, and a
// program elsewhere (another installation, a copy that was portable once) takes
// it as unset. The path is kept as text on Windows (the registry shows the
// user's letters), as the path's bytes elsewhere.
std::optional<std::filesystem::path> catalogue_used_last(const QSettings& settings,
                                                         const std::filesystem::path& program_folder);
void remember_catalogue(QSettings& settings, const std::filesystem::path& folder,
                        const std::filesystem::path& program_folder);

}  // namespace cvx
