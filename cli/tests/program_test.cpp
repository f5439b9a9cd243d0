// The program as a whole: help on every subcommand, the version, usage errors, and
// no display needed.

#include <gtest/gtest.h>

#include "cli_runner.h"

namespace cvx::test {
namespace {

const char* const kSubcommands[] = {"compose", "batch", "random", "import", "stats", "check"};

TEST(Program, EverySubcommandHasHelp) {
    for (const char* subcommand : kSubcommands) {
        for (const char* flag : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(subcommand) + " " + flag);
            // With the arguments it requires missing: help comes first.
            const CliResult run = run_cli({subcommand, flag});
            EXPECT_EQ(run.exit_code, 0);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out.rfind(std::string("Usage: corvatex-cli ") + subcommand + " ", 0), 0u)
                << run.out;
            EXPECT_NE(run.out.find("-C, --catalogue <DIR>"), std::string::npos) << run.out;
            EXPECT_EQ(run.out.find("--help-all"), std::string::npos) << "no Qt options";
        }
    }
    const CliResult top = run_cli({"--help"});
    EXPECT_EQ(top.exit_code, 0);
    for (const char* subcommand : kSubcommands)
        EXPECT_NE(top.out.find(std::string("  ") + subcommand + " "), std::string::npos) << subcommand;
}

TEST(Program, Version) {
    const CliResult run = run_cli({"--version"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, std::string("corvatex-cli ") + CVX_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

TEST(Program, UsageErrorsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"paint"},
        {"--verbose"},
        {"stats", "--verbose"},
        {"stats", "extra"},
        {"check", "-C"},
        {"compose", "--face"},
    };
    for (const auto& arguments : cases) {
        const CliResult run = run_cli(arguments);
        EXPECT_EQ(run.exit_code, 2) << (arguments.empty() ? "" : arguments[0]);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("corvatex-cli", 0), 0u) << run.err;
    }
}

TEST(Program, ArgumentsAreBytes) {
    TempDir dir;
    copy_starter_catalogue(dir / "Caf\xe9 catalogue");
    const CliResult run =
        run_cli({"compose", "-C", "Caf\xe9 catalogue", "-o", "sk\xefn \xff.bmp"}, {dir.path()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "sk\xefn \xff.bmp"));
    const CliResult refused =
        run_cli({"compose", "-C", "Caf\xe9 catalogue", "--face", "\xe9t\xe9", "-o", "x.bmp"}, {dir.path()});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("--face \"\xe9t\xe9\""), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace cvx::test
