/*
 * Runs the setup sequence against the recording fake and compares the resulting call log with
 * expected lines. A test builds a fake, sets its answers, calls run_setup once and then reads
 * `calls`; the answers must be in place before that call. Three tables cover early endings, TEMP
 * values and chosen folders, each through a parameterised fixture that repeats one test body per
 * row. The SetupText tests at the end call the text functions directly and need no fake.
 */
#include "plexsetup/setup_sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "fake_setup_platform.h"

namespace plexsetup {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Where the files land for the default TEMP of platform_with_temp. Both constants must stay above
// kFailures, which builds its strings from them: globals in one source file are initialised in the
// order of their definition.
const std::string kInf = "C:\\Temp\\vorlin.INF";
const std::string kCab = "C:\\Temp\\vorlin.CAB";

// Without an argument TEMP is "C:\Temp"; passing std::nullopt makes it unset, which is a different
// case from an empty string.
FakeSetupPlatform platform_with_temp(std::optional<std::string> temp = std::string("C:\\Temp")) {
    FakeSetupPlatform platform;
    platform.temp = std::move(temp);
    return platform;
}

// Keeps the calls in log order. rfind with position 0 can match only at the start, so this is a
// prefix test: "start" does not find a call that merely contains that word further on.
std::vector<std::string> calls_starting_with(const FakeSetupPlatform& platform, const std::string& prefix) {
    std::vector<std::string> found;
    std::copy_if(platform.calls.begin(), platform.calls.end(), std::back_inserter(found),
                 [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    return found;
}

TEST(SetupSequence, FullInstallRunsEveryStepInOrder) {
    FakeSetupPlatform platform = platform_with_temp();
    EXPECT_EQ(run_setup(platform), 0);
    // Compares the whole log, so an added, missing or moved call fails. No "full" line appears
    // because "C:\Temp\vorlin.INF" is already absolute. DestDir gets the short form of the folder,
    // while the installer's working folder, the last part of the "start" line, stays in the long
    // form.
    EXPECT_THAT(
        platform.calls,
        ElementsAre("env TEMP", "extract 1 260 C:\\Temp\\vorlin.INF", "extract 2 260 C:\\Temp\\vorlin.CAB",
                    "com", "profile C:\\Temp\\vorlin.INF [Strings] AppShortName=vorlin",
                    "profile C:\\Temp\\vorlin.INF [Strings] AppLongName=Plexaro 2.2",
                    "browse title=Installation for Plexaro 2.2: preselected=C:\\Program Files",
                    "short C:\\Program Files",
                    "profile C:\\Temp\\vorlin.INF [Strings] DestDir=C:\\PROGRA~1\\Plexaro", "system-folder",
                    "start C:\\windows\\system32\\rundll32.exe"
                    " | setupapi.dll,InstallHinfSection DefaultInstall 132 C:\\Temp\\vorlin.INF"
                    " | C:\\Program Files",
                    "wait 4711", "close 4711",
                    "message information [Plexaro 2.2] Plexaro 2.2: installation complete",
                    "delete C:\\Temp\\vorlin.INF", "delete C:\\Temp\\vorlin.CAB"));
}

// One row per way the run can end early; each must show exactly its message
// (or none), skip everything after the failing step and still clean up.
struct FailureCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; one
    // with a capture would not convert.
    void (*arrange)(FakeSetupPlatform&);
    // Tells apart failures on either side of the DestDir write, which happens before the system
    // folder is asked for and the installer is started.
    bool writes_dest_dir;           // the failure comes after the folder was confirmed
    std::vector<std::string> tail;  // the calls from the failing step to the end
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// place of the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// A row's tail starts with the failing call itself and ends with the two deletions, since
// run_setup deletes both files whether or not they were extracted. A cancelled dialog is the one
// row without a message: the user's choice ends the run silently.
const FailureCase kFailures[] = {
    {"InfCannotBeExtracted",
     [](FakeSetupPlatform& p) { p.failing_resources = {1}; },
     false,
     {"extract 1 260 " + kInf, "message error [Error] Cannot extract setup information file",
      "delete " + kInf, "delete " + kCab}},
    {"InfAndCabinetCannotBeExtracted",
     [](FakeSetupPlatform& p) {
         // The failing INF ends the run before the cabinet is tried, so the tail equals that of
         // the row above and holds one message, not two.
         p.failing_resources = {1, 2};
     },
     false,
     {"extract 1 260 " + kInf, "message error [Error] Cannot extract setup information file",
      "delete " + kInf, "delete " + kCab}},
    {"CabinetCannotBeExtracted",
     [](FakeSetupPlatform& p) { p.failing_resources = {2}; },
     false,
     {"extract 2 260 " + kCab, "message error [Error] Cannot extract cabinet file", "delete " + kInf,
      "delete " + kCab}},
    {"FolderDialogCancelled",
     [](FakeSetupPlatform& p) { p.cancel_dialog = true; },
     false,
     {"browse title=Installation for Plexaro 2.2: preselected=C:\\Program Files", "delete " + kInf,
      "delete " + kCab}},
    {"InstallerCannotBeStarted",
     [](FakeSetupPlatform& p) { p.start_fails = true; },
     true,
     {"start C:\\windows\\system32\\rundll32.exe"
      " | setupapi.dll,InstallHinfSection DefaultInstall 132 " +
          kInf + " | C:\\Program Files",
      "message error [Error] Setup error.", "delete " + kInf, "delete " + kCab}},
    // Without the system folder a bare "rundll32.exe" could start a program of
    // that name from the chosen folder: nothing is started.
    {"SystemFolderUnknown",
     [](FakeSetupPlatform& p) { p.system_directory.clear(); },
     true,
     {"system-folder", "message error [Error] Setup error.", "delete " + kInf, "delete " + kCab}},
};

class SetupFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SetupFailure, ShowsItsMessageStopsAndCleansUp) {
    const FailureCase& c = GetParam();
    FakeSetupPlatform platform = platform_with_temp();
    // Must come before run_setup, as the fake reads its answers during the run.
    c.arrange(platform);

    EXPECT_EQ(run_setup(platform), 0);

    // Stops the test when the log is shorter than the tail; the subtraction below would otherwise
    // step in front of the first call.
    ASSERT_GE(platform.calls.size(), c.tail.size());
    const std::vector<std::string> tail(platform.calls.end() - static_cast<long>(c.tail.size()),
                                        platform.calls.end());
    // Comparing the end of the log shows that nothing ran between the failing step and the
    // cleanup. For the cabinet row the last four calls must be its extraction, the message and the
    // two deletions.
    EXPECT_THAT(tail, ElementsAreArray(c.tail));
    // No message other than the one in the tail.
    std::vector<std::string> tail_messages;
    std::copy_if(c.tail.begin(), c.tail.end(), std::back_inserter(tail_messages),
                 [](const std::string& call) { return call.rfind("message", 0) == 0; });
    // Compares the messages of the entire log with those of the tail, so a message shown before
    // the failing step is caught as well.
    EXPECT_EQ(calls_starting_with(platform, "message"), tail_messages);
    // The prefix ends at the key name, so the count does not depend on which folder was written.
    EXPECT_EQ(calls_starting_with(platform, "profile " + kInf + " [Strings] DestDir").size(),
              c.writes_dest_dir ? 1u : 0u);
    // In none of these rows does a process start, so there must be no handle to wait for.
    EXPECT_THAT(calls_starting_with(platform, "wait"), ::testing::IsEmpty());
}

// The row name becomes part of the test name. GoogleTest accepts only letters, digits and
// underscores there, and the names must differ within a table.
INSTANTIATE_TEST_SUITE_P(Table, SetupFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// The names are written ahead of the dialog and are not taken back on a cancel; the whole file is
// deleted at the end anyway.
TEST(SetupSequence, CancelledDialogWritesTheNamesButNoDestDir) {
    FakeSetupPlatform platform = platform_with_temp();
    platform.cancel_dialog = true;
    run_setup(platform);
    EXPECT_THAT(calls_starting_with(platform, "profile"),
                ElementsAre("profile " + kInf + " [Strings] AppShortName=vorlin",
                            "profile " + kInf + " [Strings] AppLongName=Plexaro 2.2"));
    // A cancel returns before the folder is converted, so neither the conversion nor the installer
    // may show up in the log.
    EXPECT_THAT(calls_starting_with(platform, "short"), ::testing::IsEmpty());
    EXPECT_THAT(calls_starting_with(platform, "start"), ::testing::IsEmpty());
}

TEST(SetupSequence, NamesAreWrittenBeforeTheDialogAndDestDirOnlyAfterIt) {
    FakeSetupPlatform platform = platform_with_temp();
    run_setup(platform);
    const auto& calls = platform.calls;
    // Gives the index of the first call with the prefix, or the size of the log when there is
    // none. A missing call therefore counts as later than every real one.
    const auto at = [&](const std::string& prefix) {
        return std::find_if(calls.begin(), calls.end(),
                            [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }) -
               calls.begin();
    };
    const auto browse = at("browse");
    EXPECT_LT(at("com"), browse);
    EXPECT_LT(at("profile " + kInf + " [Strings] AppShortName="),
              at("profile " + kInf + " [Strings] AppLongName="));
    EXPECT_LT(at("profile " + kInf + " [Strings] AppLongName="), browse);
    // A missing DestDir write would satisfy this line, since its index would be the log size; the
    // comparison with "start" below then fails, so the two belong together.
    EXPECT_GT(at("profile " + kInf + " [Strings] DestDir="), browse);
    EXPECT_LT(at("profile " + kInf + " [Strings] DestDir="), at("start"));
}

struct TempCase {
    const char* name;
    std::optional<std::string> temp;
    std::string inf;
    std::string cab;
    // Differs from `inf` only where TEMP gives a relative path: the file calls use the path as
    // composed, while the installer gets the resolved one.
    std::string inf_for_installer;  // the INF path in rundll32's parameters
};

// temporary_folder looks for a closing "\" only, so "C:/Temp/" gets one more and gives
// "C:/Temp/\vorlin.INF". is_absolute_path accepts either slash after the colon, so that path goes
// to the installer unresolved. "tmp" is relative and is joined to the fake's current folder,
// "C:\Work".
const TempCase kTemps[] = {
    // rundll32.exe runs in the chosen folder, so ".\" is resolved for it.
    {"Unset", std::nullopt, ".\\vorlin.INF", ".\\vorlin.CAB", "C:\\Work\\vorlin.INF"},
    {"Empty", std::string(), ".\\vorlin.INF", ".\\vorlin.CAB", "C:\\Work\\vorlin.INF"},
    {"WithoutSeparator", std::string("C:\\Temp"), "C:\\Temp\\vorlin.INF", "C:\\Temp\\vorlin.CAB",
     "C:\\Temp\\vorlin.INF"},
    {"WithSeparator", std::string("C:\\Temp\\"), "C:\\Temp\\vorlin.INF", "C:\\Temp\\vorlin.CAB",
     "C:\\Temp\\vorlin.INF"},
    {"DriveRoot", std::string("D:\\"), "D:\\vorlin.INF", "D:\\vorlin.CAB", "D:\\vorlin.INF"},
    {"WithSpace", std::string("C:\\My Temp"), "C:\\My Temp\\vorlin.INF", "C:\\My Temp\\vorlin.CAB",
     "C:\\My Temp\\vorlin.INF"},
    {"ForwardSlashGetsABackslash", std::string("C:/Temp/"), "C:/Temp/\\vorlin.INF", "C:/Temp/\\vorlin.CAB",
     "C:/Temp/\\vorlin.INF"},
    {"Unc", std::string("\\\\server\\temp"), "\\\\server\\temp\\vorlin.INF", "\\\\server\\temp\\vorlin.CAB",
     "\\\\server\\temp\\vorlin.INF"},
    {"Relative", std::string("tmp"), "tmp\\vorlin.INF", "tmp\\vorlin.CAB", "C:\\Work\\tmp\\vorlin.INF"},
    // Longer than any fixed path buffer: composed in full, never cut; the
    // platform refuses it if it cannot create the file.
    {"Long", std::string("C:\\") + std::string(300, 't'), "C:\\" + std::string(300, 't') + "\\vorlin.INF",
     "C:\\" + std::string(300, 't') + "\\vorlin.CAB", "C:\\" + std::string(300, 't') + "\\vorlin.INF"},
};

void PrintTo(const TempCase& c, std::ostream* out) { *out << c.name; }

class SetupTemp : public ::testing::TestWithParam<TempCase> {};

// Follows one path through the run: extraction, the profile writes and the deletion must all name
// the same INF, or the values would go into another file and the extracted one would stay behind.
TEST_P(SetupTemp, TemporaryFilesUseTheFolderAndAreDeleted) {
    const TempCase& c = GetParam();
    FakeSetupPlatform platform = platform_with_temp(c.temp);
    EXPECT_EQ(run_setup(platform), 0);
    EXPECT_THAT(calls_starting_with(platform, "extract"),
                ElementsAre("extract 1 260 " + c.inf, "extract 2 260 " + c.cab));
    EXPECT_THAT(calls_starting_with(platform, "profile"),
                ElementsAre("profile " + c.inf + " [Strings] AppShortName=vorlin",
                            "profile " + c.inf + " [Strings] AppLongName=Plexaro 2.2",
                            "profile " + c.inf + " [Strings] DestDir=C:\\PROGRA~1\\Plexaro"));
    // The one place where `inf_for_installer` counts. With TEMP unset the calls above use
    // ".\vorlin.INF", but this line must hold "C:\Work\vorlin.INF".
    EXPECT_THAT(calls_starting_with(platform, "start"),
                ElementsAre("start C:\\windows\\system32\\rundll32.exe"
                            " | setupapi.dll,InstallHinfSection DefaultInstall 132 " +
                            c.inf_for_installer + " | C:\\Program Files"));
    EXPECT_THAT(calls_starting_with(platform, "delete"), ElementsAre("delete " + c.inf, "delete " + c.cab));
}

INSTANTIATE_TEST_SUITE_P(Table, SetupTemp, ::testing::ValuesIn(kTemps),
                         [](const auto& info) { return std::string(info.param.name); });

// `short_form` is the fake's answer to the conversion; nothing and an empty string both have to
// lead to the long form.
struct FolderCase {
    const char* name;
    std::string chosen;
    std::optional<std::string> short_form;
    std::string dest_dir;
};

// destination_folder adds its separator without looking at the end of the folder, so "C:\" gives
// "C:\", "\" and "Plexaro", which is two backslashes in a row.
const FolderCase kFolders[] = {
    {"ShortFormIsUsed", "C:\\Program Files", std::string("C:\\PROGRA~1"), "C:\\PROGRA~1\\Plexaro"},
    {"DriveRootKeepsItsSeparator", "C:\\", std::string("C:\\"), "C:\\\\Plexaro"},
    {"FailedConversionFallsBackToTheLongForm", "D:\\Spiele und Tools", std::nullopt,
     "D:\\Spiele und Tools\\Plexaro"},
    {"EmptyConversionFallsBackToTheLongForm", "D:\\Tools", std::string(), "D:\\Tools\\Plexaro"},
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class SetupFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(SetupFolder, DestDirAndWorkingFolder) {
    const FolderCase& c = GetParam();
    FakeSetupPlatform platform = platform_with_temp();
    platform.chosen_folder = c.chosen;
    platform.short_form = c.short_form;
    run_setup(platform);
    // The conversion is asked for the folder the user confirmed, not for the preselected one; the
    // rows with "D:\" folders tell the two apart.
    EXPECT_THAT(calls_starting_with(platform, "short"), ElementsAre("short " + c.chosen));
    EXPECT_THAT(calls_starting_with(platform, "profile " + kInf + " [Strings] DestDir"),
                ElementsAre("profile " + kInf + " [Strings] DestDir=" + c.dest_dir));
    // The installer runs in the chosen folder's long form.
    const auto starts = calls_starting_with(platform, "start");
    // Ends the test unless there is exactly one start, because the next line reads element 0.
    ASSERT_EQ(starts.size(), 1u);
    // The working folder follows the last " | " of the logged line; adding 3 skips that separator.
    // For "start p | q | D:\Tools" this leaves "D:\Tools".
    EXPECT_EQ(starts[0].substr(starts[0].rfind(" | ") + 3), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Table, SetupFolder, ::testing::ValuesIn(kFolders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SetupSequence, InstallerIsStartedByItsFullPathInTheSystemFolder) {
    // With or without a closing backslash the result has exactly one before the program name.
    EXPECT_EQ(installer_program_path("C:\\WINDOWS\\system32"), "C:\\WINDOWS\\system32\\rundll32.exe");
    EXPECT_EQ(installer_program_path("C:\\WINDOWS\\system32\\"), "C:\\WINDOWS\\system32\\rundll32.exe");
    // Stays empty instead of giving a bare "rundll32.exe"; the sequence takes an empty result as a
    // failed start.
    EXPECT_EQ(installer_program_path(""), "");
}

TEST(SetupSequence, ProcessHandleIsClosedAfterTheWait) {
    FakeSetupPlatform platform = platform_with_temp();
    run_setup(platform);
    const auto& calls = platform.calls;
    const auto wait = std::find(calls.begin(), calls.end(), "wait 4711");
    ASSERT_NE(wait, calls.end());
    // Nothing may come between the wait and the close. Closing first would leave the wait with a
    // handle that is no longer valid.
    EXPECT_EQ(*(wait + 1), "close 4711");
    // Counts over the whole log, so a second close of the same handle is caught wherever it
    // stands.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "close 4711"), 1);
}

TEST(SetupText, ParameterLineTakesTheInfPathUnchanged) {
    EXPECT_EQ(install_parameters("C:\\Temp\\vorlin.INF"),
              "setupapi.dll,InstallHinfSection DefaultInstall 132 C:\\Temp\\vorlin.INF");
    EXPECT_EQ(install_parameters(".\\vorlin.INF"),
              "setupapi.dll,InstallHinfSection DefaultInstall 132 .\\vorlin.INF");
    // The space is passed on without quotes around the path.
    EXPECT_EQ(install_parameters("C:\\My Temp\\vorlin.INF"),
              "setupapi.dll,InstallHinfSection DefaultInstall 132 C:\\My Temp\\vorlin.INF");
    // The line is 52 characters plus a path of 414, well under the 1023 that format_message lets
    // through, so nothing is cut.
    const std::string long_path = "C:\\" + std::string(400, 'x') + "\\vorlin.INF";
    EXPECT_EQ(install_parameters(long_path),
              "setupapi.dll,InstallHinfSection DefaultInstall 132 " + long_path);
}

TEST(SetupText, AbsolutePathsMeanTheSameInAnyFolder) {
    // The three accepted shapes: a drive with a backslash, a drive with forward slashes, and a UNC
    // path starting with two separators.
    EXPECT_TRUE(is_absolute_path("C:\\Temp\\vorlin.INF"));
    EXPECT_TRUE(is_absolute_path("c:/temp/vorlin.INF"));
    EXPECT_TRUE(is_absolute_path("\\\\server\\share\\vorlin.INF"));
    EXPECT_FALSE(is_absolute_path(".\\vorlin.INF"));
    EXPECT_FALSE(is_absolute_path("vorlin.INF"));
    EXPECT_FALSE(is_absolute_path("\\Temp\\vorlin.INF"));  // root of whichever drive is current
    EXPECT_FALSE(is_absolute_path("C:Temp\\vorlin.INF"));  // relative to C:'s current folder
    EXPECT_FALSE(is_absolute_path(""));
}

TEST(SetupText, StatusLineNamesTheFolderTheInstallationCreates) {
    EXPECT_EQ(status_text("C:\\Program Files"), "C:\\Program Files\\Plexaro");
    // status_text adds its separator unconditionally, as destination_folder does, so a drive root
    // shows two backslashes and the line matches the DestDir written for it.
    EXPECT_EQ(status_text("C:\\"), "C:\\\\Plexaro");
    EXPECT_EQ(status_text(""), "\\Plexaro");  // an item without a file-system path
}

TEST(SetupText, FormatMessageFollowsTheOneDirectiveItUses) {
    EXPECT_EQ(format_message("%s: installation complete", {"Plexaro 2.2"}),
              "Plexaro 2.2: installation complete");
    EXPECT_EQ(format_message("Installation for %s:", {"Plexaro 2.2"}), "Installation for Plexaro 2.2:");
    EXPECT_EQ(format_message("Setup error.", {}), "Setup error.");
    EXPECT_EQ(format_message("%s and %s", {"a", "b"}), "a and b");
    // "%%" gives one "%" without using up an argument, so "done" is still there for the "%s".
    EXPECT_EQ(format_message("100%% %s", {"done"}), "100% done");
    // The second "%s" finds no argument left and vanishes; the text around it stays.
    EXPECT_EQ(format_message("%s|%s", {"only"}), "only|");
    // Only "%s" and "%%" are directives. Here the "%" is copied as it is and the "d" follows as an
    // ordinary character.
    EXPECT_EQ(format_message("%d stays", {}), "%d stays");
    // A "%" at the very end has no character after it to look at and is copied.
    EXPECT_EQ(format_message("trailing %", {}), "trailing %");
    // The message buffer holds 1024 characters with the terminator.
    EXPECT_EQ(format_message("%s", {std::string(2000, 'm')}), std::string(1023, 'm'));
}

}  // namespace
}  // namespace plexsetup
