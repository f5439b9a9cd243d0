// batch: one skin per row of a CSV recipe file. A bad row is reported with its line
// and the reason; the other rows are still made.
//
// The run reads its options, then plans: it reads the recipe and decides for every
// row whether its skin is made and, if not, why, and it stops before anything is
// written when a file stands in the way of one. Only then does it make the skins.

#include <unistd.h>
#include <iostream>
#include <optional>
#include <unordered_map>
#include <vector>

#include "catalogue/file_access.h"
#include "files/message_text.h"
#include "progress_bar.h"
#include "recipe_table.h"
#include "skin/cached_picture_source.h"
#include "skin_file_queue.h"
#include "skin_output.h"
#include "status/result.h"
#include "status/status.h"
#include "subcommands.h"

namespace cvx::cli {

namespace {

// Skins whose files may wait for the disk at a time, each holding an open file
// meanwhile: enough that composing never waits for the disk, far below the usual
// limit of open files.
constexpr std::size_t kFilesWaitingForTheDisk = 64;

// What the command line asks for.
struct BatchOptions {
    std::string recipe_given;   // the recipe as the user named it, for messages
    std::string recipe_path;    // the recipe as it is opened
    std::string out_dir_given;  // the output folder as the user named it
    std::string out_dir;        // the output folder as it is written into
    bool overwrite = false;
};

// One row of the recipe, from the line it begins on: the skin it makes, or why it
// is not made (a success when it is).
struct PlannedRow {
    int line = 0;
    RecipeRow row;
    Status problem;
};

// Adds batch's options to `parser`, parses the arguments and reads the options.
// Returns an exit code when the run ends here (--help, a usage error).
std::optional<int> read_batch_options(SubcommandParser& parser, const Arguments& arguments,
                                      BatchOptions& options) {
    parser.add_positional("RECIPE", "The recipe file (CSV).");
    parser.add_value_option({"out-dir"}, "Write the skins into this folder (made when missing).", "DIR");
    parser.add_flag({"overwrite"},
                    "Write over skins that exist already (without it, nothing is written when one "
                    "does). The recipe itself, and any file that is no picture, is never written over.");
    if (auto exit = parser.parse(arguments, 1)) return exit;
    if (!parser.is_set("out-dir") || parser.value("out-dir").empty())
        return parser.usage_error("missing --out-dir DIR");
    options.recipe_given = parser.positional(0);
    options.recipe_path = parser.path_argument(options.recipe_given);
    options.out_dir_given = parser.value("out-dir");
    options.out_dir = parser.path_argument(options.out_dir_given);
    options.overwrite = parser.is_set("overwrite");
    return std::nullopt;
}

// "<recipe>:<line>: ", the start of a message about a line of the recipe.
std::string at_line(const BatchOptions& options, int line) {
    return options.recipe_given + ":" + std::to_string(line) + ": ";
}

// A base skin named in the recipe, found from the folder that holds the recipe.
std::string base_path(const std::string& recipe_path, const std::string& base) {
    if (base.empty() || base.front() == '/') return base;
    const std::size_t slash = recipe_path.rfind('/');
    return slash == std::string::npos ? base : recipe_path.substr(0, slash + 1) + base;
}

// Reads the recipe: its header row, then every further row that is not blank, in
// file order, each with its problem (a line that breaks the CSV rules, a bad row,
// an output that an earlier row makes already). Fails when the recipe cannot be
// read or has no header row that can be used: then no row is made.
Result<std::vector<PlannedRow>> read_recipe(const BatchOptions& options) {
    const Result<std::string> data = read_whole_file(options.recipe_path);
    if (!data) return Status::failure(FileAction::Read, options.recipe_given, data.status().reason());
    CsvReader reader(data.value());
    CsvRecord record;
    Status problem;
    bool have_header = false;
    while (!reader.at_end()) {
        problem = reader.next(record);
        if (!record.blank() || !problem) {
            have_header = true;
            break;
        }
    }
    if (!have_header) return Status::failure(at_line(options, 1) + "the recipe has no header row");
    if (!problem) return Status::failure(at_line(options, record.line) + problem.message());
    const Result<RecipeColumns> columns = read_recipe_header(record);
    if (!columns) return Status::failure(at_line(options, record.line) + columns.message());

    std::vector<PlannedRow> rows;
    std::unordered_map<std::string, int> line_of_output;
    while (!reader.at_end()) {
        const Status read = reader.next(record);
        if (record.blank() && read) continue;
        PlannedRow planned{record.line, {}, read};
        if (planned.problem) {
            Result<RecipeRow> row = read_recipe_row(record, columns.value());
            if (row)
                planned.row = std::move(row).value();
            else
                planned.problem = row.status();
        }
        if (planned.problem) {
            const auto [it, added] = line_of_output.emplace(planned.row.output, record.line);
            if (!added)
                planned.problem =
                    Status::failure("the output " + files::quoted_text(planned.row.output) +
                                    " is made by line " + std::to_string(it->second) + " already");
        }
        planned.row.recipe.base = base_path(options.recipe_path, planned.row.recipe.base);
        rows.push_back(std::move(planned));
    }
    return rows;
}

// Looks at what stands where each row's skin goes. The recipe is never written
// over, however an output's path spells it, nor a file that is no picture: such a
// row is refused. An earlier skin is written over only when asked; without asking,
// the first file in the way fails the plan, and nothing is written.
Status plan_outputs(const BatchOptions& options, std::vector<PlannedRow>& rows) {
    for (PlannedRow& planned : rows) {
        if (!planned.problem) continue;
        const std::string path = options.out_dir + "/" + planned.row.output;
        if (same_file(path, options.recipe_path)) {
            planned.problem = Status::failure("the output " + files::quoted_text(planned.row.output) +
                                              " is the recipe being read, which is never written over");
        } else if (file_in_the_way(path)) {
            if (!options.overwrite)
                return Status::failure(at_line(options, planned.line) +
                                       in_the_way(options.out_dir_given + "/" + planned.row.output));
            planned.problem =
                not_a_skin_to_replace(path, "the output " + files::quoted_text(planned.row.output));
        }
    }
    return Status::success();
}

// Makes the planned rows' skins in the output folder, and reports each row that
// is not made with its line; the exit code says whether every row was made.
int make_skins(const SubcommandParser& parser, const BatchOptions& options,
               const std::vector<PlannedRow>& rows, PartCatalogue& catalogue) {
    if (Status made = make_output_folder(options.out_dir, options.out_dir_given); !made)
        return parser.failure(made);

    std::vector<std::string> targets;
    for (const PlannedRow& planned : rows)
        if (planned.problem) targets.push_back(options.out_dir + "/" + planned.row.output);
    sweep_stale_temporaries(targets);

    CachedPictureSource pictures(catalogue.folder());
    SkinCanvas canvas;
    ProgressBar progress(std::cerr, static_cast<int>(rows.size()), ::isatty(STDERR_FILENO) == 1);
    int failed = 0;
    int finished = 0;
    // Results come back in row order while the next skins are composed.
    SkinFileQueue outputs(kFilesWaitingForTheDisk, [&](const Status& outcome) {
        const PlannedRow& planned = rows[static_cast<std::size_t>(finished)];
        if (!outcome) {
            ++failed;
            progress.message(std::string(kProgramName) + ": batch: " + at_line(options, planned.line) +
                             outcome.message());
        }
        progress.update(++finished);
    });
    for (const PlannedRow& planned : rows) {
        Status made = planned.problem;
        if (made) made = compose_recipe(planned.row.recipe, catalogue, pictures, canvas, Spelling::Column);
        if (made)
            outputs.add(canvas, options.out_dir + "/" + planned.row.output,
                        options.out_dir_given + "/" + planned.row.output);
        else
            outputs.add_failure(std::move(made));
    }
    outputs.finish();
    progress.finish();
    if (failed > 0)
        return parser.failure(std::to_string(failed) + " of " + std::to_string(rows.size()) +
                              (rows.size() == 1 ? " row was" : " rows were") + " not made");
    return kExitSuccess;
}

}  // namespace

int run_batch(const Arguments& arguments) {
    SubcommandParser parser(subcommand_help("batch"));
    BatchOptions options;
    if (auto exit = read_batch_options(parser, arguments, options)) return *exit;

    Result<std::vector<PlannedRow>> rows = read_recipe(options);
    if (!rows) return parser.failure(rows.status());
    PartCatalogue catalogue;
    if (auto exit = parser.load_catalogue(catalogue)) return *exit;
    if (Status planned = plan_outputs(options, rows.value()); !planned) return parser.failure(planned);

    return make_skins(parser, options, rows.value(), catalogue);
}

}  // namespace cvx::cli
