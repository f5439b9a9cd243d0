/*
 * Reads the recipe table and writes it. The header row is turned into column positions first, and
 * each later row is read through those positions, so read_recipe_row needs the result of
 * read_recipe_header. Reading and writing both walk kPartOptions for the part columns, so a change
 * to that table changes what is accepted and what is written together.
 */
#include "recipe_table.h"

#include "catalogue/ascii_case.h"
#include "files/message_text.h"

namespace cvx::cli {

namespace {

std::string column_list() {
    std::string list = "output, base";
    for (const PartOption& option : kPartOptions) list += std::string(", ") + option.column;
    return list;
}

}  // namespace

Result<RecipeColumns> read_recipe_header(const CsvRecord& header) {
    RecipeColumns columns;
    columns.count = header.fields.size();
    // A header of "Face,OUTPUT" gives the face part position 0 and output position 1, and leaves
    // base at -1.
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        // Only the header cell is lowered, so the column names in kPartOptions must be lower case
        // themselves to match.
        const std::string name = ascii_lowered(header.fields[i]);
        int* slot = nullptr;
        if (name == "output") slot = &columns.output;
        if (name == "base") slot = &columns.base;
        for (const PartOption& option : kPartOptions)
            if (name == option.column) slot = &columns.parts[static_cast<int>(option.category)];
        if (!slot)
            return Status::failure("unknown column " + files::quoted_text(header.fields[i]) +
                                   " in the header row (the columns are " + column_list() + ")");
        // Slots start at -1 and 0 is a real position, so any value from 0 up means an earlier cell
        // has claimed this column.
        if (*slot >= 0)
            return Status::failure("the column " + files::quoted_text(header.fields[i]) +
                                   " is named twice in the header row");
        *slot = static_cast<int>(i);
    }
    if (columns.output < 0) return Status::failure("the header row has no \"output\" column");
    return columns;
}

Status check_output_name(const std::string& output) {
    if (output.empty()) return Status::failure("the output cell is empty");
    if (output == "." || output == "..")
        return Status::failure("the output " + files::quoted_text(output) + " names a folder");
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be
    // negative there and count as control characters.
    for (char ch : output)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
            return Status::failure("the output " + files::quoted_text(output) +
                                   " has a control character (such as a tab or a line break), which no "
                                   "skin's file name should hold");
    if (output.find_first_of("/\\") != std::string::npos)
        return Status::failure("the output " + files::quoted_text(output) +
                               " has a folder part; outputs are plain file names, made in the output folder");
    return Status::success();
}

Result<RecipeRow> read_recipe_row(const CsvRecord& record, const RecipeColumns& columns) {
    // Every stored position is below columns.count, so equal sizes make all the lookups below stay
    // inside the record.
    if (record.fields.size() != columns.count)
        return Status::failure("the row has " + std::to_string(record.fields.size()) + " cells, the header " +
                               std::to_string(columns.count));
    RecipeRow row;
    row.output = record.fields[static_cast<std::size_t>(columns.output)];
    if (columns.base >= 0) row.recipe.base = record.fields[static_cast<std::size_t>(columns.base)];
    row.recipe.base_shown = row.recipe.base;
    for (PartCategory c : kAllCategories) {
        const int column = columns.parts[category_index(c)];
        // An empty cell leaves the part unset rather than set to an empty text, because the later
        // checks ask whether a part was given.
        if (column >= 0 && !record.fields[static_cast<std::size_t>(column)].empty())
            row.recipe.parts[category_index(c)] = record.fields[static_cast<std::size_t>(column)];
    }
    if (Status named = check_output_name(row.output); !named) return named;
    if (Status usage = check_recipe_usage(row.recipe, Spelling::Column); !usage) return usage;
    return row;
}

std::string recipe_header_without_base() {
    std::vector<std::string> fields{"output"};
    for (const PartOption& option : kPartOptions) fields.push_back(option.column);
    return csv_record(fields);
}

std::string recipe_row_without_base(const std::string& output,
                                    const std::array<std::string, kCategoryCount>& parts) {
    // The cells follow the order of kPartOptions, as the header does, while `parts` is indexed by
    // category; the two orders need not agree.
    std::vector<std::string> fields{output};
    for (const PartOption& option : kPartOptions) fields.push_back(parts[static_cast<int>(option.category)]);
    return csv_record(fields);
}

}  // namespace cvx::cli
