// plexsetup.exe end to end under Wine: the test driver (plexsetup_driver.exe)
// starts it, answers its dialogs and reports what it saw; these tests check
// that report and the files, folders and registry left behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "wine_runner.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kFolderDialogSeen =
    "folder-dialog owner=setup caption=Browse for Folder title=Installation for Plexaro 2.2: "
    "status=C:\\Program Files\\Plexaro";
const std::string kCompletionSeen =
    "message owner=setup caption=Plexaro 2.2 text=Plexaro 2.2: installation complete";

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> files_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PlexsetupUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_directory(cvx::test::wine::drive_c()))
            << "no Wine prefix; the fixture test makes it";
        temp_ = cvx::test::wine::drive_c() / "cvx-temp" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(temp_);
        fs::create_directories(temp_);
        fs::remove_all(install_folder());
        fs::remove(inf_copy());
        fs::remove(cvx::test::wine::drive_c() / "windows" / "setup.ini");
    }

    // Where the INF installer keeps its copy of the INF (APP.CopyInf, folder 17).
    static fs::path inf_copy() { return cvx::test::wine::drive_c() / "windows" / "inf" / "vorlin.INF"; }

    static fs::path install_folder() { return cvx::test::wine::drive_c() / "Program Files" / "Plexaro"; }

    // Runs the driver on `program` with TEMP set to the test's temporary folder.
    std::vector<std::string> run_setup(const std::string& program, const std::string& answer,
                                       const std::string& temp_arg = "") {
        const cvx::test::wine::Result result = cvx::test::wine::run(
            {cvx::test::wine::windows_program("plexsetup_driver.exe"),
             cvx::test::wine::windows_program(program),
             temp_arg.empty() ? "--temp=" + cvx::test::wine::windows_path(temp_) : temp_arg,
             "--answer=" + answer, "--reset-uninstall-key", "--query-uninstall"},
            temp_);
        EXPECT_EQ(result.exit_code, 0) << result.out;
        return cvx::test::wine::lines(result.out);
    }

    fs::path temp_;
};

TEST_F(PlexsetupUnderWine, FullInstallIntoThePreselectedFolder) {
    EXPECT_THAT(run_setup("plexsetup.exe", "ok"),
                ElementsAre(kFolderDialogSeen, kCompletionSeen, "exit 0",
                            "uninstall DisplayName=Plexaro 2.2 - Uninstall"));

    EXPECT_THAT(files_in(install_folder()), ElementsAre("norvik.exe", "readme.txt", "types.txt"));
    const fs::path payload = PLEXSETUP_PAYLOAD_DIR;
    EXPECT_EQ(read_bytes(install_folder() / "readme.txt"), read_bytes(payload / "readme.txt"));
    EXPECT_EQ(read_bytes(install_folder() / "types.txt"), read_bytes(payload / "types.txt"));
    EXPECT_EQ(read_bytes(install_folder() / "norvik.exe"),
              read_bytes(fs::path(CVX_WINDOWS_BIN_DIR) / "norvik.exe"));
    EXPECT_THAT(files_in(temp_), IsEmpty());

    // The rest of the INF's work: its copy and the program group.
    EXPECT_TRUE(fs::exists(inf_copy()));
    const std::string setup_ini = read_bytes(cvx::test::wine::drive_c() / "windows" / "setup.ini");
    EXPECT_NE(setup_ini.find("groupvorlin=Plexaro 2.2"), std::string::npos) << setup_ini;
    EXPECT_NE(setup_ini.find("\\Plexaro\\norvik.exe\""), std::string::npos) << setup_ini;

    // The uninstall entry's command undoes it.
    const cvx::test::wine::Result uninstall =
        cvx::test::wine::run({"rundll32.exe", "setupapi.dll,InstallHinfSection", "DefaultUnInstall", "132",
                              "C:\\windows\\inf\\vorlin.inf"});
    EXPECT_EQ(uninstall.exit_code, 0);
    EXPECT_THAT(files_in(install_folder()), IsEmpty());
    EXPECT_FALSE(fs::exists(inf_copy()));
    const cvx::test::wine::Result key = cvx::test::wine::run(
        {"reg", "query", "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\vorlin"});
    EXPECT_NE(key.exit_code, 0) << "the uninstall key is still there";
}

