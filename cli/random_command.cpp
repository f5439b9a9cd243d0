// random: N random skins with the rules of "Generate random", and a recipe.csv in
// the batch format that makes the same skins again.

#include <unistd.h>
#include <charconv>
#include <iostream>
#include <memory>

#include "catalogue/file_access.h"
#include "editing/random_skin.h"
#include "files/message_text.h"
#include "progress_bar.h"
#include "recipe_table.h"
#include "seeded_random.h"
#include "skin/cached_picture_source.h"
#include "skin_output.h"
#include "subcommands.h"

namespace cvx::cli {

namespace {

// A whole number of decimal digits only, that fits `value`.
template <typename Number>
bool parse_number(const std::string& text, Number& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "skin-0007.bmp" (or ".png"): numbered from 1, with as many digits as the count
// needs (at least 4).
std::string skin_name(int number, int count, const std::string& extension) {
    const std::size_t width = std::max<std::size_t>(4, std::to_string(count).size());
    std::string digits = std::to_string(number);
    return "skin-" + std::string(width - std::min(width, digits.size()), '0') + digits + extension;
}

}  // namespace

int run_random(const Arguments& arguments) {
    SubcommandParser parser(
        "random", "--count N [--seed S] --out-dir DIR [--format png] [--overwrite]",
        "Composes N random skins as \"Generate random\" does: one draw r per list in the order "
        "face, jacket, pants, pocket, shoes, hands, face accessory, jacket accessory, picking "
        "entry floor(r x n) of the n entries, then every category composed on the built-in "
        "default skin. The skins are skin-0001.bmp (or .png with --format png) and on in DIR, with "
        "recipe.csv, which batch "
        "makes the same skins from. With --seed the draws come from SplitMix64 seeded with S, "
        "the same on every machine; without it from the editor's time-seeded source. A skin or "
        "recipe.csv that exists already stops the run before anything is written, unless "
        "--overwrite is given; a file in a skin's place that is no picture stops it even then.");
    parser.add_value_option({"count"}, "How many skins to make (1 or more).", "N");
    parser.add_value_option({"seed"}, "Seed of the SplitMix64 draws, 0 to 18446744073709551615.", "S");
    parser.add_value_option({"out-dir"},
                            "Write the skins and recipe.csv into this folder (made when missing).", "DIR");
    parser.add_value_option(
        {"format"}, "The skins' picture format: bmp (the default, what the game reads) or png.", "FORMAT");
    parser.add_flag({"overwrite"},
                    "Write over skins and a recipe.csv that exist already (without it, nothing is "
                    "written when one does). A file that is no picture is never written over.");
    if (auto exit = parser.parse(arguments, 0)) return *exit;
    std::string extension = ".bmp";
    if (parser.is_set("format")) {
        const std::string format = parser.value("format");
        if (format == "png")
            extension = ".png";
        else if (format != "bmp")
            return parser.usage_error("--format is bmp or png, not " + files::quoted_text(format));
    }
    int count = 0;
    if (!parser.is_set("count")) return parser.usage_error("missing --count N");
    if (!parse_number(parser.value("count"), count) || count < 1)
        return parser.usage_error("--count needs a whole number from 1 up, not " +
                                  files::quoted_text(parser.value("count")));
    std::unique_ptr<RandomSource> random;
    if (parser.is_set("seed")) {
        std::uint64_t seed = 0;
        if (!parse_number(parser.value("seed"), seed))
            return parser.usage_error("--seed needs a whole number from 0 to 18446744073709551615, not " +
                                      files::quoted_text(parser.value("seed")));
        random = std::make_unique<SeededRandom>(seed);
    } else {
        random = std::make_unique<TimeSeededRandom>();
    }
    if (!parser.is_set("out-dir") || parser.value("out-dir").empty())
        return parser.usage_error("missing --out-dir DIR");
    const std::string out_dir = parser.path_argument(parser.value("out-dir"));

    PartCatalogue catalogue;
    if (auto exit = parser.load_catalogue(catalogue)) return *exit;
    // An earlier run's skins and recipe are written over only when asked, and a
    // file in a skin's place that is no picture never: the first file in the way
    // stops the run before anything is written.
    const std::string shown_dir = parser.value("out-dir");
    const bool overwrite = parser.is_set("overwrite");
    for (int number = 1; number <= count + 1; ++number) {
        const bool is_skin = number <= count;
        const std::string name = is_skin ? skin_name(number, count, extension) : "recipe.csv";
        const std::string path = out_dir + "/" + name;
        if (!file_in_the_way(path)) continue;
        if (!overwrite) return parser.failure(in_the_way(shown_dir + "/" + name));
        if (!is_skin) continue;
        if (std::string refused = not_a_skin_to_replace(path, files::quoted_text(shown_dir + "/" + name));
            !refused.empty())
            return parser.failure(refused);
    }
    if (std::string failed = make_output_folder(out_dir, shown_dir); !failed.empty())
        return parser.failure(failed);

    sweep_stale_temporaries({out_dir + "/recipe.csv"});

    CachedPictureSource pictures(catalogue.folder());
    MemoryPartLists& lists = catalogue.lists();
    std::string recipe = recipe_header_without_base();
    ProgressBar progress(std::cerr, count, ::isatty(STDERR_FILENO) == 1);
    for (int number = 1; number <= count; ++number) {
        const std::string name = skin_name(number, count, extension);
        SkinCanvas canvas;
        if (Status s = random_skin(lists, canvas, *random, pictures); !s) {
            progress.finish();
            return parser.failure(name + ": " + s.message());
        }
        if (std::string failed =
                write_skin(canvas, out_dir + "/" + name, parser.value("out-dir") + "/" + name);
            !failed.empty()) {
            progress.finish();
            return parser.failure(failed);
        }
        std::array<std::string, kCategoryCount> picks;
        for (PartCategory c : kAllCategories) picks[category_index(c)] = lists.current_text(c);
        recipe += recipe_row_without_base(name, picks);
        progress.update(number);
    }
    progress.finish();

    std::string reason;
    if (!write_whole_file(out_dir + "/recipe.csv", recipe, reason))
        return parser.failure(cannot_write(parser.value("out-dir") + "/recipe.csv", reason));
    return kExitSuccess;
}

}  // namespace cvx::cli
