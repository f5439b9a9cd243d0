#pragma once
// The recipe file of batch (and the recipe.csv that random writes): CSV with a
// header row naming its columns among output, base, face, face_accessory, jacket,
// jacket_accessory, pants, pocket, shoes and hands (any order, any letter case);
// output is required. Each further row is one skin, with the rules of compose: an
// empty cell is the option not given. `base` names a skin file, found from the
// folder that holds the recipe file unless it is absolute; `output` is a plain file
// name, made in the output folder.

#include <array>
#include <string>
#include <vector>

#include "csv_reader.h"
#include "skin_recipe.h"
#include "status/result.h"
#include "status/status.h"

namespace cvx::cli {

// Where each column is in the rows: the record index, or -1 when absent.
struct RecipeColumns {
    int output = -1;
    int base = -1;
    std::array<int, kCategoryCount> parts{-1, -1, -1, -1, -1, -1, -1, -1};  // by PartCategory
    std::size_t count = 0;
};

// The columns the header row names, or a failure, naming no file, that says why
// the header cannot be used.
Result<RecipeColumns> read_recipe_header(const CsvRecord& header);

struct RecipeRow {
    std::string output;  // as written in the row
    SkinRecipe recipe;   // `base` as written in the row
};

// One row of the recipe. Checks its shape, its output name (not empty, no folder
// part, no control character) and the rule that an accessory needs its base part
// when there is a base; a failure names no file and says why the row cannot be made.
Result<RecipeRow> read_recipe_row(const CsvRecord& record, const RecipeColumns& columns);

// Whether `output` can name a file in the output folder: a failure, naming no
// file, says why not.
Status check_output_name(const std::string& output);

// The header row and one row of a recipe that gives all eight parts and no base,
// as random writes them.
std::string recipe_header_without_base();
std::string recipe_row_without_base(const std::string& output,
                                    const std::array<std::string, kCategoryCount>& parts);

}  // namespace cvx::cli
