// import, run as a program: the parts cut as the import dialog cuts them, and every
// kind of name the import refuses refused with nothing written.

#include <gtest/gtest.h>

#include "cli_catalogue.h"
#include "cli_runner.h"
#include "import/part_import.h"
#include "skin/picture.h"

namespace cvx::test {
namespace {

namespace fs = std::filesystem;

// The expected pictures come from cut_part on the same skin, so this test holds the program to the
// library's cutting and does not check the cutting itself.
TEST(Import, CutsEachNamedPartIntoItsFolderAndList) {
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    make_base_skins(dir.path());
    // Read before the run, so that the last checks can show that one line was appended and the
    // older lines kept.
    const std::string face_list = read_file(dir / "catalogue/Face/content.txt");
    const CliResult run = run_cli({"import", "base.bmp", "-C", "catalogue", "--face", "Gr\xfcn Face",
                                   "--shoes", "old boots", "--pocket", "dark green"},
                                  {dir.path()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    const QImage source = load_picture((dir / "base.bmp").string()).value_or(QImage());
    struct Written {
        PartCategory category;
        // The file name is UTF-8 although the option was typed with the single byte FC for the ü.
        const char* file;
    } written[] = {{PartCategory::Face, "Face/Gr\xC3\xBCn Face.gif"},
                   {PartCategory::Shoes, "Shoes/old boots.gif"},
                   {PartCategory::Pocket, "Pocket/dark green.gif"}};
    for (const Written& w : written) {
        SCOPED_TRACE(w.file);
        const std::string bytes = read_file(dir / "catalogue" / w.file);
        // "BM" is the signature of a BMP file: the parts are written as BMP data under a .gif
        // name.
        ASSERT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_EQ(load_picture((dir / "catalogue" / w.file).string()).value_or(QImage()),
                  cut_part(source, w.category));
    }
    // The name typed in Windows-1252 is "Grün Face"; the ASCII list takes it in UTF-8.
    EXPECT_EQ(read_file(dir / "catalogue/Face/content.txt"), face_list + "Gr\xC3\xBCn Face\r\n");
    // The "\r" left at the end of the line shows that the new entry was closed with CR LF.
    EXPECT_EQ(lines_of(read_file(dir / "catalogue/Pocket/content.txt")).back(), "dark green\r");
    EXPECT_EQ(lines_of(read_file(dir / "catalogue/Shoes/content.txt")).back(), "old boots\r");
}

// `option` is given with its two dashes, because the test both passes it to the program and
// derives the expected caption from it.
struct BadName {
    const char* what;
    std::string option;
    std::string name;
    std::string reason;  // a part of the message
};

std::ostream& operator<<(std::ostream& os, const BadName& b) { return os << b.what; }

class ImportRefusal : public ::testing::TestWithParam<BadName> {};

TEST_P(ImportRefusal, NamesTheCategoryAndTheReasonAndWritesNothing) {
    const BadName& bad = GetParam();
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    make_base_skins(dir.path());
    // Taken after the set-up, so it covers the catalogue and the base skins. Comparing it again
    // after the run shows new, changed and missing files alike, as far as snapshot() records them.
    const auto before = snapshot(dir.path());
    // A good name in the first row: the refusal in a later row stops it too.
    const CliResult run = run_cli(
        {"import", "-C", "catalogue", "base.bmp", "--face", "fine", bad.option, bad.name}, {dir.path()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    // "--hands" loses its dashes, then 'h' - 'a' + 'A' gives 'H', so the message must start with
    // "Hands". This works only for options that are one word and begin with a lower-case ASCII
    // letter.
    std::string caption = bad.option.substr(2);
    caption[0] = static_cast<char>(caption[0] - 'a' + 'A');
    EXPECT_EQ(run.err.rfind("corvatex-cli: import: " + caption + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(bad.reason), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Nothing has been imported."), std::string::npos) << run.err;
    EXPECT_EQ(snapshot(dir.path()), before);
}

// The test already gives --face a good name, so the cases use the other categories. Device names
// are refused in either case and also before a dot, as "con" and "Aux.x" show. The 300 letters
// exceed the 255 bytes that common Linux file systems allow for a name. Test names are built from
// the index, since googletest takes only letters, digits and underscores there and the
// descriptions contain blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, ImportRefusal,
    ::testing::Values(
        BadName{"slash", "--hands", "a/b", "slash"}, BadName{"backslash", "--pocket", "..\\up", "backslash"},
        BadName{"dot", "--pants", ".", "name folders"}, BadName{"dot dot", "--shoes", "..", "name folders"},
        BadName{"comma", "--jacket", "red, blue", "comma"},
        BadName{"quote", "--hands", "say \"hi\"", "double quote"},
        BadName{"leading blank", "--pants", " left", "begins with a blank"},
        BadName{"control character", "--shoes", "tab\there", "control character"},
        BadName{"line break", "--pocket", "two\nlines", "control character"},
        BadName{"special text nothing", "--jacket", "<nothing>", "special text"},
        BadName{"special text loaded skin", "--hands", "<loaded skin>", "special text"},
        BadName{"too long", "--pants", std::string(300, 'z'), "too long for a file name"},
        BadName{"empty", "--shoes", "", "the name is empty"},
        BadName{"device name", "--pocket", "con", "Windows reserves it for a device"},
        BadName{"device name before a dot", "--hands", "Aux.x", "Windows reserves it for a device"},
        BadName{"colon", "--jacket", "a:b", "which Windows file names cannot hold"},
        BadName{"question mark", "--pants", "why?", "which Windows file names cannot hold"},
        BadName{"trailing dot", "--pants", "end.", "it ends in a dot"},
        BadName{"trailing blank", "--shoes", "boots ", "it ends in a blank"}),
    [](const ::testing::TestParamInfo<BadName>& info) { return "name" + std::to_string(info.index); });

// The byte FC before an "l" is not valid UTF-8, so both lists count as Windows-1252. A new name
// then has to fit that code page.
TEST(Import, AnAnsiListFileTakesANameInItsCodePageAndRefusesOneItCannotHold) {
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    make_base_skins(dir.path());
    write_file(dir / "catalogue/Face/content.txt", "normal\r\nM\xFCller\r\n");  // Windows-1252
    write_file(dir / "catalogue/Hands/content.txt", "normal\r\nM\xFCller\r\n");

    const auto before = snapshot(dir.path());
    // "Zoë" fits the Face list, but the Cyrillic letter has no place in the Hands list, and that
    // one name stops the whole import. The literal is split after \x96 because the "a" that
    // follows would otherwise be read as a further hex digit.
    const CliResult refused =
        run_cli({"import", "-C", "catalogue", "base.bmp", "--face", "Zo\xC3\xAB", "--hands",
                 "\xD0\x96"
                 "an"},
                {dir.path()});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err,
              "corvatex-cli: import: Hands: the name \"\xD0\x96"
              "an\" cannot be added to the list file "
              "\"Hands/content.txt\": it is ANSI text (Windows-1252), which has no letter "
              "\"\xD0\x96\"; saved as UTF-8 it can hold every name. Nothing has been imported.\n");
    // The Face name was acceptable by itself, so an unchanged folder shows that all names are
    // checked before the first is written.
    EXPECT_EQ(snapshot(dir.path()), before);

    const CliResult run =
        run_cli({"import", "-C", "catalogue", "base.bmp", "--face", "Zo\xC3\xAB"}, {dir.path()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The two UTF-8 bytes C3 AB of the ë become the one byte EB in the list, while the picture's
    // file name below keeps UTF-8.
    EXPECT_EQ(read_file(dir / "catalogue/Face/content.txt"), "normal\r\nM\xFCller\r\nZo\xEB\r\n");
    EXPECT_TRUE(fs::exists(dir / "catalogue/Face/Zo\xC3\xAB.gif"));
    // Composing with the new name shows that the list entry in Windows-1252 and the file name in
    // UTF-8 are brought together again.
    const CliResult composed =
        run_cli({"compose", "-C", "catalogue", "--face", "Zo\xC3\xAB", "-o", "out.bmp"}, {dir.path()});
    EXPECT_EQ(composed.exit_code, 0) << composed.err;
}

TEST(Import, AMissingCategoryFolderIsRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    make_base_skins(dir.path());
    // Removed before the snapshot, so the comparison at the end also fails if the import creates
    // the folder itself. Face could be imported, which makes a half-finished import visible.
    fs::remove_all(dir / "catalogue/Hands");
    const auto before = snapshot(dir.path());
    const CliResult run =
        run_cli({"import", "-C", "catalogue", "base.bmp", "--face", "fine", "--hands", "h"}, {dir.path()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err.rfind("corvatex-cli: import: Hands: the catalogue folder \"Hands\" was not found", 0),
              0u)
        << run.err;
    EXPECT_EQ(snapshot(dir.path()), before);
}

// No base skins are made here, so "none.bmp" does not exist in any of the runs. Exit code 1 stands
// for work that failed, 2 for a wrong command line.
TEST(Import, ASkinThatCannotBeReadOrNoPartNamedWritesNothing) {
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    const auto before = snapshot(dir.path());
    const CliResult missing = run_cli({"import", "-C", "catalogue", "none.bmp", "--face", "x"}, {dir.path()});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.err, "corvatex-cli: import: Cannot read \"none.bmp\": file not found\n");
    // With no part named the result is 2 although the skin is missing as well: the command line is
    // judged before the file is read.
    const CliResult nothing = run_cli({"import", "-C", "catalogue", "none.bmp"}, {dir.path()});
    EXPECT_EQ(nothing.exit_code, 2);
    const CliResult no_skin = run_cli({"import", "-C", "catalogue", "--face", "x"}, {dir.path()});
    EXPECT_EQ(no_skin.exit_code, 2);
    EXPECT_NE(no_skin.err.find("missing argument SKIN"), std::string::npos) << no_skin.err;
    const CliResult accessory =
        run_cli({"import", "-C", "catalogue", "none.bmp", "--face-accessory", "x"}, {dir.path()});
    EXPECT_EQ(accessory.exit_code, 2) << "accessories are not imported";
    // One snapshot from before the first run serves for all four of them.
    EXPECT_EQ(snapshot(dir.path()), before);
}

}  // namespace
}  // namespace cvx::test
