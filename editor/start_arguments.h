#pragma once
// What the editor's command line asks for: `corvatex [FOLDER] [PICTURE]`, or
// `corvatex --help` and `corvatex --version`.
//
// A first argument that names an existing folder is a place to look for the
// catalogue; any other first argument is a skin picture to load once the editor has
// started ("Open with" from a file manager), as is the argument after a folder.
// Further arguments are ignored. Paths are taken relative to the folder the editor
// was started in; their bytes are read in the programs' path encoding
// (files/path_text.h), so a folder such as "Jürgen Ω Ж" keeps its letters on Windows.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace cvx {

// The help and the version, answered before any window exists (so also where there
// is no display), in the form the console tools use: `--help` or `--version` as the
// only argument prints the help or "corvatex <version>" on `out` and gives 0; either
// of them among further arguments is a usage error on `err`, 2. Nothing when neither
// is there: the editor starts.
std::optional<int> answer_help_or_version(const std::vector<std::string>& arguments, std::ostream& out,
                                          std::ostream& err);

struct StartArguments {
    std::optional<std::filesystem::path> catalogue_folder;
    std::optional<std::filesystem::path> picture;
};

StartArguments read_start_arguments(const std::vector<std::string>& arguments,
                                    const std::filesystem::path& current_folder);

}  // namespace cvx
