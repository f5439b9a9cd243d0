#pragma once
// One skin to make: an optional base skin and a part name for some of the eight
// categories, with the rules that compose and batch (and random's recipe.csv) share.
//
// Without a base, the eight lists start from the editor's start-up texts, each given
// name replaces its list's text, and the composition pass of "Generate random" runs
// (draw_part for categories 0 to 7) on the built-in default skin. With a base, the
// canvas starts as "Load skin" of the base leaves it, every given name is set, then
// draw_part runs for each given category in the order 0 to 7.

#include <array>
#include <optional>
#include <string>

#include "catalogue/part_category.h"
#include "part_catalogue.h"
#include "skin/picture_source.h"
#include "skin/skin_canvas.h"
#include "status/status.h"

namespace cvx::cli {

// How a category is named on the command line and in a recipe file, in the order
// the help and recipe.csv list them.
struct PartOption {
    PartCategory category;
    const char* option;  // "face-accessory"
    const char* column;  // "face_accessory"
};

inline constexpr std::array<PartOption, kCategoryCount> kPartOptions = {{
    {PartCategory::Face, "face", "face"},
    {PartCategory::FaceAc, "face-accessory", "face_accessory"},
    {PartCategory::Jacket, "jacket", "jacket"},
    {PartCategory::JacketAc, "jacket-accessory", "jacket_accessory"},
    {PartCategory::Pants, "pants", "pants"},
    {PartCategory::Pocket, "pocket", "pocket"},
    {PartCategory::Shoes, "shoes", "shoes"},
    {PartCategory::Hands, "hands", "hands"},
}};

const PartOption& part_option(PartCategory c);

// Messages name a category the way its user wrote it: "--face-accessory" on the
// command line, "face_accessory" in a recipe file.
enum class Spelling { Option, Column };
std::string part_label(PartCategory c, Spelling spelling);

struct SkinRecipe {
    std::string base;        // the base skin's path; empty for none
    std::string base_shown;  // the base skin as its user named it, for messages
    std::array<std::optional<std::string>, kCategoryCount> parts;  // by PartCategory

    const std::optional<std::string>& part(PartCategory c) const { return parts[category_index(c)]; }
};

// Whether the recipe can be made as asked: a failure, naming no file, with a base
// skin and an accessory given without its base part (the accessory would be laid
// over a face or jacket that no list names).
Status check_recipe_usage(const SkinRecipe& recipe, Spelling spelling);

// Composes `recipe` onto `canvas` with the catalogue's part lists (their texts and
// enabled state are reset here). A given name must pick an entry of its list
// (PartCatalogue::find_entry); the entry's own spelling is what composes. Fails on a
// name that is no entry (naming the list and the name), a base skin that cannot be
// read (Cannot read the base skin "<shown>": <reason>) or a part's picture that
// cannot be read (naming the file and the reason).
Status compose_recipe(const SkinRecipe& recipe, PartCatalogue& catalogue, PictureSource& pictures,
                      SkinCanvas& canvas, Spelling spelling);

}  // namespace cvx::cli
