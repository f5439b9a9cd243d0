// The program as a whole: help on every subcommand, the version, usage errors, and
// no display needed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli_runner.h"
#include "version/version.h"

namespace cvx::test {
namespace {

// Drives both the help of each subcommand and the check of the top-level list; a new subcommand is
// covered by these once it is added here.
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
    // The blanks around the name tie the match to an entry of the list, so that the word inside a
    // longer one does not count.
    for (const char* subcommand : kSubcommands)
        EXPECT_NE(top.out.find(std::string("  ") + subcommand + " "), std::string::npos) << subcommand;
}

TEST(Program, Version) {
    const CliResult run = run_cli({"--version"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, std::string("corvatex-cli ") + cvx::kVersion + "\n");
    EXPECT_EQ(run.err, "");
}

// Covers no arguments at all, an unknown subcommand, unknown options, an argument too many and
// options without their value. Standard output must stay empty, so that a script reading it never
// takes an error for a result.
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
        // The first case has no arguments, so arguments[0] may be read only after the test for
        // empty.
        EXPECT_EQ(run.exit_code, 2) << (arguments.empty() ? "" : arguments[0]);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("corvatex-cli", 0), 0u) << run.err;
    }
}

// Usage errors that name exactly what is wrong, with the option as it was typed.
TEST(Program, UsageErrorsSayWhatWasTyped) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;  // the first line of standard error
    };
    // -o and --output count as one option, and the message names both spellings. For "--bogus=1"
    // the name is quoted without its value.
    const Case cases[] = {
        {{"--version", "extra"}, "corvatex-cli: \"--version\" takes no further arguments"},
        {{"compose", "--face", "pale", "--face", "normal", "-o", "x.bmp"},
         "corvatex-cli: compose: --face is given more than once"},
        {{"compose", "-o", "a.bmp", "--output", "b.bmp"},
         "corvatex-cli: compose: -o/--output is given more than once"},
        {{"compose", "--bogus"}, "corvatex-cli: compose: unknown option \"--bogus\""},
        {{"stats", "--bogus=1"}, "corvatex-cli: stats: unknown option \"--bogus\""},
        {{"stats", "-Z"}, "corvatex-cli: stats: unknown option \"-Z\""},
        {{"-C", "."}, "corvatex-cli: name a subcommand"},
    };
    for (const Case& c : cases) {
        // Reads two arguments, so each case needs at least two.
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        const CliResult run = run_cli(c.arguments);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.out, "");
        // Only the first line is compared, which leaves the program free to add a hint below it.
        // at(0) throws when nothing was printed, and that fails the test.
        EXPECT_EQ(lines_of(run.err).at(0), c.error) << run.err;
    }
}

// The catalogue option before the subcommand, as "git -C" and "make -C" take it.
TEST(Program, TheCatalogueOptionMayComeBeforeTheSubcommand) {
    TempDir dir;
    copy_starter_catalogue(dir / "cat");
    // The usual order serves as the reference: the four other spellings must print exactly the
    // same statistics.
    const CliResult after = run_cli({"stats", "-C", "cat"}, {dir.path()});
    ASSERT_EQ(after.exit_code, 0) << after.err;
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"-C", "cat", "stats"},
                                               {"--catalogue", "cat", "stats"},
                                               {"--catalogue=cat", "stats"},
                                               {"-Ccat", "stats"}}) {
        SCOPED_TRACE(arguments[0]);
        const CliResult before = run_cli(arguments, {dir.path()});
        EXPECT_EQ(before.exit_code, 0) << before.err;
        EXPECT_EQ(before.out, after.out);
    }
}

// Text from outside is quoted in a message with its control characters written out
// and cut after a few hundred bytes, whatever its length.
TEST(Program, MessagesQuoteWhatTheUserGaveReadablyAndShort) {
    TempDir dir;
    copy_starter_catalogue(dir / "cat");
    // The line feed and the byte 01 must appear as the written escapes \n and \x01. The message
    // therefore stays on one line, which the line count below checks.
    const CliResult broken =
        run_cli({"compose", "-C", "cat", "--face", "a\nb\x01", "-o", "x.bmp"}, {dir.path()});
    EXPECT_EQ(broken.exit_code, 1);
    EXPECT_NE(broken.err.find("--face \"a\\nb\\x01\": no such entry"), std::string::npos) << broken.err;
    EXPECT_EQ(lines_of(broken.err).size(), 1u) << broken.err;

    // The long text becomes an unknown column name in the recipe's header.
    const std::string huge(100000, 'x');
    write_file(dir / "r.csv", "output," + huge + "\nskin.bmp,1\n");
    const CliResult batch = run_cli({"batch", "r.csv", "--out-dir", "out", "-C", "cat"}, {dir.path()});
    EXPECT_EQ(batch.exit_code, 1);
    EXPECT_LT(batch.err.size(), 1000u) << "the cell is cut";
    // Looks for 300 letters followed by an ellipsis (E2 80 A6 in UTF-8) and the closing quote.
    // More letters before the ellipsis would match too; the size limit above is what bounds them.
    EXPECT_NE(batch.err.find(std::string(300, 'x') + "\xE2\x80\xA6\""), std::string::npos) << batch.err;
}

// "-o -" writes the skin to standard output only when that is no terminal.
TEST(Program, NoSkinIsWrittenToATerminal) {
    TempDir dir;
    copy_starter_catalogue(dir / "cat");
    // This side of a pseudo-terminal stays with the test and shows what the program writes to the
    // other side. grantpt and unlockpt have to come before the other side is opened. O_NOCTTY
    // keeps it from becoming the controlling terminal.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const std::string side = ::ptsname(terminal);
    const std::string catalogue = (dir / "cat").string();
    // The child is started by hand because its standard output has to be the terminal, whereas
    // run_cli collects the output itself.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int out = ::open(side.c_str(), O_RDWR | O_NOCTTY);
        const int null = ::open("/dev/null", O_WRONLY);
        // 126 and 127 mark a failed set-up and a failed exec, so neither can pass for the expected
        // 2. _exit leaves the child without running the exit handlers or flushing the buffers
        // copied from the test program.
        if (out < 0 || null < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(null, STDERR_FILENO) < 0)
            ::_exit(126);
        ::unsetenv("DISPLAY");
        ::execl(CVX_CLI_PROGRAM, CVX_CLI_PROGRAM, "compose", "-C", catalogue.c_str(), "-o", "-", nullptr);
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    ::fcntl(terminal, F_SETFL, O_NONBLOCK);
    char bytes[4096];
    // The terminal was set to non-blocking, so the read returns at once when nothing waits there.
    // Both 0 and -1 mean that no byte came.
    EXPECT_LE(::read(terminal, bytes, sizeof bytes), 0) << "something reached the terminal";
    ::close(terminal);

    // The same command with its output collected by run_cli must succeed, which shows that the
    // terminal was the reason for the refusal. "BM" opens a BMP file.
    const CliResult piped = run_cli({"compose", "-C", "cat", "-o", "-"}, {dir.path()});
    EXPECT_EQ(piped.exit_code, 0) << piped.err;
    EXPECT_EQ(piped.out.substr(0, 2), "BM");
}

// E9 before a blank and the byte FF are not valid UTF-8, so a conversion on the way would change
// the names. The file must exist under exactly the bytes given.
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
    // The message repeats the name's bytes as they came: only control characters are written out
    // as escapes, not bytes outside ASCII.
    EXPECT_NE(refused.err.find("--face \"\xe9t\xe9\""), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace cvx::test
