#pragma once
// The help texts of corvatex-cli's subcommands, in one table: for each, the
// synopsis behind "Usage: corvatex-cli <name> " and the description that its
// --help prints above the options (wrapped to 79 columns by SubcommandParser; a
// "\n" starts a new paragraph line). The options' own descriptions stay beside
// the options in each subcommand.

#include <string_view>

namespace cvx::cli {

struct SubcommandHelp {
    const char* name;         // "batch"
    const char* synopsis;     // "RECIPE --out-dir DIR [--overwrite]"
    const char* description;  // what the subcommand does
};

// The entry of the subcommand `name`; `name` is one of the table's names
// (compose, batch, random, import, stats, check).
const SubcommandHelp& subcommand_help(std::string_view name);

}  // namespace cvx::cli
