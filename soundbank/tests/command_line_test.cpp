// bankdump and bankbuild run for real with arguments: --help and --version answer
// and end, any other argument is a usage error, and in every case nothing in the
// working folder is read or written.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "test_support/tool_harness.h"
#include "version/version.h"

namespace cvx::test {
namespace {

// Starts the two built programs through the shell in a temporary folder and checks exit code,
// standard output and standard error against the answer each argument list must get. The suite
// pairs each program with each case, so both tools are held to one table; run() captures the
// result as an Outcome and expect_answer() judges it. One test fills the folder with a complete
// bank and compares snapshots from before and after, the other starts with an empty folder and
// expects it to stay empty.
struct Program {
    std::string name;
    std::string exe;
    std::vector<std::string> files_named_in_help;  // what it reads and writes
    std::string usage;                             // the help's first line
};

// The order matters: CheckIsBankbuildsOnly takes bankdump as kPrograms[0] and bankbuild as
// kPrograms[1]. The third member lists plain substrings the help must contain, which is why it can
// hold "--check" beside file names.
const Program kPrograms[] = {
    {"bankdump",
     BANKDUMP_EXE,
     {"sfx.SDT", "sfx.RAW", "sfx.INF", "sfx00000.wav"},
     "Usage: bankdump [--help | --version]\n"},
    {"bankbuild",
     BANKBUILD_EXE,
     {"sfx.INF", "sfx.SDT", "sfx.RAW", "--check", "converted to 16-bit mono", "UTF-16"},
     "Usage: bankbuild [--check | --help | --version]\n"},
};

enum class Answer { Help, Version, UsageError };

struct Case {
    const char* what;
    std::vector<std::string> arguments;
    Answer answer;
};

// A bare --check is left out because the tools differ on it, so it has a test of its own below. A
// UsageError case needs at least one argument, since expect_answer() looks for the first one in
// the message.
const Case kCases[] = {
    {"help", {"--help"}, Answer::Help},
    {"version", {"--version"}, Answer::Version},
    {"mistyped option", {"--verison"}, Answer::UsageError},
    {"short option", {"-h"}, Answer::UsageError},
    {"help in another spelling", {"-help"}, Answer::UsageError},
    {"file name", {"sfx.SDT"}, Answer::UsageError},
    {"empty argument", {""}, Answer::UsageError},
    {"end of options", {"--"}, Answer::UsageError},
    {"help with more", {"--help", "sfx.INF"}, Answer::UsageError},
    {"version with help", {"--version", "--help"}, Answer::UsageError},
    {"help after a file name", {"sfx.INF", "--help"}, Answer::UsageError},
    {"check with more", {"--check", "sfx.INF"}, Answer::UsageError},
    {"check after a file name", {"sfx.INF", "--check"}, Answer::UsageError},
    {"check in another spelling", {"-check"}, Answer::UsageError},
};

// Short names in the test list instead of the parameters' bytes.
void PrintTo(const Program& program, std::ostream* os) { *os << program.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// Inside single quotes the shell takes everything literally except the quote itself, which is
// written as close, escaped quote, reopen: it's becomes 'it'\''s'. An empty text becomes '', which
// keeps the table's empty argument alive as an argument.
std::string shell_quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct Outcome {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs the program in `folder`; its standard output and error land outside it.
Outcome run(const Program& program, const std::vector<std::string>& arguments, const fs::path& folder) {
    // A folder of its own for the captured output: inside `folder` the two files would show up in
    // the snapshot and in the listing that must stay empty.
    TempDir capture;
    std::string command = "cd " + shell_quoted(folder.string()) + " && " + shell_quoted(program.exe);
    for (const std::string& argument : arguments) command += " " + shell_quoted(argument);
    // Standard input is empty, so a tool that waited for a key would meet the end of input and not
    // hang the test.
    command += " >" + shell_quoted((capture / "out").string()) + " 2>" +
               shell_quoted((capture / "err").string()) + " </dev/null";
    const int status = std::system(command.c_str());
    Outcome outcome;
    // system() hands back a wait status, not the exit code: on Linux exit code 2 arrives as 512,
    // and WEXITSTATUS gives the 2. If no shell could be started or it did not exit normally, -1
    // stays and fails the comparison.
    if (status != -1 && WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
    outcome.out = read_file(capture / "out");
    outcome.err = read_file(capture / "err");
    return outcome;
}

// Maps names to whole contents, so comparing two snapshots shows a file added, removed or altered.
// A file rewritten with the same bytes compares equal.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : list_names(folder)) files[name] = read_file(folder / name);
    return files;
}

// Everything either tool would read: a bank, its listing and the WAV file named.
void write_bank_and_listing(const fs::path& folder) {
    const std::string sample = sample_bytes(64, 7);
    // The inputs agree with each other: 64 bytes at 22050 Hz in the record and the WAV file, 0 and
    // -1 in the record and the listing. The --check test relies on this to get exit code 0.
    write_file(folder / "sfx.SDT", sdt_bytes({{0, 64, 22050, 0, -1}}));
    write_file(folder / "sfx.RAW", sample);
    write_file(folder / "sfx.INF", listing_header() + "sfx00000.wav\t0\t-1\r\n");
    write_file(folder / "sfx00000.wav", wav_file(sample, 22050));
}

void expect_answer(const Program& program, const Case& c, const Outcome& outcome) {
    switch (c.answer) {
        case Answer::Help:
            EXPECT_EQ(outcome.exit_code, 0);
            // rfind with start position 0 can match at index 0 alone, so a result of 0 means the
            // text begins with the usage line.
            EXPECT_EQ(outcome.out.rfind(program.usage, 0), 0u) << outcome.out;
            for (const std::string& file : program.files_named_in_help)
                EXPECT_NE(outcome.out.find(file), std::string::npos) << file << " in\n" << outcome.out;
            EXPECT_NE(outcome.out.find("current folder"), std::string::npos) << outcome.out;
            EXPECT_EQ(outcome.err, "");
            break;
        case Answer::Version:
            EXPECT_EQ(outcome.exit_code, 0);
            EXPECT_EQ(outcome.out, program.name + " " + kVersion + "\n");
            EXPECT_EQ(outcome.err, "");
            break;
        case Answer::UsageError:
            EXPECT_EQ(outcome.exit_code, 2);
            EXPECT_EQ(outcome.out, "");
            EXPECT_EQ(outcome.err.rfind(program.name + ": ", 0), 0u) << outcome.err;
            // The first argument is the one named, even when a later one is the surplus: for
            // --help sfx.INF the message quotes "--help".
            EXPECT_NE(outcome.err.find("\"" + c.arguments.front() + "\""), std::string::npos) << outcome.err;
            EXPECT_NE(outcome.err.find(program.name + " --help"), std::string::npos) << outcome.err;
            break;
    }
}

class ConsoleToolArguments : public testing::TestWithParam<std::tuple<Program, Case>> {};

TEST_P(ConsoleToolArguments, AnswerWithoutTouchingTheBank) {
    const auto& [program, c] = GetParam();
    TempDir folder;
    write_bank_and_listing(folder.path());
    const auto before = snapshot(folder.path());

    const Outcome outcome = run(program, c.arguments, folder.path());
    expect_answer(program, c, outcome);
    EXPECT_EQ(snapshot(folder.path()), before) << "the folder changed";
}

// In an empty folder a run would fail on its first input with a report and exit
// code 1: the arguments are dealt with before any file is opened.
TEST_P(ConsoleToolArguments, AnswerBeforeOpeningAnyFile) {
    const auto& [program, c] = GetParam();
    TempDir folder;
    const Outcome outcome = run(program, c.arguments, folder.path());
    expect_answer(program, c, outcome);
    EXPECT_TRUE(list_names(folder.path()).empty()) << "a file was created";
}

// bankdump has no --check: the option is a usage error there, with nothing read
// or written.
TEST(ConsoleToolOwnOption, CheckIsBankbuildsOnly) {
    TempDir folder;
    write_bank_and_listing(folder.path());
    const auto before = snapshot(folder.path());
    const Outcome dump = run(kPrograms[0], {"--check"}, folder.path());
    EXPECT_EQ(dump.exit_code, 2);
    EXPECT_EQ(dump.out, "");
    EXPECT_EQ(dump.err, "bankdump: unknown option \"--check\"\nTry 'bankdump --help'.\n");
    const Outcome build = run(kPrograms[1], {"--check"}, folder.path());
    EXPECT_EQ(build.exit_code, 0) << build.out;
    EXPECT_EQ(build.out, "1 sample, 64 bytes of sample data\n");
    EXPECT_EQ(build.err, "");
    EXPECT_EQ(snapshot(folder.path()), before) << "the folder changed";
}

INSTANTIATE_TEST_SUITE_P(Table, ConsoleToolArguments,
                         testing::Combine(testing::ValuesIn(kPrograms), testing::ValuesIn(kCases)),
                         [](const testing::TestParamInfo<ConsoleToolArguments::ParamType>& info) {
                             // bankdump with "mistyped option" becomes bankdump_mistyped_option.
                             // GoogleTest needs unique names of letters, digits and underscores,
                             // so two cases whose labels differ in punctuation alone would clash.
                             std::string name =
                                 std::get<0>(info.param).name + "_" + std::get<1>(info.param).what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace cvx::test
