// random: N random skins with the rules of "Generate random", and a recipe.csv in
// the batch format that makes the same skins again.
//
// The run reads its options, then plans: it names every file it will write and
// stops before anything is written when a file stands in the way of one. Only then
// does it make the skins and the recipe.

#include <unistd.h>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/file_access.h"
#include "editing/random_skin.h"
#include "files/message_text.h"
#include "progress_bar.h"
#include "recipe_table.h"
#include "seeded_random.h"
#include "skin/cached_picture_source.h"
#include "skin_output.h"
#include "status/status.h"
#include "subcommands.h"

namespace cvx::cli {

namespace {

// What the command line asks for.
struct RandomOptions {
    int count = 0;
    std::optional<std::uint64_t> seed;  // none: the editor's time-seeded source
    std::string extension = ".bmp";     // or ".png"
    std::string out_dir_given;          // the output folder as the user named it
    std::string out_dir;                // the output folder as it is written into
    bool overwrite = false;
};

// A whole number of decimal digits only, that fits `value`.
template <typename Number>
bool parse_number(const std::string& text, Number& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Adds random's options to `parser`, parses the arguments and reads the options.
// Returns an exit code when the run ends here (--help, a usage error).
std::optional<int> read_random_options(SubcommandParser& parser, const Arguments& arguments,
                                       RandomOptions& options) {
    parser.add_value_option({"count"}, "How many skins to make (1 or more).", "N");
    parser.add_value_option({"seed"}, "Seed of the SplitMix64 draws, 0 to 18446744073709551615.", "S");
    parser.add_value_option({"out-dir"},
                            "Write the skins and recipe.csv into this folder (made when missing).", "DIR");
    parser.add_value_option(
        {"format"}, "The skins' picture format: bmp (the default, what the game reads) or png.", "FORMAT");
    parser.add_flag({"overwrite"},
                    "Write over skins and a recipe.csv that exist already (without it, nothing is "
                    "written when one does). A file that is no picture is never written over.");
    if (auto exit = parser.parse(arguments, 0)) return exit;
    if (parser.is_set("format")) {
        const std::string format = parser.value("format");
        if (format == "png")
            options.extension = ".png";
        else if (format != "bmp")
            return parser.usage_error("--format is bmp or png, not " + files::quoted_text(format));
    }
    if (!parser.is_set("count")) return parser.usage_error("missing --count N");
    if (!parse_number(parser.value("count"), options.count) || options.count < 1)
        return parser.usage_error("--count needs a whole number from 1 up, not " +
                                  files::quoted_text(parser.value("count")));
    if (parser.is_set("seed")) {
        std::uint64_t seed = 0;
        if (!parse_number(parser.value("seed"), seed))
            return parser.usage_error("--seed needs a whole number from 0 to 18446744073709551615, not " +
                                      files::quoted_text(parser.value("seed")));
        options.seed = seed;
    }
    if (!parser.is_set("out-dir") || parser.value("out-dir").empty())
        return parser.usage_error("missing --out-dir DIR");
    options.out_dir_given = parser.value("out-dir");
    options.out_dir = parser.path_argument(options.out_dir_given);
    options.overwrite = parser.is_set("overwrite");
    return std::nullopt;
}

// The skins' file names, in the order they are made: "skin-0007.bmp" (or ".png"),
// numbered from 1, with as many digits as the count needs (at least 4).
std::vector<std::string> skin_names(const RandomOptions& options) {
    const std::size_t width = std::max<std::size_t>(4, std::to_string(options.count).size());
    std::vector<std::string> names;
    for (int number = 1; number <= options.count; ++number) {
        const std::string digits = std::to_string(number);
        names.push_back("skin-" + std::string(width - std::min(width, digits.size()), '0') + digits +
                        options.extension);
    }
    return names;
}

constexpr const char* kRecipeName = "recipe.csv";

// Looks at what stands where the skins and the recipe go. An earlier run's skins
// and recipe are written over only when asked, and a file in a skin's place that
// is no picture never: the first file in the way fails the plan, and nothing is
// written.
Status plan_outputs(const RandomOptions& options, const std::vector<std::string>& skins) {
    std::vector<std::string> names = skins;
    names.push_back(kRecipeName);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string path = options.out_dir + "/" + names[i];
        if (!file_in_the_way(path)) continue;
        if (!options.overwrite) return Status::failure(in_the_way(options.out_dir_given + "/" + names[i]));
        const bool is_skin = i < skins.size();
        if (!is_skin) continue;
        if (Status replaceable =
                not_a_skin_to_replace(path, files::quoted_text(options.out_dir_given + "/" + names[i]));
            !replaceable)
            return replaceable;
    }
    return Status::success();
}

// Draws and writes the skins, then the recipe that makes them again. The first
// failure ends the run (the skins written before it stay).
int make_skins(const SubcommandParser& parser, const RandomOptions& options,
               const std::vector<std::string>& skins, PartCatalogue& catalogue) {
    if (Status made = make_output_folder(options.out_dir, options.out_dir_given); !made)
        return parser.failure(made);

    sweep_stale_temporaries({options.out_dir + "/" + kRecipeName});

    std::unique_ptr<RandomSource> random;
    if (options.seed)
        random = std::make_unique<SeededRandom>(*options.seed);
    else
        random = std::make_unique<TimeSeededRandom>();
    CachedPictureSource pictures(catalogue.folder());
    MemoryPartLists& lists = catalogue.lists();
    std::string recipe = recipe_header_without_base();
    ProgressBar progress(std::cerr, options.count, ::isatty(STDERR_FILENO) == 1);
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const std::string& name = skins[i];
        SkinCanvas canvas;
        if (Status s = random_skin(lists, canvas, *random, pictures); !s) {
            progress.finish();
            return parser.failure(name + ": " + s.message());
        }
        if (Status written =
                write_skin(canvas, options.out_dir + "/" + name, options.out_dir_given + "/" + name);
            !written) {
            progress.finish();
            return parser.failure(written);
        }
        std::array<std::string, kCategoryCount> picks;
        for (PartCategory c : kAllCategories) picks[category_index(c)] = lists.current_text(c);
        recipe += recipe_row_without_base(name, picks);
        progress.update(static_cast<int>(i) + 1);
    }
    progress.finish();

    if (Status written = write_whole_file(options.out_dir + "/" + kRecipeName, recipe); !written)
        return parser.failure(
            Status::failure(FileAction::Write, options.out_dir_given + "/" + kRecipeName, written.reason()));
    return kExitSuccess;
}

}  // namespace

int run_random(const Arguments& arguments) {
    SubcommandParser parser(subcommand_help("random"));
    RandomOptions options;
    if (auto exit = read_random_options(parser, arguments, options)) return *exit;

    PartCatalogue catalogue;
    if (auto exit = parser.load_catalogue(catalogue)) return *exit;
    const std::vector<std::string> skins = skin_names(options);
    if (Status planned = plan_outputs(options, skins); !planned) return parser.failure(planned);

    return make_skins(parser, options, skins, catalogue);
}

}  // namespace cvx::cli
