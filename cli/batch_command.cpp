// batch: one skin per row of a CSV recipe file. A bad row is reported with its line
// and the reason; the other rows are still made.

#include <unistd.h>
#include <iostream>
#include <unordered_map>

#include "catalogue/file_access.h"
#include "files/message_text.h"
#include "progress_bar.h"
#include "recipe_table.h"
#include "skin/cached_picture_source.h"
#include "skin_file_queue.h"
#include "skin_output.h"
#include "subcommands.h"

namespace cvx::cli {

namespace {

// Skins whose files may wait for the disk at a time, each holding an open file
// meanwhile: enough that composing never waits for the disk, far below the usual
// limit of open files.
constexpr std::size_t kFilesWaitingForTheDisk = 64;

struct PlannedRow {
    int line = 0;
    RecipeRow row;
};

// A base skin named in the recipe, found from the folder that holds the recipe.
std::string base_path(const std::string& recipe_path, const std::string& base) {
    if (base.empty() || base.front() == '/') return base;
    const std::size_t slash = recipe_path.rfind('/');
    return slash == std::string::npos ? base : recipe_path.substr(0, slash + 1) + base;
}

}  // namespace

int run_batch(const Arguments& arguments) {
    SubcommandParser parser(
        "batch", "RECIPE --out-dir DIR [--overwrite]",
        "Composes one skin per row of RECIPE, a CSV file whose header row names its columns "
        "among output, base, face, face_accessory, jacket, jacket_accessory, pants, pocket, "
        "shoes and hands (output is required). Each row follows the rules of compose; an empty "
        "cell is the option not given. A base is found from the recipe's folder; outputs are "
        "file names in DIR. A bad row is reported with its line and the others are still made. "
        "A file that exists already stops the run before anything is written, unless --overwrite "
        "is given; a row whose output is the recipe itself, or a file that is no picture, is a "
        "bad row.");
    parser.add_positional("RECIPE", "The recipe file (CSV).");
    parser.add_value_option({"out-dir"}, "Write the skins into this folder (made when missing).", "DIR");
    parser.add_flag({"overwrite"},
                    "Write over skins that exist already (without it, nothing is written when one "
                    "does). The recipe itself, and any file that is no picture, is never written over.");
    if (auto exit = parser.parse(arguments, 1)) return *exit;
    if (!parser.is_set("out-dir") || parser.value("out-dir").empty())
        return parser.usage_error("missing --out-dir DIR");
    const std::string recipe_given = parser.positional(0);
    const std::string recipe_path = parser.path_argument(recipe_given);
    const std::string out_dir = parser.path_argument(parser.value("out-dir"));
    auto at_line = [&](int line) { return recipe_given + ":" + std::to_string(line) + ": "; };

    std::string data, reason;
    if (!read_whole_file(recipe_path, data, reason)) return parser.failure(cannot_read(recipe_given, reason));
    CsvReader reader(data);
    CsvRecord record;
    std::string problem;
    bool have_header = false;
    while (reader.next(record, problem))
        if (!record.blank() || !problem.empty()) {
            have_header = true;
            break;
        }
    if (!have_header) return parser.failure(at_line(1) + "the recipe has no header row");
    RecipeColumns columns;
    if (problem.empty()) problem = read_recipe_header(record, columns);
    if (!problem.empty()) return parser.failure(at_line(record.line) + problem);

    std::vector<PlannedRow> rows;
    std::unordered_map<std::string, int> line_of_output;
    while (reader.next(record, problem)) {
        if (record.blank() && problem.empty()) continue;
        PlannedRow planned{record.line, read_recipe_row(record, columns)};
        if (!problem.empty()) planned.row.problem = problem;
        if (planned.row.problem.empty()) {
            const auto [it, added] = line_of_output.emplace(planned.row.output, record.line);
            if (!added)
                planned.row.problem = "the output " + files::quoted_text(planned.row.output) +
                                      " is made by line " + std::to_string(it->second) + " already";
        }
        planned.row.recipe.base = base_path(recipe_path, planned.row.recipe.base);
        rows.push_back(std::move(planned));
    }

    PartCatalogue catalogue;
    if (auto exit = parser.load_catalogue(catalogue)) return *exit;
    // The recipe is never written over, however an output's path spells it, nor a
    // file that is no picture; an earlier skin only when asked, and without asking
    // nothing is written while any file is in the way.
    const std::string shown_dir = parser.value("out-dir");
    for (PlannedRow& planned : rows) {
        if (!planned.row.problem.empty()) continue;
        const std::string path = out_dir + "/" + planned.row.output;
        if (same_file(path, recipe_path)) {
            planned.row.problem = "the output " + files::quoted_text(planned.row.output) +
                                  " is the recipe being read, which is never written over";
        } else if (file_in_the_way(path)) {
            if (!parser.is_set("overwrite"))
                return parser.failure(at_line(planned.line) +
                                      in_the_way(shown_dir + "/" + planned.row.output));
            planned.row.problem =
                not_a_skin_to_replace(path, "the output " + files::quoted_text(planned.row.output));
        }
    }
    if (std::string failed = make_output_folder(out_dir, shown_dir); !failed.empty())
        return parser.failure(failed);

    std::vector<std::string> targets;
    for (const PlannedRow& planned : rows)
        if (planned.row.problem.empty()) targets.push_back(out_dir + "/" + planned.row.output);
    sweep_stale_temporaries(targets);

    CachedPictureSource pictures(catalogue.folder());
    SkinCanvas canvas;
    ProgressBar progress(std::cerr, static_cast<int>(rows.size()), ::isatty(STDERR_FILENO) == 1);
    int failed = 0;
    int finished = 0;
    // Results come back in row order while the next skins are composed.
    SkinFileQueue outputs(kFilesWaitingForTheDisk, [&](const std::string& failure) {
        const PlannedRow& planned = rows[static_cast<std::size_t>(finished)];
        if (!failure.empty()) {
            ++failed;
            progress.message(std::string(kProgramName) + ": batch: " + at_line(planned.line) + failure);
        }
        progress.update(++finished);
    });
    for (const PlannedRow& planned : rows) {
        std::string failure = planned.row.problem;
        if (failure.empty())
            failure = compose_recipe(planned.row.recipe, catalogue, pictures, canvas, Spelling::Column);
        if (failure.empty())
            outputs.add(canvas, out_dir + "/" + planned.row.output,
                        parser.value("out-dir") + "/" + planned.row.output);
        else
            outputs.add_failure(std::move(failure));
    }
    outputs.finish();
    progress.finish();
    if (failed > 0)
        return parser.failure(std::to_string(failed) + " of " + std::to_string(rows.size()) +
                              (rows.size() == 1 ? " row was" : " rows were") + " not made");
    return kExitSuccess;
}

}  // namespace cvx::cli
