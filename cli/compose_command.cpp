// compose: one skin from part names, on the built-in default skin or on a base skin.

#include "catalogue/part_category.h"
#include "skin/cached_picture_source.h"
#include "skin_output.h"
#include "skin_recipe.h"
#include "subcommands.h"

namespace cvx::cli {

// The recipe and output options are checked before load_catalogue, so a usage error found here
// ends the run without reading the catalogue or writing a skin.
int run_compose(const Arguments& arguments) {
    SubcommandParser parser(subcommand_help("compose"));
    parser.add_value_option({"base"}, "Start from this skin (BMP, RLE, GIF or JPEG).", "SKIN");
    for (const PartOption& option : kPartOptions)
        parser.add_value_option(
            {option.option},
            std::string("The ") + category_info(option.category).folder + " part: an entry of its list.",
            "N");
    parser.add_value_option({"o", "output"}, "Write the skin here (\"-\": standard output).", "OUT");
    if (auto exit = parser.parse(arguments, 0)) return *exit;
    if (!parser.is_set("output")) return parser.usage_error("missing -o OUT");

    SkinRecipe recipe;
    if (parser.is_set("base")) {
        // The recipe keeps both forms of the name: as typed, and as path_argument spells it, which
        // is absolute under -C.
        recipe.base_shown = parser.value("base");
        // Tested on the text as typed, because path_argument may join a relative name to the
        // working folder.
        if (recipe.base_shown.empty()) return parser.usage_error("--base needs a file name");
        recipe.base = parser.path_argument(recipe.base_shown);
    }
    // Only options that were given fill their slot, which is found by the category's number.
    for (const PartOption& option : kPartOptions)
        if (parser.is_set(option.option))
            recipe.parts[static_cast<int>(option.category)] = parser.value(option.option);
    if (Status usage = check_recipe_usage(recipe, Spelling::Option); !usage)
        return parser.usage_error(usage.message());
    const std::string output_given = parser.value("output");
    if (output_given.empty()) return parser.usage_error("-o needs a file name, or \"-\" for standard output");
    // "-" must bypass path_argument: under -C it would become the absolute path of a file called
    // "-", and the comparisons with "-" below would no longer match.
    const std::string output = output_given == "-" ? output_given : parser.path_argument(output_given);
    // A skin's bytes on a terminal are noise that can upset it: "-" needs a pipe or a file.
    if (output == "-" && standard_output_is_terminal())
        return parser.usage_error(
            "-o - writes the skin to standard output, which is a terminal here; "
            "redirect it to a file or a pipe, or name a file");

    PartCatalogue catalogue;
    if (auto exit = parser.load_catalogue(catalogue)) return *exit;
    // Built after load_catalogue, since until then folder() holds only an empty path.
    CachedPictureSource pictures(catalogue.folder());
    SkinCanvas canvas;
    if (Status composed = compose_recipe(recipe, catalogue, pictures, canvas, Spelling::Option); !composed)
        return parser.failure(composed);
    // Reached only once composing has succeeded, and skipped for "-", which names no file to tidy
    // up around.
    if (output != "-") sweep_stale_temporaries({output});
    if (Status written = write_skin(canvas, output, output_given); !written) return parser.failure(written);
    return kExitSuccess;
}

}  // namespace cvx::cli
