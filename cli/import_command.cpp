// import: cuts the named parts out of a skin into the catalogue, as the import
// dialog does, with the same checks on every name before anything is written.

#include "catalogue/ascii_case.h"
#include "catalogue/list_text.h"
#include "files/message_text.h"
#include "import/part_import.h"
#include "skin/picture.h"
#include "status/result.h"
#include "status/status.h"
#include "subcommands.h"

namespace cvx::cli {

namespace {

// The option of each import row: the row's caption in lower case.
std::string import_option(PartCategory c) { return ascii_lowered(import_row_caption(c)); }

}  // namespace

int run_import(const Arguments& arguments) {
    SubcommandParser parser(subcommand_help("import"));
    parser.add_positional("SKIN", "The skin to cut the parts from.");
    for (PartCategory c : kImportCategories)
        parser.add_value_option(
            {QString::fromStdString(import_option(c))},
            std::string("Import the ") + import_row_caption(c) + " part under the name N.", "N");
    if (auto exit = parser.parse(arguments, 1)) return *exit;

    ImportRows rows;
    bool any = false;
    for (int i = 0; i < kImportRowCount; ++i) {
        const PartCategory c = kImportCategories[i];
        const QString option = QString::fromStdString(import_option(c));
        if (!parser.is_set(option)) continue;
        // The name is text: its letters, as the lists read names (catalogue/list_text.h).
        rows[i] = ImportRow{true, text_letters(parser.value(option))};
        any = true;
        // The dialog passes over a row without a name; here a name was asked for.
        if (rows[i].name.empty())
            return parser.failure(std::string(import_row_caption(c)) +
                                  ": the name is empty. Nothing has been imported.");
    }
    if (!any) return parser.usage_error("name at least one part to import (--face N, --jacket N, ...)");
    const std::string skin = parser.path_argument(parser.positional(0));

    const Result<QImage> source = load_picture(skin);
    if (!source)
        return parser.failure(
            Status::failure(FileAction::Read, parser.positional(0), source.status().reason()));
    Catalogue catalogue{std::filesystem::path()};
    if (auto exit = parser.take_catalogue(catalogue)) return *exit;

    const ImportResult result = import_selected_parts(catalogue, source.value(), rows);
    switch (result.outcome) {
        case ImportResult::Outcome::Done:
            return kExitSuccess;
        case ImportResult::Outcome::Refused:
            return parser.failure(std::string(import_row_caption(result.refused_category)) + ": " +
                                  result.refusal.message() + " Nothing has been imported.");
        case ImportResult::Outcome::WriteFailed:
            break;
    }
    std::string message = result.message;
    for (char& ch : message)
        if (ch == '\n') ch = ' ';
    return parser.failure(message);
}

}  // namespace cvx::cli
