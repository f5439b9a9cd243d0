/*
 * Checks a recipe and draws it on a canvas. compose_recipe looks up every given name before it
 * changes anything, so an unknown entry leaves the lists and the canvas as they were. It then
 * resets both, loads the base if there is one, puts the recipe's names into the lists and draws
 * from them.
 */
#include "skin_recipe.h"

#include "catalogue/catalogue.h"
#include "catalogue/part_category.h"
#include "editing/composition.h"
#include "editing/skin_file.h"
#include "files/message_text.h"

namespace cvx::cli {

const PartOption& part_option(PartCategory c) {
    for (const PartOption& option : kPartOptions)
        if (option.category == c) return option;
    // Reached for a category that kPartOptions lacks; the table must not be empty, since a
    // reference has to be returned.
    return kPartOptions.front();
}

std::string part_label(PartCategory c, Spelling spelling) {
    return spelling == Spelling::Option ? std::string("--") + part_option(c).option
                                        : std::string(part_option(c).column);
}

Status check_recipe_usage(const SkinRecipe& recipe, Spelling spelling) {
    // Without a base, compose_recipe draws every part, so an accessory has its base part drawn
    // even when the recipe does not name it.
    if (recipe.base.empty()) return Status::success();
    for (PartCategory accessory : {PartCategory::FaceAc, PartCategory::JacketAc}) {
        const PartCategory base = base_of(accessory);
        if (recipe.part(accessory) && !recipe.part(base))
            return Status::failure(part_label(accessory, spelling) + " needs " + part_label(base, spelling) +
                                   " as well when a base skin is given: the accessory is laid over a new " +
                                   (base == PartCategory::Face ? "face" : "jacket"));
    }
    return Status::success();
}

Status compose_recipe(const SkinRecipe& recipe, PartCatalogue& catalogue, PictureSource& pictures,
                      SkinCanvas& canvas, Spelling spelling) {
    std::array<std::string, kCategoryCount> names;
    for (PartCategory c : kAllCategories) {
        const std::optional<std::string>& given = recipe.part(c);
        if (!given) continue;
        const std::optional<std::string> entry = catalogue.find_entry(c, *given);
        if (!entry)
            return Status::failure(
                part_label(c, spelling) + " " + files::quoted_text(*given) + ": no such entry in the list " +
                files::quoted_text(catalogue.folder().resolve(list_file_path(c)).string()));
        names[category_index(c)] = *entry;
    }

    PartLists& lists = catalogue.lists();
    // The lists belong to the catalogue and outlast this call, so picks from an earlier recipe
    // would otherwise show up in this one.
    for (PartCategory c : kAllCategories) lists.set_current_text(c, category_info(c).initial_text);
    lists.set_accessory_lists_enabled(true);
    canvas.set_whole(default_skin());
    if (!recipe.base.empty()) {
        if (Status s = load_skin(lists, canvas, recipe.base, pictures); !s)
            return Status::failure("Cannot read the base skin " + files::quoted_text(recipe.base_shown) +
                                   ": " + s.reason());
    }
    // Set after load_skin, which is handed the lists as well, so that the recipe's names are the
    // ones in force when drawing starts.
    for (PartCategory c : kAllCategories)
        if (recipe.part(c)) lists.set_current_text(c, names[category_index(c)]);
    for (PartCategory c : kAllCategories) {
        // A base with only a jacket given gets one part drawn; the rest stays as loaded. With no
        // base all categories are drawn, those not given from their initial text.
        if (!recipe.base.empty() && !recipe.part(c)) continue;
        if (Status s = draw_part(lists, canvas, c, pictures); !s) return s;
    }
    return Status::success();
}

}  // namespace cvx::cli
