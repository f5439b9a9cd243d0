#include "cli/subcommand_help.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace cvx::cli {
namespace {

// Each subcommand finds its own entry, and no two entries share a text: a row
// copied without its text changed would give one subcommand another's help.
TEST(SubcommandHelp, EverySubcommandHasItsOwnEntry) {
    std::set<std::string> synopses_and_descriptions;
    for (const char* name : {"compose", "batch", "random", "import", "stats", "check"}) {
        SCOPED_TRACE(name);
        const SubcommandHelp& help = subcommand_help(name);
        EXPECT_STREQ(help.name, name);
        const std::string description = help.description;
        ASSERT_FALSE(description.empty());
        EXPECT_EQ(description.back(), '.') << "a description is whole sentences";
        EXPECT_TRUE(synopses_and_descriptions.insert(description).second);
    }
    EXPECT_STRNE(subcommand_help("stats").synopsis, subcommand_help("batch").synopsis);
}

}  // namespace
}  // namespace cvx::cli
