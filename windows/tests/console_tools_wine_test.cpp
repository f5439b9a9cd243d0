// The Windows builds of bankdump.exe and bankbuild.exe under Wine: a round
// trip, an empty bank and a failure report of each, in a temporary folder
// that the programs reach through Wine's drive Z:.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "test_support/tool_harness.h"
#include "version/version.h"
#include "wine_runner.h"

namespace cvx::test {
namespace {

RunResult run_under_wine(const std::string& program, const TempDir& dir) {
    const cvx::test::wine::Result result =
        cvx::test::wine::run({cvx::test::wine::windows_program(program)}, dir.path(), 60);
    return {result.exit_code, result.out};
}

std::string entry(const std::string& name, long long u1, long long u2) {
    return name + "\t" + std::to_string(u1) + "\t" + std::to_string(u2) + "\r\n";
}

TEST(ConsoleToolsUnderWine, RoundTripOfAPackedBankIsByteIdentical) {
    TempDir dir;
    const std::string raw = sample_bytes(3000, 21);
    const std::vector<Record> records = {{0, 1000, 22050, 0, -1},
                                         {1000, 0, 8000, 5, 6},
                                         {1000, 1500, 44100, -2147483647 - 1, 2147483647},
                                         {2500, 500, 11025, 7, 8}};
    const std::string sdt = sdt_bytes(records);
    write_file(dir / "sfx.SDT", sdt);
    write_file(dir / "sfx.RAW", raw);

    const RunResult dump = run_under_wine("bankdump.exe", dir);
    ASSERT_EQ(dump.exit_code, 0) << dump.out;
    EXPECT_EQ(dump.out, "");
    std::string listing = listing_header();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string name = "sfx0000" + std::to_string(i) + ".wav";
        EXPECT_EQ(read_file(dir / name), wav_header(records[i].size, records[i].rate) +
                                             raw.substr(records[i].offset, records[i].size))
            << name;
        listing += entry(name, records[i].unknown1, records[i].unknown2);
    }
    EXPECT_EQ(read_file(dir / "sfx.INF"), listing);

