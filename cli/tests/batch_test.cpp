// batch, run as a program: every good row is the skin compose makes, every bad row
// is reported with its line and the reason.

#include <gtest/gtest.h>

#include <set>

#include "cli_catalogue.h"
#include "cli_runner.h"

namespace cvx::test {
namespace {

namespace fs = std::filesystem;

// The skin compose makes from `options` (in the same test folder).
std::string composed(const TempDir& dir, std::vector<std::string> options) {
    std::vector<std::string> arguments{"compose", "-C", "catalogue", "-o", "-"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const CliResult run = run_cli(arguments, {dir.path()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return run.out;
}

TEST(Batch, MakesTheGoodRowsAndReportsEachBadOne) {
    TempDir dir;
    make_cli_catalogue(dir / "catalogue");
    make_base_skins(dir / "recipes");
    // Columns in their own order and letter case; a quoted name with a comma; a
    // base found from the recipe's folder; blank lines passed over.
    write_file(dir / "recipes/team.csv",
               "Face,output,BASE,face_accessory,jacket,hands\r\n"
               "pale,one.bmp,,beard,denim,\r\n"
               "nobody,bad name.bmp,,,,\r\n"
               "\r\n"
               "\"scar, left\",two.bmp,base.bmp,,,Tanned\r\n"
               ",../escape.bmp,,,,\r\n"
               ",three.bmp,base.bmp,glasses,,\r\n"
               "tanned,one.bmp,,,,\r\n"
               ",four.bmp,,,red\r\n"
               ",ghost.bmp,,,,ghost\r\n"
               ",five.bmp,missing.bmp,,,pale\r\n"
               "freckles,six.bmp,small.jpg,glasses,,\r\n");
    const CliResult run =
        run_cli({"batch", "recipes/team.csv", "--out-dir", "out", "-C", "catalogue"}, {dir.path()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> expected_errors = {
        "corvatex-cli: batch: recipes/team.csv:3: face \"nobody\": no such entry in the list "
        "\"face/content.txt\"",
        "corvatex-cli: batch: recipes/team.csv:6: the output \"../escape.bmp\" has a folder part; outputs "
        "are "
        "plain file names, made in the output folder",
        "corvatex-cli: batch: recipes/team.csv:7: face_accessory needs face as well when a base skin is "
        "given: "
        "the accessory is laid over a new face",
        "corvatex-cli: batch: recipes/team.csv:8: the output \"one.bmp\" is made by line 2 already",
        "corvatex-cli: batch: recipes/team.csv:9: the row has 5 cells, the header 6",
        "corvatex-cli: batch: recipes/team.csv:10: Cannot read \"Hands/ghost.gif\": file not found",
        "corvatex-cli: batch: recipes/team.csv:11: Cannot read the base skin \"missing.bmp\": file not found",
        "corvatex-cli: batch: 7 of 10 rows were not made",
    };
    EXPECT_EQ(lines_of(run.err), expected_errors);

    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(dir / "out")) made.push_back(entry.path().filename());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"one.bmp", "six.bmp", "two.bmp"}));
    EXPECT_EQ(read_file(dir / "out/one.bmp"),
              composed(dir, {"--face", "pale", "--face-accessory", "beard", "--jacket", "denim"}));
    EXPECT_EQ(read_file(dir / "out/two.bmp"),
              composed(dir, {"--face", "scar, left", "--base", "recipes/base.bmp", "--hands", "tanned"}));
    EXPECT_EQ(read_file(dir / "out/six.bmp"), composed(dir, {"--face", "freckles", "--face-accessory",
                                                             "glasses", "--base", "recipes/small.jpg"}));
}

TEST(Batch, AllGoodRowsSucceedQuietly) {
    TempDir dir;
    make_cli_catalogue(dir / "catalogue");
    write_file(dir / "catalogue/r.csv", "output,pants\nlf.bmp,more\\cargo\n");
    const CliResult run = run_cli({"batch", "r.csv", "--out-dir", "deep/new/folder"}, {dir / "catalogue"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no progress bar where standard error is no terminal";
    EXPECT_EQ(read_file(dir / "catalogue/deep/new/folder/lf.bmp"), composed(dir, {"--pants", "more\\cargo"}));
}

// Files are put in place by a second thread while the next rows are composed, with
// a few dozen waiting at a time. A row that fails before its file is written (a
// part not in its list) or while it is written (a folder stands where the file
// goes) is reported in its turn wherever it falls, the first row included, and
// every other row is made.
TEST(Batch, RowsThatFailAreReportedInRowOrderAmongFilesBeingWritten) {
    TempDir dir;
    make_cli_catalogue(dir / "catalogue");
    const int rows = 150;
    const std::set<int> blocked = {3, 64, 65, 130};
    const auto unknown_face = [](int i) { return i % 7 == 1; };  // rows 1, 8, 15, ...
    std::string recipe = "output,face\n";
    for (int i = 1; i <= rows; ++i)
        recipe += "s" + std::to_string(i) + ".bmp," +
                  (unknown_face(i) ? "nobody"
                   : i % 2         ? "pale"
                                   : "") +
                  "\n";
    write_file(dir / "r.csv", recipe);
    for (int i : blocked) fs::create_directories(dir / "out" / ("s" + std::to_string(i) + ".bmp"));

    const CliResult run = run_cli({"batch", "r.csv", "--out-dir", "out", "-C", "catalogue"}, {dir.path()});
    EXPECT_EQ(run.exit_code, 1);
    std::vector<std::string> expected;
    int failed = 0;
    for (int i = 1; i <= rows; ++i) {
        const std::string at = "corvatex-cli: batch: r.csv:" + std::to_string(i + 1) + ": ";
        if (unknown_face(i)) {
            expected.push_back(at + "face \"nobody\": no such entry in the list \"face/content.txt\"");
        } else if (blocked.count(i)) {
            expected.push_back(at + "Cannot write \"out/s" + std::to_string(i) + ".bmp\": is a folder");
        } else {
            continue;
        }
        ++failed;
    }
    expected.push_back("corvatex-cli: batch: " + std::to_string(failed) + " of 150 rows were not made");
    EXPECT_EQ(lines_of(run.err), expected);

    const std::string pale = composed(dir, {"--face", "pale"});
    const std::string plain = composed(dir, {});
    for (int i = 1; i <= rows; ++i) {
        const fs::path made = dir / "out" / ("s" + std::to_string(i) + ".bmp");
        if (blocked.count(i)) {
            EXPECT_TRUE(fs::is_directory(made)) << i;
        } else if (unknown_face(i)) {
            EXPECT_FALSE(fs::exists(made)) << i;
        } else {
            ASSERT_EQ(read_file(made), i % 2 ? pale : plain) << i;
        }
    }
    for (const auto& entry : fs::directory_iterator(dir / "out"))
        EXPECT_EQ(entry.path().filename().string().rfind(".cvx-", 0), std::string::npos) << entry.path();
}

// Files that exist where the skins go are written over only with --overwrite:
// without it the first of them (in row order) stops the run before anything is
// written, the output folder not even made. A list file of the catalogue is such
// a file like any other.
TEST(Batch, AFileInTheWayStopsTheRunBeforeAnythingIsWritten) {
    TempDir dir;
    make_cli_catalogue(dir / "catalogue");
    write_file(dir / "r.csv", "output,face\none.bmp,pale\ntwo.bmp,\nthree.bmp,pale\n");
    fs::create_directories(dir / "out");
    write_file(dir / "out/two.bmp", "an older skin");
    write_file(dir / "out/three.bmp", "another one");
    const auto before = snapshot(dir.path());
    const CliResult run = run_cli({"batch", "r.csv", "--out-dir", "out", "-C", "catalogue"}, {dir.path()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err,
              "corvatex-cli: batch: r.csv:3: \"out/two.bmp\" exists already. Nothing has been written; "
              "--overwrite writes over existing files.\n");
    EXPECT_EQ(snapshot(dir.path()), before);

    write_file(dir / "list.csv", "output\ncontent.txt\n");
    const auto catalogue = snapshot(dir / "catalogue");
    const CliResult list = run_cli({"batch", "../list.csv", "--out-dir", "face"}, {dir / "catalogue"});
    EXPECT_EQ(list.exit_code, 1);
    EXPECT_NE(list.err.find("\"face/content.txt\" exists already"), std::string::npos) << list.err;
    EXPECT_EQ(snapshot(dir / "catalogue"), catalogue);

    fs::remove_all(dir / "new");
    const CliResult elsewhere =
        run_cli({"batch", "r.csv", "--out-dir", "new", "-C", "catalogue"}, {dir.path()});
    EXPECT_EQ(elsewhere.exit_code, 0) << elsewhere.err;
    const CliResult again = run_cli({"batch", "r.csv", "--out-dir", "new", "-C", "catalogue"}, {dir.path()});
    EXPECT_EQ(again.exit_code, 1);
    EXPECT_NE(again.err.find("r.csv:2: \"new/one.bmp\" exists already"), std::string::npos) << again.err;
}

TEST(Batch, WithOverwriteTheSkinsReplaceTheFilesInTheWay) {
    TempDir dir;
    make_cli_catalogue(dir / "catalogue");
    write_file(dir / "r.csv", "output,face\none.bmp,pale\ntwo.bmp,\n");
    fs::create_directories(dir / "out");
    write_file(dir / "out/two.bmp", composed(dir, {"--face", "pale"}));
    write_file(dir / "out/other.bmp", "not in the recipe");
    const CliResult run =
        run_cli({"batch", "r.csv", "--overwrite", "--out-dir", "out", "-C", "catalogue"}, {dir.path()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(read_file(dir / "out/one.bmp"), composed(dir, {"--face", "pale"}));
    EXPECT_EQ(read_file(dir / "out/two.bmp"), composed(dir, {}));
    EXPECT_EQ(read_file(dir / "out/other.bmp"), "not in the recipe");
}

// --overwrite replaces earlier skins only: an output that exists and does not read
// as a picture (a list file of the catalogue, someone's notes, or a link to one) is
// a bad row, named with the reason, and keeps its bytes; the other rows are made.
TEST(Batch, WithOverwriteAFileThatIsNoPictureIsABadRow) {
    TempDir dir;
    make_cli_catalogue(dir / "catalogue");
    write_file(dir / "r.csv", "output,face\ncontent.txt,pale\nnotes.bmp,\nlink.bmp,\nnew.bmp,pale\n");
    fs::create_directories(dir / "catalogue/elsewhere");
    write_file(dir / "catalogue/elsewhere/notes.txt", "my notes");
    fs::create_symlink("../elsewhere/notes.txt", dir / "catalogue/face/link.bmp");
    write_file(dir / "catalogue/face/notes.bmp", "");
    const std::string list = read_file(dir / "catalogue/face/content.txt");
    const CliResult run =
        run_cli({"batch", "../r.csv", "--overwrite", "--out-dir", "face"}, {dir / "catalogue"});
    EXPECT_EQ(run.exit_code, 1);
    const std::string at = "corvatex-cli: batch: ../r.csv:";
    EXPECT_EQ(lines_of(run.err),
              (std::vector<std::string>{
                  at + "2: the output \"content.txt\" exists and cannot be read as a picture (not a BMP, "
                       "GIF, JPEG or PNG picture), so it is never written over",
                  at + "3: the output \"notes.bmp\" exists and cannot be read as a picture (empty file), so "
                       "it is never written over",
                  at + "4: the output \"link.bmp\" exists and cannot be read as a picture (not a BMP, GIF, "
                       "JPEG or PNG picture), so it is never written over",
                  "corvatex-cli: batch: 3 of 4 rows were not made"}));
    EXPECT_EQ(read_file(dir / "catalogue/face/content.txt"), list);
    EXPECT_EQ(read_file(dir / "catalogue/face/notes.bmp"), "");
    EXPECT_TRUE(fs::is_symlink(dir / "catalogue/face/link.bmp"));
    EXPECT_EQ(read_file(dir / "catalogue/elsewhere/notes.txt"), "my notes");
    EXPECT_EQ(read_file(dir / "catalogue/face/new.bmp"), composed(dir, {"--face", "pale"}));
}

// A row whose output is the recipe being read, however the path spells it (the
// recipe's own folder by another way, a symbolic or a hard link to it), is a bad
// row, with --overwrite as well: the recipe keeps its bytes, the other rows are made.
TEST(Batch, TheRecipeIsNeverWrittenOver) {
    const std::string recipe = "output,face\none.bmp,pale\nr.csv,\nlink.csv,pale\nhard.csv,\n";
    for (bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "with --overwrite" : "without --overwrite");
        TempDir dir;
        make_cli_catalogue(dir / "catalogue");
        fs::create_directories(dir / "recipes/sub");
        write_file(dir / "recipes/r.csv", recipe);
        fs::create_symlink("r.csv", dir / "recipes/link.csv");
        fs::create_hard_link(dir / "recipes/r.csv", dir / "recipes/hard.csv");
        std::vector<std::string> arguments = {"batch", "recipes/r.csv", "--out-dir", "recipes/sub/..",
                                              "-C",    "catalogue"};
        if (overwrite) arguments.push_back("--overwrite");
        const CliResult run = run_cli(arguments, {dir.path()});
        EXPECT_EQ(run.exit_code, 1);
        const std::string at = "corvatex-cli: batch: recipes/r.csv:";
        EXPECT_EQ(lines_of(run.err),
                  (std::vector<std::string>{
                      at + "3: the output \"r.csv\" is the recipe being read, which is never written over",
                      at + "4: the output \"link.csv\" is the recipe being read, which is never written over",
                      at + "5: the output \"hard.csv\" is the recipe being read, which is never written over",
                      "corvatex-cli: batch: 3 of 4 rows were not made"}));
        EXPECT_EQ(read_file(dir / "recipes/r.csv"), recipe);
        EXPECT_TRUE(fs::is_symlink(dir / "recipes/link.csv"));
        EXPECT_EQ(read_file(dir / "recipes/hard.csv"), recipe);
        EXPECT_EQ(read_file(dir / "recipes/one.bmp"), composed(dir, {"--face", "pale"}));
    }
}

// An output name with a control character makes no file: a bad row, reported with
// the character written out.
TEST(Batch, OutputNamesWithControlCharactersAreBadRows) {
    TempDir dir;
    make_cli_catalogue(dir / "catalogue");
    write_file(dir / "r.csv", "output,face\n\"line\nbreak.bmp\",pale\ntab\there.bmp,\nfine.bmp,\n");
    const CliResult run = run_cli({"batch", "r.csv", "--out-dir", "out", "-C", "catalogue"}, {dir.path()});
    EXPECT_EQ(run.exit_code, 1);
    const std::string tail =
        " has a control character (such as a tab or a line break), which no skin's file name "
        "should hold";
    EXPECT_EQ(lines_of(run.err), (std::vector<std::string>{
                                     "corvatex-cli: batch: r.csv:2: the output \"line\\nbreak.bmp\"" + tail,
                                     "corvatex-cli: batch: r.csv:4: the output \"tab\\there.bmp\"" + tail,
                                     "corvatex-cli: batch: 2 of 3 rows were not made"}));
    EXPECT_EQ(list_names(dir / "out"), (std::set<std::string>{"fine.bmp"}));
}

TEST(Batch, ARecipeThatCannotBeUsedMakesNothing) {
    struct Case {
        const char* what;
        std::string recipe;  // empty: no recipe file at all
        std::string message;
    } cases[] = {
        {"missing file", "", "corvatex-cli: batch: Cannot read \"r.csv\": file not found"},
        {"empty file", "\r\n\r\n", "corvatex-cli: batch: r.csv:1: the recipe has no header row"},
        {"no output column", "face,hands\r\npale,pale\r\n",
         "corvatex-cli: batch: r.csv:1: the header row has no \"output\" column"},
        {"unknown column", "output,hat\r\na.bmp,x\r\n",
         "corvatex-cli: batch: r.csv:1: unknown column \"hat\""},
        {"broken quoting in the header", "\"output\"x,face\r\n",
         "corvatex-cli: batch: r.csv:1: text after the closing quote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        make_cli_catalogue(dir / "catalogue");
        if (!c.recipe.empty()) write_file(dir / "r.csv", c.recipe);
        const CliResult run =
            run_cli({"batch", "r.csv", "--out-dir", "out", "-C", "catalogue"}, {dir.path()});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        EXPECT_FALSE(fs::exists(dir / "out"));
    }
}

TEST(Batch, UsageErrors) {
    TempDir dir;
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"batch", "r.csv"},
                                                      {"batch", "--out-dir", "out"},
                                                      {"batch", "r.csv", "extra.csv", "--out-dir", "out"},
                                                      {"batch", "r.csv", "--out-dir"}}) {
        const CliResult run = run_cli(arguments, {dir.path()});
        EXPECT_EQ(run.exit_code, 2) << arguments.size();
        EXPECT_NE(run.err.find("Usage: corvatex-cli batch RECIPE --out-dir DIR"), std::string::npos)
            << run.err;
    }
}

}  // namespace
}  // namespace cvx::test