// The manifest declares per-monitor DPI awareness (the newest form, with the one
// older systems read beside it), so the folder dialog and the message boxes are
// drawn for the resolution of their screen: sharp on high-DPI screens.
TEST_F(PlexsetupUnderWine, ItsManifestDeclaresPerMonitorDpiAwareness) {
    const cvx::test::wine::Result result =
        cvx::test::wine::run({cvx::test::wine::windows_program("plexsetup_driver.exe"),
                              cvx::test::wine::windows_program("plexsetup.exe"), "--manifest-settings"},
                             temp_);
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_THAT(cvx::test::wine::lines(result.out),
                ElementsAre("manifest dpiAware=true/pm", "manifest dpiAwareness=PerMonitorV2, PerMonitor"));
}

TEST_F(PlexsetupUnderWine, CancelledFolderDialogEndsSilently) {
    EXPECT_THAT(run_setup("plexsetup.exe", "cancel"),
                ElementsAre(kFolderDialogSeen, "exit 0", "uninstall absent"));
    EXPECT_FALSE(fs::exists(install_folder()));
    EXPECT_THAT(files_in(temp_), IsEmpty());
}

TEST_F(PlexsetupUnderWine, BuildWithoutTheCabinetReportsIt) {
    EXPECT_THAT(run_setup("plexsetup_nocab.exe", "ok"),
                ElementsAre("message owner=setup caption=Error text=Cannot extract cabinet file", "exit 0",
                            "uninstall absent"));
    EXPECT_THAT(files_in(temp_), IsEmpty());
}

TEST_F(PlexsetupUnderWine, MissingTemporaryFolderReportsTheSetupInformationFile) {
    const fs::path missing = temp_ / "missing";
    EXPECT_THAT(run_setup("plexsetup.exe", "ok", "--temp=" + cvx::test::wine::windows_path(missing)),
                ElementsAre("message owner=setup caption=Error text=Cannot extract setup information file",
                            "exit 0", "uninstall absent"));
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(PlexsetupUnderWine, ExistingTemporaryFilesAreOverwrittenAndRemoved) {
    // Stale files of an earlier run: the install only succeeds if both were
    // replaced by the program's own resources.
    std::ofstream(temp_ / "vorlin.INF") << "[Version]\r\nSignature = $Windows NT$\r\n";
    std::ofstream(temp_ / "vorlin.CAB") << "not a cabinet";
    EXPECT_THAT(run_setup("plexsetup.exe", "ok"),
                ElementsAre(kFolderDialogSeen, kCompletionSeen, "exit 0",
                            "uninstall DisplayName=Plexaro 2.2 - Uninstall"));
    EXPECT_THAT(files_in(install_folder()), ElementsAre("norvik.exe", "readme.txt", "types.txt"));
    EXPECT_THAT(files_in(temp_), IsEmpty());
}

// The parameter line carries the INF path unquoted; Wine's InstallHinfSection
// takes the rest of the line as the path, so a space in TEMP installs fine.
TEST_F(PlexsetupUnderWine, TemporaryFolderWithASpace) {
    const fs::path spaced = temp_ / "with space";
    fs::create_directories(spaced);
    EXPECT_THAT(run_setup("plexsetup.exe", "ok", "--temp=" + cvx::test::wine::windows_path(spaced)),
                ElementsAre(kFolderDialogSeen, kCompletionSeen, "exit 0",
                            "uninstall DisplayName=Plexaro 2.2 - Uninstall"));
    EXPECT_THAT(files_in(install_folder()), ElementsAre("norvik.exe", "readme.txt", "types.txt"));
    EXPECT_THAT(files_in(spaced), IsEmpty());
}

// Without TEMP the files go to the current folder (here the test's folder);
// the installer, which runs in the chosen folder, still finds the INF.
TEST_F(PlexsetupUnderWine, UnsetTempUsesTheCurrentFolder) {
    EXPECT_THAT(run_setup("plexsetup.exe", "ok", "--temp-unset"),
                ElementsAre(kFolderDialogSeen, kCompletionSeen, "exit 0",
                            "uninstall DisplayName=Plexaro 2.2 - Uninstall"));
    EXPECT_THAT(files_in(install_folder()), ElementsAre("norvik.exe", "readme.txt", "types.txt"));
    EXPECT_THAT(files_in(temp_), IsEmpty());
}

}  // namespace