    write_file(dir / "sfx.SDT", "stale");
    write_file(dir / "sfx.RAW", "stale");
    const RunResult build = run_under_wine("bankbuild.exe", dir);
    ASSERT_EQ(build.exit_code, 0) << build.out;
    EXPECT_EQ(build.out, "");
    EXPECT_EQ(read_file(dir / "sfx.SDT"), sdt);
    EXPECT_EQ(read_file(dir / "sfx.RAW"), raw);
    // No temporary file of the safe rewrite is left behind.
    EXPECT_EQ(list_names(dir.path()),
              (std::set<std::string>{"sfx.SDT", "sfx.RAW", "sfx.INF", "sfx00000.wav", "sfx00001.wav",
                                     "sfx00002.wav", "sfx00003.wav"}));
}

TEST(ConsoleToolsUnderWine, EmptyBankBothWays) {
    TempDir dir;
    write_file(dir / "sfx.SDT", "");
    write_file(dir / "sfx.RAW", "");
    const RunResult dump = run_under_wine("bankdump.exe", dir);
    EXPECT_EQ(dump.exit_code, 0) << dump.out;
    EXPECT_EQ(dump.out, "");
    EXPECT_EQ(read_file(dir / "sfx.INF"), listing_header());

    write_file(dir / "sfx.SDT", sdt_bytes({{0, 3, 8000, 1, 2}}));
    write_file(dir / "sfx.RAW", "old");
    const RunResult build = run_under_wine("bankbuild.exe", dir);
    EXPECT_EQ(build.exit_code, 0) << build.out;
    EXPECT_EQ(build.out, "");
    EXPECT_EQ(read_file(dir / "sfx.SDT"), "");
    EXPECT_EQ(read_file(dir / "sfx.RAW"), "");
    EXPECT_EQ(list_names(dir.path()), (std::set<std::string>{"sfx.SDT", "sfx.RAW", "sfx.INF"}));
}

// The report names the Windows executable and keeps its exact line ends: a
// lone LF inside, CR LF at the end.
TEST(ConsoleToolsUnderWine, MissingInputIsReported) {
    TempDir dump_dir;
    write_file(dump_dir / "sfx.RAW", "");
    const RunResult dump = run_under_wine("bankdump.exe", dump_dir);
    EXPECT_EQ(dump.exit_code, 1);
    EXPECT_NE(report_address(dump.out, "EInOutError", "bankdump.exe", "File not found"), "") << dump.out;

    TempDir build_dir;
    write_file(build_dir / "sfx.INF", listing_header() + entry("missing.wav", 1, 2));
    write_file(build_dir / "sfx.SDT", "old index");
    write_file(build_dir / "sfx.RAW", "old samples");
    const RunResult build = run_under_wine("bankbuild.exe", build_dir);
    EXPECT_EQ(build.exit_code, 1);
    EXPECT_NE(report_address(build.out, "EInOutError", "bankbuild.exe", "File not found"), "") << build.out;
    EXPECT_EQ(read_file(build_dir / "sfx.SDT"), "old index");
    EXPECT_EQ(read_file(build_dir / "sfx.RAW"), "old samples");
    EXPECT_EQ(list_names(build_dir.path()), (std::set<std::string>{"sfx.INF", "sfx.SDT", "sfx.RAW"}));
}

// The bank's two files are put in place together: when sfx.SDT, the second, is
// held open by another program without delete sharing, it cannot be replaced,
// sfx.RAW already in place gets its previous content back, and the run reports the
// failure. The previous bank is there byte for byte, and nothing else is left.
TEST(ConsoleToolsUnderWine, BankFileHeldByAnotherProgramKeepsThePreviousBank) {
    TempDir dir;
    write_file(dir / "sfx.SDT", "old index");
    write_file(dir / "sfx.RAW", "old samples");
    write_file(dir / "a.wav", wav_file(sample_bytes(100, 22), 8000));
    write_file(dir / "sfx.INF", listing_header() + entry("a.wav", 1, 2));
    const std::set<std::string> before = list_names(dir.path());

    RunResult build;
    {
        cvx::test::wine::Holder holder(dir.path(), "hold", "sfx.SDT");
        ASSERT_TRUE(holder.ready());
        build = run_under_wine("bankbuild.exe", dir);
    }
    EXPECT_EQ(build.exit_code, 1);
    const std::string head = "Exception EInOutError in module bankbuild.exe at ";
    ASSERT_EQ(build.out.rfind(head, 0), 0u) << build.out;
    ASSERT_GT(build.out.size(), head.size() + 13);
    const std::string text = build.out.substr(head.size() + 10, build.out.size() - head.size() - 13);
    EXPECT_NE(report_address(build.out, "EInOutError", "bankbuild.exe", text), "") << build.out;
    EXPECT_EQ(read_file(dir / "sfx.SDT"), "old index");
    EXPECT_EQ(read_file(dir / "sfx.RAW"), "old samples");
    EXPECT_EQ(list_names(dir.path()), before);

    // Once the other program has let go, the same run succeeds.
    const RunResult again = run_under_wine("bankbuild.exe", dir);
    EXPECT_EQ(again.exit_code, 0) << again.out;
    EXPECT_EQ(read_file(dir / "sfx.RAW"), sample_bytes(100, 22));
    EXPECT_EQ(list_names(dir.path()), before);
}

// A run removes the temporary files that a killed run left beside the bank.
TEST(ConsoleToolsUnderWine, StaleTemporaryFilesAreRemoved) {
    TempDir dir;
    write_file(dir / "sfx.INF", listing_header());
    for (const char* name : {".cvx-bank-0a1b2c3d", ".cvx-bank-zz99zz99"}) write_file(dir / name, "stale");
    write_file(dir / ".cvx-save-0a1b2c3d", "another program's");
    const RunResult build = run_under_wine("bankbuild.exe", dir);
    EXPECT_EQ(build.exit_code, 0) << build.out;
    EXPECT_EQ(list_names(dir.path()),
              (std::set<std::string>{"sfx.INF", "sfx.SDT", "sfx.RAW", ".cvx-save-0a1b2c3d"}));
}

// A WAV file of a recorder (a LIST chunk first, 24-bit stereo) is converted to
// 16-bit mono by the Windows build as by the native one; --check says so on
// standard output, and a file's size comes from the Windows call for a "data"
// chunk that runs to the end of the file.
TEST(ConsoleToolsUnderWine, ConvertsAndChecksWavFiles) {
    TempDir dir;
    write_file(dir / "stereo.wav",
               riff_wave(chunk("LIST", "INFOsoftware") + chunk("fmt ", fmt_body(1, 2, 48000, 24)) +
                         chunk("data", pcm24({384, 128, -384, -128, 0x7FFFFF, 0x7FFFFF}))));
    write_file(dir / "open.wav", riff_wave(chunk("fmt ", fmt_body(1, 1, 22050, 16))) + "data" +
                                     le32(0xFFFFFFFFu) + pcm16({7, -7}));
    write_file(dir / "sfx.INF",
               listing_header() + entry("stereo.wav", 1, 2) + "typo.wav 0 -1\r\n" + entry("open.wav", 3, 4));

    const RunResult check = [&] {
        const cvx::test::wine::Result result = cvx::test::wine::run(
            {cvx::test::wine::windows_program("bankbuild.exe"), "--check"}, dir.path(), 60);
        return RunResult{result.exit_code, result.out};
    }();
    EXPECT_EQ(check.exit_code, 1);  // the skipped line
    EXPECT_EQ(cvx::test::wine::lines(check.out),
              (std::vector<std::string>{"stereo.wav: 48000 Hz stereo 24-bit PCM, mixed down to 16-bit mono",
                                        "sfx.INF:10: skipped: no TAB after the file name",
                                        "2 samples, 10 bytes of sample data"}));
    EXPECT_EQ(list_names(dir.path()), (std::set<std::string>{"sfx.INF", "stereo.wav", "open.wav"}));

    const RunResult build = run_under_wine("bankbuild.exe", dir);
    ASSERT_EQ(build.exit_code, 0) << build.out;
    EXPECT_EQ(build.out, "");
    EXPECT_EQ(read_file(dir / "sfx.SDT"), sdt_bytes({{0, 6, 48000, 1, 2}, {6, 4, 22050, 3, 4}}));
    EXPECT_EQ(read_file(dir / "sfx.RAW"), pcm16({2, -2, 32767}) + pcm16({7, -7}));
}

// A listing saved as UTF-16 is refused and the previous bank stays; a bankdump
// that fails keeps the user's listing as it was.
TEST(ConsoleToolsUnderWine, SlipsCostNothing) {
    TempDir dir;
    write_file(dir / "a.wav", wav_file("abcd", 8000));
    std::string wide = "\xFF\xFE";
    for (char c : listing_header() + entry("a.wav", 0, -1)) wide += std::string{c, '\0'};
    write_file(dir / "sfx.INF", wide);
    write_file(dir / "sfx.SDT", "old index");
    write_file(dir / "sfx.RAW", "old samples");
    const RunResult build = run_under_wine("bankbuild.exe", dir);
    EXPECT_EQ(build.exit_code, 1);
    EXPECT_NE(report_address(build.out, "EInOutError", "bankbuild.exe", "I/O error 50"), "") << build.out;
    EXPECT_EQ(read_file(dir / "sfx.SDT"), "old index");
    EXPECT_EQ(read_file(dir / "sfx.RAW"), "old samples");

    TempDir dump_dir;
    write_file(dump_dir / "sfx.SDT", sdt_bytes({{0, 2, 8000, 0, 0}, {100, 2, 8000, 0, 0}}));
    write_file(dump_dir / "sfx.RAW", "abcd");
    write_file(dump_dir / "sfx.INF", "the user's listing");
    const RunResult dump = run_under_wine("bankdump.exe", dump_dir);
    EXPECT_EQ(dump.exit_code, 1);
    EXPECT_NE(report_address(dump.out, "EInOutError", "bankdump.exe", "Read beyond end of file"), "")
        << dump.out;
    EXPECT_EQ(read_file(dump_dir / "sfx.INF"), "the user's listing");
    EXPECT_EQ(list_names(dump_dir.path()),
              (std::set<std::string>{"sfx.SDT", "sfx.RAW", "sfx.INF", "sfx00000.wav", "sfx00001.wav"}));
}

// A bank copied from a disc has the read-only attribute on its files: --check
// finds it without writing anything, the build is refused with a line that names
// the attribute and leaves the bank as it was, and once the attribute is cleared
// as the line says, the build goes through.
TEST(ConsoleToolsUnderWine, ReadOnlyAttributeIsFoundByTheCheckAndNamedByTheBuild) {
    TempDir dir;
    write_file(dir / "sfx.SDT", "old index");
    write_file(dir / "sfx.RAW", "old samples");
    write_file(dir / "a.wav", wav_file(sample_bytes(100, 23), 8000));
    write_file(dir / "sfx.INF", listing_header() + entry("a.wav", 1, 2));
    const std::string index = cvx::test::wine::windows_path(dir / "sfx.SDT");
    const cvx::test::wine::Result set = cvx::test::wine::run({"attrib", "+r", index}, dir.path(), 60);
    ASSERT_EQ(set.exit_code, 0) << set.out;
    const std::map<std::string, std::string> before = file_tree(dir.path());

    const std::string note =
        "sfx.SDT: cannot replace: the file has the read-only attribute (untick \"Read-only\" in its "
        "Properties, or run attrib -r sfx.SDT)";
    const cvx::test::wine::Result check =
        cvx::test::wine::run({cvx::test::wine::windows_program("bankbuild.exe"), "--check"}, dir.path(), 60);
    EXPECT_EQ(check.exit_code, 1) << check.out;
    EXPECT_EQ(cvx::test::wine::lines(check.out),
              (std::vector<std::string>{note, "1 sample, 100 bytes of sample data"}));
    EXPECT_EQ(file_tree(dir.path()), before);

    const cvx::test::wine::Result build =
        cvx::test::wine::run({cvx::test::wine::windows_program("bankbuild.exe")}, dir.path(), 60);
    EXPECT_EQ(build.exit_code, 1);
    EXPECT_NE(report_address(build.out, "EInOutError", "bankbuild.exe", "File access denied"), "")
        << build.out;
    EXPECT_EQ(cvx::test::wine::lines(build.err), std::vector<std::string>{note});
    EXPECT_EQ(file_tree(dir.path()), before);

    const cvx::test::wine::Result clear = cvx::test::wine::run({"attrib", "-r", index}, dir.path(), 60);
    ASSERT_EQ(clear.exit_code, 0) << clear.out;
    const cvx::test::wine::Result again =
        cvx::test::wine::run({cvx::test::wine::windows_program("bankbuild.exe"), "--check"}, dir.path(), 60);
    EXPECT_EQ(again.exit_code, 0) << again.out;
    EXPECT_EQ(run_under_wine("bankbuild.exe", dir).exit_code, 0);
    EXPECT_EQ(read_file(dir / "sfx.RAW"), sample_bytes(100, 23));
}

// Both tools carry the version resource that Explorer's properties show, as the
// editor does: the version of the tool set, what the program is and its name.
TEST(ConsoleToolsUnderWine, CarryAVersionResource) {
    struct Tool {
        std::string name;
        std::string description;
    };
    for (const Tool& tool : {Tool{"bankdump", "Corvatex sound bank extractor"},
                             Tool{"bankbuild", "Corvatex sound bank builder"}}) {
        SCOPED_TRACE(tool.name);
        TempDir dir;
        const cvx::test::wine::Result result =
            cvx::test::wine::run({cvx::test::wine::windows_program("console_driver.exe"), "version",
                                  cvx::test::wine::windows_program(tool.name + ".exe")},
                                 dir.path(), 60);
        EXPECT_EQ(result.exit_code, 0) << result.out;
        const std::string version = cvx::kVersion;
        std::string fixed = version;
        for (std::size_t dots = std::count(version.begin(), version.end(), '.'); dots < 3; ++dots)
            fixed += ".0";
        EXPECT_EQ(
            cvx::test::wine::lines(result.out),
            (std::vector<std::string>{"FILEVERSION " + fixed, std::string("CompanyName=") + cvx::kPublisher,
                                      "FileDescription=" + tool.description, "FileVersion=" + version,
                                      "InternalName=" + tool.name,
                                      std::string("LegalCopyright=Copyright 2026 ") + cvx::kPublisher,
                                      "OriginalFilename=" + tool.name + ".exe", "ProductName=Corvatex",
                                      "ProductVersion=" + version}));
    }
}

// A console tool in a console, through console_driver.exe: the console's screen
// when it was read, whether the tool was then waiting for a key ("own" only) and
// how it ended ("exit <code>", or "still running").
struct ConsoleRun {
    std::vector<std::string> screen;
    std::vector<std::string> after;  // the driver's lines after the screen
};

ConsoleRun run_in_console(const std::string& how, const std::string& program,
                          const std::vector<std::string>& arguments, const TempDir& dir) {
    std::vector<std::string> args = {cvx::test::wine::windows_program("console_driver.exe"), "console", how,
                                     cvx::test::wine::windows_program(program)};
    args.insert(args.end(), arguments.begin(), arguments.end());
    const std::vector<std::string> lines =
        cvx::test::wine::lines(cvx::test::wine::run(args, dir.path(), 150).out);
    ConsoleRun run;
    auto line = lines.begin();
    if (line == lines.end() || *line != "screen") {
        run.after = lines;  // the driver's own failure
        return run;
    }
    for (++line; line != lines.end() && *line != "end"; ++line) run.screen.push_back(*line);
    if (line != lines.end()) ++line;
    run.after.assign(line, lines.end());
    return run;
}

// What a run started from a console or a pipe prints, standard error first (the
// tools write their note there before the report).
std::vector<std::string> printed(const cvx::test::wine::Result& run) {
    std::vector<std::string> lines = cvx::test::wine::lines(run.err);
    for (const std::string& line : cvx::test::wine::lines(run.out)) lines.push_back(line);
    return lines;
}

struct DoubleClickCase {
    const char* name;
    std::string program;
    std::vector<std::string> arguments;
    std::function<void(const TempDir&)> setup;
    // The closing line, for the run's folder as Windows names it.
    std::function<std::string(const std::string& folder)> closing;
    int exit_code;
};

void PrintTo(const DoubleClickCase& c, std::ostream* os) { *os << c.name; }

void two_record_bank(const TempDir& d) {
    write_file(d / "sfx.SDT", sdt_bytes({{0, 4, 8000, 0, -1}, {4, 2, 8000, 1, 2}}));
    write_file(d / "sfx.RAW", "abcdef");
}

void one_entry_listing(const TempDir& d) {
    write_file(d / "a.wav", wav_file(sample_bytes(100, 24), 8000));
    write_file(d / "sfx.INF", listing_header() + entry("a.wav", 1, 2));
}

const DoubleClickCase kDoubleClickCases[] = {
    {"DumpDone",
     "bankdump.exe",
     {},
     two_record_bank,
     [](const std::string& folder) { return "bankdump: 2 WAV files and sfx.INF written in " + folder; },
     0},
    {"DumpInAFolderWithoutABank",
     "bankdump.exe",
     {},
     [](const TempDir&) {},
     [](const std::string&) { return std::string("bankdump failed: sfx.SDT: cannot open: File not found"); },
     1},
    {"BuildDone",
     "bankbuild.exe",
     {},
     one_entry_listing,
     [](const std::string& folder) {
         return "bankbuild: sfx.SDT and sfx.RAW built in " + folder + ": 1 sample, 100 bytes of sample data";
     },
     0},
    {"BuildOfAMissingWav",
     "bankbuild.exe",
     {},
     [](const TempDir& d) { write_file(d / "sfx.INF", listing_header() + entry("gone.wav", 1, 2)); },
     [](const std::string&) {
         return std::string("bankbuild failed: gone.wav: cannot open: File not found");
     },
     1},
    {"Check",
     "bankbuild.exe",
     {"--check"},
     one_entry_listing,
     [](const std::string&) {
         return std::string(
             "bankbuild: the bank would build: 1 sample, 100 bytes of sample data; nothing written");
     },
     0},
    // A file dropped on the program's icon is an argument it does not take.
    {"FileDroppedOnTheProgram",
     "bankbuild.exe",
     {"C:\\sound\\sfx.INF"},
     one_entry_listing,
     [](const std::string&) {
         return std::string(
             "bankbuild failed: unexpected argument \"C:\\sound\\sfx.INF\": the tool takes no "
             "file names, it works in the current folder");
     },
     2},
    {"Help",
     "bankdump.exe",
     {"/?"},
     [](const TempDir&) {},
     [](const std::string&) { return std::string(); },
     0},
};

class ConsoleToolsDoubleClicked : public testing::TestWithParam<DoubleClickCase> {};

// Started as Explorer starts it, alone in a console of its own, the tool prints
// what it prints from a pipe, then one line saying what it did or what failed and
// "Press any key to close", and waits: a key ends it with its exit code.
TEST_P(ConsoleToolsDoubleClicked, SaysWhatItDidAndWaitsForAKey) {
    const DoubleClickCase& c = GetParam();
    TempDir dir;
    c.setup(dir);
    const ConsoleRun run = run_in_console("own", c.program, c.arguments, dir);

    // The same lines as from a pipe (the report's address is that of the same
    // call site), and then the closing ones.
    const cvx::test::wine::Result same_from_a_pipe = [&] {
        TempDir again;
        c.setup(again);
        std::vector<std::string> args = {cvx::test::wine::windows_program(c.program)};
        args.insert(args.end(), c.arguments.begin(), c.arguments.end());
        return cvx::test::wine::run(args, again.path(), 60);
    }();
    EXPECT_EQ(same_from_a_pipe.exit_code, c.exit_code);
    std::vector<std::string> expected = printed(same_from_a_pipe);
    const std::string closing = c.closing(cvx::test::wine::windows_path(dir.path()));
    if (!closing.empty()) expected.push_back(closing);
    expected.push_back("Press any key to close");
    EXPECT_EQ(run.screen, expected);
    EXPECT_EQ(run.after, (std::vector<std::string>{"waiting", "exit " + std::to_string(c.exit_code)}));
}

INSTANTIATE_TEST_SUITE_P(Runs, ConsoleToolsDoubleClicked, testing::ValuesIn(kDoubleClickCases),
                         [](const testing::TestParamInfo<DoubleClickCase>& info) { return info.param.name; });

// Started from a Command Prompt (the console is shared) or with its output going
// to a file, the tool prints exactly what it always did and ends without waiting.
TEST(ConsoleToolsUnderWine, FromAConsoleOrIntoAFileNothingIsAddedAndNothingWaits) {
    for (const std::string& program : {std::string("bankdump.exe"), std::string("bankbuild.exe")}) {
        SCOPED_TRACE(program);
        TempDir piped_dir;
        const cvx::test::wine::Result piped =
            cvx::test::wine::run({cvx::test::wine::windows_program(program)}, piped_dir.path(), 60);
        ASSERT_EQ(piped.exit_code, 1);

        TempDir shared_dir;
        const ConsoleRun shared = run_in_console("shared", program, {}, shared_dir);
        EXPECT_EQ(shared.screen, printed(piped));
        EXPECT_EQ(shared.after, std::vector<std::string>{"exit 1"});

        TempDir file_dir;
        const ConsoleRun into_a_file = run_in_console("piped", program, {}, file_dir);
        EXPECT_EQ(into_a_file.screen, cvx::test::wine::lines(piped.err));
        EXPECT_EQ(into_a_file.after, std::vector<std::string>{"exit 1"});
        EXPECT_EQ(read_file(file_dir / "out.txt"), piped.out);
    }
}

// "/?" is the help on Windows, and the help says so.
TEST(ConsoleToolsUnderWine, SlashQuestionMarkIsTheHelp) {
    for (const std::string& program : {std::string("bankdump.exe"), std::string("bankbuild.exe")}) {
        SCOPED_TRACE(program);
        TempDir dir;
        const cvx::test::wine::Result slash =
            cvx::test::wine::run({cvx::test::wine::windows_program(program), "/?"}, dir.path(), 60);
        const cvx::test::wine::Result help =
            cvx::test::wine::run({cvx::test::wine::windows_program(program), "--help"}, dir.path(), 60);
        EXPECT_EQ(slash.exit_code, 0);
        EXPECT_EQ(slash.out, help.out);
        EXPECT_EQ(slash.err, "");
        EXPECT_NE(slash.out.find("--help, /? print this help and exit"), std::string::npos) << slash.out;
        EXPECT_EQ(list_names(dir.path()), std::set<std::string>{});
    }
}

}  // namespace
}  // namespace cvx::test
