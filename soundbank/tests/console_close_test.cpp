// The line that closes a console the tool has to itself (a double-click on
// Windows), composed the same on every system: what a good run did, what stopped
// one that failed; and "/?" as the help where the system's custom asks for it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "soundbank/bank_check.h"
#include "soundbank/command_line.h"
#include "soundbank/console_close.h"
#include "soundbank/failure.h"

namespace cvx {
namespace {

// Checks the texts around a run without needing a console: closing_line() is fed outcomes built by
// hand, run_tool_to_end() is given small steps that fail or return, and handle_command_line() gets
// string streams and a flag in place of the real system. An outcome holds the text of the work
// done and, if the run was stopped, the failure. A failure decides the line whatever the first
// text says, and an outcome with neither gives an empty line.
struct LineCase {
    const char* what;
    std::string tool;
    RunOutcome outcome;
    std::string line;
};

// The counts choose the wording: 1 gives "1 WAV file", while 0 and 12 give "WAV files". In
// check_done_text the first number is the count of findings: at 0 the text gives samples and
// bytes, at 1 it points to the lines above and leaves the counts out.
TEST(ConsoleClosingLine, SaysWhatWasDoneOrWhatFailed) {
    const std::vector<LineCase> cases = {
        {"dump",
         "bankdump",
         {dump_done_text(12, "C:\\Games\\Sound"), std::nullopt},
         "bankdump: 12 WAV files and sfx.INF written in C:\\Games\\Sound"},
        {"dump of one",
         "bankdump",
         {dump_done_text(1, "D:\\"), std::nullopt},
         "bankdump: 1 WAV file and sfx.INF written in D:\\"},
        {"dump of an empty bank",
         "bankdump",
         {dump_done_text(0, "C:\\x"), std::nullopt},
         "bankdump: 0 WAV files and sfx.INF written in C:\\x"},
        {"build",
         "bankbuild",
         {build_done_text(3, 150, "C:\\Games\\Sound"), std::nullopt},
         "bankbuild: sfx.SDT and sfx.RAW built in C:\\Games\\Sound: 3 samples, 150 bytes of sample data"},
        {"build of one byte",
         "bankbuild",
         {build_done_text(1, 1, "C:\\x"), std::nullopt},
         "bankbuild: sfx.SDT and sfx.RAW built in C:\\x: 1 sample, 1 byte of sample data"},
        // A folder's name is outside text: one readable line whatever it holds.
        {"folder with a line break",
         "bankdump",
         {dump_done_text(2, "C:\\a\nb"), std::nullopt},
         "bankdump: 2 WAV files and sfx.INF written in C:\\a\\nb"},
        {"check that builds",
         "bankbuild",
         {check_done_text({0, 2, 10}), std::nullopt},
         "bankbuild: the bank would build: 2 samples, 10 bytes of sample data; nothing written"},
        {"check with findings",
         "bankbuild",
         {check_done_text({1, 2, 10}), std::nullopt},
         "bankbuild: the bank would not build as it is: see the lines above; nothing written"},
        {"failure",
         "bankdump",
         {"", "sfx.SDT: cannot open: File not found"},
         "bankdump failed: sfx.SDT: cannot open: File not found"},
        // What a run did before it failed is not what it did.
        {"failure after work",
         "bankbuild",
         {"something", "a.wav: cannot open: File not found"},
         "bankbuild failed: a.wav: cannot open: File not found"},
        {"help", "bankdump", {"", std::nullopt}, ""},
    };
    for (const LineCase& c : cases) EXPECT_EQ(closing_line(c.tool, c.outcome), c.line) << c.what;
}

// What stops a run is its note, or the report's text when it has none.
TEST(ConsoleClosingLine, TheFailureIsTheNoteOfWhatStoppedTheRun) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The return type is spelled out because the body has no return statement: it would be deduced
    // as void, and the step is meant to yield an int.
    const ToolEnd noted = run_tool_to_end("bankdump", []() -> int {
        fail_io(kErrorFileNotFound, std::source_location::current(), "sfx.RAW: cannot open: File not found");
    });
    const ToolEnd bare = run_tool_to_end(
        "bankdump", []() -> int { fail_io(kErrorDiskFull, std::source_location::current()); });
    // A step can return 1 without failing. Its exit code is then the same as after a failure, and
    // the empty `failure` is what tells the two apart.
    const ToolEnd good = run_tool_to_end("bankbuild", [] { return 1; });
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(noted.exit_code, 1);
    EXPECT_EQ(noted.failure, "sfx.RAW: cannot open: File not found");
    EXPECT_EQ(bare.exit_code, 1);
    // With no note the text is the error table's, without the full stop that the printed report
    // puts after it.
    EXPECT_EQ(bare.failure, "Disk full");
    EXPECT_EQ(good.exit_code, 1);
    EXPECT_EQ(good.failure, std::nullopt);
}

constexpr ToolUsage kUsage = {"bankbuild", "Builds.\n", "--check", "  --check    checks\n"};

// Puts the tool's name in front as argv[0] and overwrites `out` and `err` on each call. Unlike in
// main, no null pointer closes the list, so the count alone marks its end.
CommandLine run(const std::vector<const char*>& arguments, bool windows, std::string& out, std::string& err) {
    std::vector<const char*> argv = {"bankbuild"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::ostringstream out_stream, err_stream;
    const CommandLine command = handle_command_line(static_cast<int>(argv.size()), argv.data(), kUsage,
                                                    out_stream, err_stream, windows);
    out = out_stream.str();
    err = err_stream.str();
    return command;
}

// On Windows "/?" is "--help", and the help names both and says what a
// double-click does; elsewhere "/?" is an argument like any other.
TEST(ConsoleCommandLine, SlashQuestionMarkIsTheHelpWhereThatIsTheCustom) {
    std::string out, err;
    const CommandLine windows = run({"/?"}, true, out, err);
    EXPECT_EQ(windows.exit_code, 0);
    EXPECT_EQ(err, "");
    // Copied because the next run() overwrites `out`; --help must then give the same text to the
    // byte.
    const std::string windows_help = out;
    EXPECT_EQ(windows_help.rfind("Usage: bankbuild [--check | --help | /? | --version]\n", 0), 0u) << out;
    // The descriptions start in one column: "--help, /?" is 10 characters and one space,
    // "--version" 9 and two. Without "/?" the gap after --help grows to five, 6 + 5.
    EXPECT_NE(windows_help.find("\n  --help, /? print this help and exit\n  --version  print"),
              std::string::npos)
        << out;
    EXPECT_NE(windows_help.find("\nPrints nothing on standard output when all goes well.\n"
                                "Started by a double-click (alone in a console of its own), it ends with a\n"
                                "line that says what it did or what failed, and waits for a key.\n\n"
                                "Exit codes:"),
              std::string::npos)
        << out;
    run({"--help"}, true, out, err);
    EXPECT_EQ(out, windows_help);

    run({"--help"}, false, out, err);
    EXPECT_EQ(out.rfind("Usage: bankbuild [--check | --help | --version]\n", 0), 0u) << out;
    EXPECT_NE(out.find("\n  --help     print this help and exit\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("/?"), std::string::npos) << out;
    // A single blank line before the exit codes shows that the double-click paragraph is gone as a
    // whole and has left no gap.
    EXPECT_NE(out.find("when all goes well.\n\nExit codes:"), std::string::npos) << out;

    const CommandLine elsewhere = run({"/?"}, false, out, err);
    EXPECT_EQ(elsewhere.exit_code, kExitUsage);
    EXPECT_EQ(out, "");
    EXPECT_EQ(elsewhere.usage_error,
              "unexpected argument \"/?\": the tool takes no file names, it works in the current folder");
    // usage_error holds the bare message; the tool's name and the hint are put around it on the
    // error stream.
    EXPECT_EQ(err, "bankbuild: " + elsewhere.usage_error + "\nTry 'bankbuild --help'.\n");

    // On Windows "/?" has to stand alone, as --help does.
    const CommandLine more = run({"/?", "x"}, true, out, err);
    EXPECT_EQ(more.exit_code, kExitUsage);
    EXPECT_EQ(more.usage_error, "\"/?\" takes no further arguments");
}

}  // namespace
}  // namespace cvx
