#pragma once
// What the editor's command line asks for: `corvatex [FOLDER] [PICTURE]`.
//
// A first argument that is a folder, or names nothing at all, is a place to look
// for the catalogue; any other first argument is a skin picture to load once the
// editor has started ("Open with" from a file manager), as is the argument after
// a folder. Further arguments are ignored. Paths are taken relative to the folder
// the editor was started in and kept as the bytes given.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cvx {

struct StartArguments {
    std::optional<std::filesystem::path> catalogue_folder;
    std::optional<std::filesystem::path> picture;
};

StartArguments read_start_arguments(const std::vector<std::string>& arguments,
                                    const std::filesystem::path& current_folder);

}  // namespace cvx
