#pragma once
// The eight part categories and where each one's files lie in the catalogue: one
// folder per category with a list file "content.txt" and one picture per part
// ("<name>.gif"; accessories also have "<name> alpha.gif"). Paths are relative and
// built with backslashes; a Catalogue resolves them under its root (catalogue.h).

#include <array>
#include <string>

namespace cvx {

// Fixed values: they are what the lists pass to draw_part and the order in which
// random skins and statistics walk the categories.
enum class PartCategory : int {
    Face = 0,
    Jacket = 1,
    Pants = 2,
    Pocket = 3,
    Shoes = 4,
    Hands = 5,
    FaceAc = 6,
    JacketAc = 7,
};

inline constexpr int kCategoryCount = 8;
inline constexpr int kBaseCategoryCount = 6;

inline constexpr std::array<PartCategory, kCategoryCount> kAllCategories = {
    PartCategory::Face,  PartCategory::Jacket, PartCategory::Pants,  PartCategory::Pocket,
    PartCategory::Shoes, PartCategory::Hands,  PartCategory::FaceAc, PartCategory::JacketAc,
};

inline constexpr std::array<PartCategory, kBaseCategoryCount> kBaseCategories = {
    PartCategory::Face,   PartCategory::Jacket, PartCategory::Pants,
    PartCategory::Pocket, PartCategory::Shoes,  PartCategory::Hands,
};

// The category's fixed value, as an index into per-category arrays.
inline constexpr int category_index(PartCategory c) { return static_cast<int>(c); }

// Whether `c` holds one of the eight values (a value made from an outside number
// may hold any other).
inline constexpr bool is_category(PartCategory c) {
    return category_index(c) >= 0 && category_index(c) < kCategoryCount;
}

inline constexpr bool is_accessory(PartCategory c) {
    return c == PartCategory::FaceAc || c == PartCategory::JacketAc;
}

// The base category an accessory lies over (Face for FaceAc, Jacket for JacketAc);
// a base category maps to itself.
inline constexpr PartCategory base_of(PartCategory c) {
    return c == PartCategory::FaceAc     ? PartCategory::Face
           : c == PartCategory::JacketAc ? PartCategory::Jacket
                                         : c;
}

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
    return kCategoryTable[category_index(c)];
}

// "Face\\content.txt" and so on.
std::string list_file_path(PartCategory c);
// Folder prefix, the name unchanged, ".gif": "Jacket\\red.gif".
std::string part_picture_path(PartCategory c, const std::string& name);
// Folder prefix, the name unchanged, " alpha.gif": "FaceAc\\glasses alpha.gif".
std::string alpha_picture_path(PartCategory c, const std::string& name);

}  // namespace cvx
