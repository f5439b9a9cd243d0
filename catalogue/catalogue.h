#pragma once
// The catalogue on disk: one folder per part category, each with a list file
// "content.txt" and one picture per part ("<name>.gif"; accessories also have
// "<name> alpha.gif"). Paths are relative, built with backslashes, and resolved
// under the catalogue's root folder at each access (see path_resolution.h).

#include <array>
#include <string>

#include "part_lists.h"
#include "path_resolution.h"
#include "status.h"

namespace cvx {

// The two special list texts, compared exactly (whole text, case-sensitive).
inline constexpr const char* kNothingText = "<nothing>";
inline constexpr const char* kLoadedSkinText = "<loaded skin>";

struct CategoryInfo {
    PartCategory category;
    const char* folder;        // "Face"
    const char* prefix;        // "Face\\"
    const char* list_name;     // "com_face"
    const char* initial_text;  // text the list shows when the main window opens
    const char* list_file;     // "Face\\content.txt"
};

inline constexpr std::array<CategoryInfo, kCategoryCount> kCategoryTable = {{
    {PartCategory::Face, "Face", "Face\\", "com_face", "normal", "Face\\content.txt"},
    {PartCategory::Jacket, "Jacket", "Jacket\\", "com_jacket", "black", "Jacket\\content.txt"},
    {PartCategory::Pants, "Pants", "Pants\\", "com_pants", "dark green", "Pants\\content.txt"},
    {PartCategory::Pocket, "Pocket", "Pocket\\", "com_pocket", "dark green", "Pocket\\content.txt"},
    {PartCategory::Shoes, "Shoes", "Shoes\\", "com_shoes", "dark blue", "Shoes\\content.txt"},
    {PartCategory::Hands, "Hands", "Hands\\", "com_hands", "normal", "Hands\\content.txt"},
    {PartCategory::FaceAc, "FaceAc", "FaceAc\\", "com_face_ac", "<nothing>", "FaceAc\\content.txt"},
    {PartCategory::JacketAc, "JacketAc", "JacketAc\\", "com_jacket_ac", "<nothing>", "JacketAc\\content.txt"},
}};

inline constexpr const CategoryInfo& category_info(PartCategory c) {
    return kCategoryTable[static_cast<int>(c)];
}

// The base category an accessory lies over (Face for FaceAc, Jacket for JacketAc);
// a base category maps to itself.
inline constexpr PartCategory base_of(PartCategory c) {
    return c == PartCategory::FaceAc     ? PartCategory::Face
           : c == PartCategory::JacketAc ? PartCategory::Jacket
                                         : c;
}

// "Face\\content.txt" and so on.
std::string list_file_path(PartCategory c);
// Folder prefix, the name unchanged, ".gif": "Jacket\\red.gif".
std::string part_picture_path(PartCategory c, const std::string& name);
// Folder prefix, the name unchanged, " alpha.gif": "FaceAc\\glasses alpha.gif".
std::string alpha_picture_path(PartCategory c, const std::string& name);

// Fills the eight lists from the eight list files of `catalogue`, in category order: the six base
// lists with the fields of their files (the lists sort themselves), then for each
// accessory list "<nothing>" followed by the file's fields in file order. The lists
// are expected empty; nothing is cleared here. Stops at the first list file that is
// missing, lies in a missing folder, cannot be read or holds no field; the failure
// names that file (as resolved) and the reason. Lists filled before keep their entries.
Status fill_lists(const Catalogue& catalogue, PartLists& lists);

}  // namespace cvx
