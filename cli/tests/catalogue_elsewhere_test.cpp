// Started in a folder that holds no catalogue, corvatex-cli works on the catalogue
// the editor would use there (the catalogue used last, then the working
// catalogue), names it on standard error, and never makes a working catalogue.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_runner.h"

namespace cvx::test {
namespace {

namespace fs = std::filesystem;

const std::string kNote =
    "corvatex-cli: stats: no catalogue in the current folder: the catalogue is read from ";

TEST(CatalogueElsewhere, TheWorkingCatalogueAndTheOneUsedLastAreFoundInTheEditorsOrder) {
    TempDir dir;
    const fs::path home = dir / "home", empty = dir / "empty";
    fs::create_directories(empty);
    const fs::path working = home / ".local/share/corvatex/catalogue";
    fs::create_directories(working.parent_path());
    copy_starter_catalogue(working);

    const CliResult from_working = run_cli({"stats"}, {empty, -1, home});
    EXPECT_EQ(from_working.exit_code, 0) << from_working.err;
    EXPECT_NE(from_working.out.find("Total: 39"), std::string::npos) << from_working.out;
    EXPECT_EQ(from_working.err, kNote + "the working catalogue: " + working.string() + "\n");

    // The catalogue used last comes first, as the editor remembers it.
    const fs::path last = dir / "my skins/catalogue";
    fs::create_directories(last.parent_path());
    copy_starter_catalogue(last);
    fs::remove(last / "Face/pale.gif");
    write_file(last / "Face/content.txt", "only\r\n");
    write_file(home / ".config/corvatex/corvatex.conf",
               "[catalogue]\nused_last=@ByteArray(" + last.string() + ")\n");
    const CliResult from_last = run_cli({"stats"}, {empty, -1, home});
    EXPECT_EQ(from_last.exit_code, 0) << from_last.err;
    EXPECT_NE(from_last.out.find("Total: 34"), std::string::npos) << from_last.out;
    EXPECT_EQ(from_last.err, kNote + "the catalogue used last: " + last.string() + "\n");

    // A catalogue in the current folder is used as it is, and nothing is said.
    const CliResult here = run_cli({"stats"}, {working, -1, home});
    EXPECT_EQ(here.exit_code, 0);
    EXPECT_EQ(here.err, "");
}

TEST(CatalogueElsewhere, WithNoneAnywhereNothingIsMadeAndTheCurrentFolderIsReported) {
    TempDir dir;
    const fs::path home = dir / "home", empty = dir / "empty";
    fs::create_directories(empty);
    const CliResult run = run_cli({"stats"}, {empty, -1, home});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "corvatex-cli: stats: Cannot read \"Face/content.txt\": folder not found\n");
    EXPECT_FALSE(fs::exists(home / ".local/share/corvatex")) << "the editor alone makes a working catalogue";
}

}  // namespace
}  // namespace cvx::test
