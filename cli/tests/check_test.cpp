// check, run as a program: a table of small catalogues broken in one way each gives
// exactly that finding; the starter catalogue has nothing but notes.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "cli_runner.h"
#include "skin/picture.h"
#include "test_support/catalogue_fixture.h"
#include "test_support/picture_fixtures.h"

namespace cvx::test {
namespace {

namespace fs = std::filesystem;

// One row of the table: how to spoil a clean catalogue and what check must then answer.
struct Broken {
    const char* what;
    // Called with the catalogue's root folder after the clean catalogue has been written, so it
    // can change, remove or add files there.
    std::function<void(const fs::path&)> damage;
    // Compared as a prefix of the printed line, so whatever follows it is not pinned down.
    std::string finding;  // the one line printed, without its message's tail
    // 1 in the rows that expect an error, 0 in those that expect a warning or a note.
    int exit_code;
};

// GoogleTest prints a failing test's parameter through this operator; without it the message would
// show the struct's raw bytes. It has to stay in Broken's own namespace to be found by
// argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Broken& b) { return os << b.what; }

// Holds no state: a test gets its row from GetParam() and makes its own temporary folder, so rows
// cannot affect one another.
class CheckFinding : public ::testing::TestWithParam<Broken> {};

// Writes a clean catalogue, applies the row's damage, runs check and expects one line on standard
// output and none on standard error. Because the line count is checked too, a row's damage must
// not cause a second finding on the side.
TEST_P(CheckFinding, ReportsExactlyThatOne) {
    const Broken& broken = GetParam();
    TempDir dir;
    write_clean_catalogue(dir / "catalogue");
    broken.damage(dir / "catalogue");
    // Taken after the damage and before the run, so the comparison at the end shows changes made
    // by check and not those made by the row.
    const auto before = snapshot(dir.path());
    const CliResult run = run_cli({"check", "-C", "catalogue"}, {dir.path()});
    EXPECT_EQ(run.exit_code, broken.exit_code) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = lines_of(run.out);
    // ASSERT and not EXPECT: with no line printed, lines[0] below would read past the end of an
    // empty vector, so the test has to stop here.
    ASSERT_EQ(lines.size(), 1u) << run.out;
    // substr clips its count to the line's length, so a line shorter than the expected text fails
    // the comparison and does not throw.
    EXPECT_EQ(lines[0].substr(0, broken.finding.size()), broken.finding);
    EXPECT_EQ(snapshot(dir.path()), before) << "check writes nothing";
}

// remove_all serves files and whole folders alike, as the "Shoes" row needs. It does not complain
// about a path that does not exist, so a mistyped path shows up later, as a row without its
// finding.
void remove_file(const fs::path& path) { fs::remove_all(path); }

INSTANTIATE_TEST_SUITE_P(
    Table, CheckFinding,
    ::testing::Values(
        // errors
        Broken{"missing list file", [](const fs::path& r) { remove_file(r / "Pants/content.txt"); },
               "Pants/content.txt:0: error: cannot read the list file: file not found", 1},
        Broken{"missing category folder", [](const fs::path& r) { remove_file(r / "Shoes"); },
               "Shoes/content.txt:0: error: cannot read the list file: folder not found", 1},
        Broken{"list file that is a folder",
               [](const fs::path& r) {
                   // The file has to go first, since a folder cannot be made at a path that a file
                   // still holds.
                   remove_file(r / "Hands/content.txt");
                   fs::create_directory(r / "Hands/content.txt");
               },
               "Hands/content.txt:0: error: cannot read the list file: is a folder", 1},
        Broken{"empty list file",
               [](const fs::path& r) { write_file(r / "Pocket/content.txt", " \r\n\r\n"); },
               "Pocket/content.txt:0: error: the list file names no part", 1},
        Broken{
            "missing picture",
            [](const fs::path& r) { write_file(r / "Face/content.txt", "plain\r\nbald\r\n"); },
            "Face/content.txt:2: error: \"bald\": cannot read its picture \"Face/bald.gif\": file not found",
            1},
        Broken{"picture that is no picture",
               [](const fs::path& r) { write_file(r / "Jacket/plain.gif", "not a picture at all"); },
               "Jacket/content.txt:1: error: \"plain\": cannot read its picture \"Jacket/plain.gif\": not a "
               "BMP, GIF, JPEG or PNG picture",
               1},
        Broken{"damaged picture",
               [](const fs::path& r) {
                   // The picture holds BMP data in spite of its .gif name, so it can be spoiled at
                   // a fixed offset.
                   std::string bmp = read_file(r / "Pants/plain.gif");
                   // In a BMP the width is the four bytes at offset 18, after the 14-byte file
                   // header and the 4-byte size of the info header. The signature at the start
                   // stays, so the file is still recognised as a BMP and reported as damaged,
                   // unlike the row above, where no format is recognised.
                   bmp[18] = bmp[19] = bmp[20] = bmp[21] = 0;  // width 0
                   write_file(r / "Pants/plain.gif", bmp);
               },
               "Pants/content.txt:1: error: \"plain\": cannot read its picture \"Pants/plain.gif\": damaged "
               "picture",
               1},
        Broken{"picture cut short",
               [](const fs::path& r) {
                   // The cut comes off the end, so the headers survive and the pixel data runs
                   // short. The file must be well over 500 bytes: with fewer, the unsigned
                   // subtraction would wrap round and substr would return the file uncut.
                   const std::string bmp = read_file(r / "Shoes/plain.gif");
                   write_file(r / "Shoes/plain.gif", bmp.substr(0, bmp.size() - 500));
               },
               "Shoes/content.txt:1: error: \"plain\": cannot read its picture \"Shoes/plain.gif\": picture "
               "data ends "
               "early (truncated file)",
               1},
        Broken{
            "accessory without its alpha picture",
            [](const fs::path& r) { remove_file(r / "FaceAc/mask alpha.gif"); },
            "FaceAc/content.txt:1: error: \"mask\": the accessory has no usable alpha picture: cannot read "
            "\"FaceAc/mask alpha.gif\": file not found",
            1},
        Broken{"name the import refuses (special text)",
               [](const fs::path& r) {
                   // The picture exists under the refused name and has the 28 x 28 pixels of
                   // Pocket parts, so neither a missing picture nor a wrong size adds a second
                   // line.
                   save_picture(solid(28, 28, 0), r / "Pocket/<loaded skin>.gif");
                   write_file(r / "Pocket/content.txt", "plain\r\n<loaded skin>\r\n");
               },
               "Pocket/content.txt:2: error: \"<loaded skin>\": the part import would refuse this name: ", 1},
        Broken{"name the import refuses (backslash)",
               [](const fs::path& r) {
                   // The backslash in the listed name leads into a folder: left\glove belongs to
                   // Left/glove.gif, although the letter case differs as well.
                   save_picture(solid(32, 72, 0), r / "Hands/Left/glove.gif");
                   write_file(r / "Hands/content.txt", "plain\r\nleft\\glove\r\n");
               },
               "Hands/content.txt:2: error: \"left\\glove\": the part import would refuse this name: it "
               "contains a "
               "backslash",
               1},
        Broken{"name the import refuses (quoted leading blank)",
               [](const fs::path& r) {
                   // The file name begins with the blank too, so it agrees with the listed name.
                   save_picture(solid(128, 128, 0), r / "Face/ old.gif");
                   // The quotes make the blank part of the name; the expected finding shows it as
                   // " old".
                   write_file(r / "Face/content.txt", "plain\r\n\" old\"\r\n");
               },
               "Face/content.txt:2: error: \" old\": the part import would refuse this name: it begins with "
               "a blank",
               1},
        // A name Windows cannot hold is one error, and its picture is not looked for.
        Broken{"name Windows reserves for a device",
               [](const fs::path& r) { write_file(r / "Face/content.txt", "plain\r\nAux.skin\r\n"); },
               "Face/content.txt:2: error: \"Aux.skin\": the part import would refuse this name: Windows "
               "reserves it for a device",
               1},
        Broken{"name Windows cannot hold (colon)",
               [](const fs::path& r) {
                   // Linux allows a colon in a file name, so this picture can be made. The row
                   // also shows that a picture whose listed name is refused is not noted as
                   // unlisted.
                   save_picture(solid(64, 128, 0), r / "Pants/a:b.gif");
                   write_file(r / "Pants/content.txt", "plain\r\na:b\r\n");
               },
               "Pants/content.txt:2: error: \"a:b\": the part import would refuse this name: it contains "
               "\":\", which Windows file names cannot hold",
               1},
        Broken{"name Windows cannot hold (a dot at its end)",
               [](const fs::path& r) { write_file(r / "Shoes/content.txt", "plain\r\nold.\r\n"); },
               "Shoes/content.txt:2: error: \"old.\": the part import would refuse this name: it ends in a "
               "dot",
               1},
        Broken{"empty name", [](const fs::path& r) { write_file(r / "Jacket/content.txt", "plain,\r\n"); },
               "Jacket/content.txt:1: error: an empty name", 1},
        // warnings
        Broken{"picture of another size",
               [](const fs::path& r) { save_picture(solid(28, 29, 0), r / "Pocket/plain.gif"); },
               "Pocket/content.txt:1: warning: \"plain\": the picture \"Pocket/plain.gif\" is 28 x 29 "
               "pixels; Pocket "
               "parts are 28 x 28",
               0},
        Broken{"accessory not white where its alpha is white",
               [](const fs::path& r) {
                   QImage picture = load_picture((r / "JacketAc/patch.gif").string()).value_or(QImage());
                   // 0xfe is one step below full in each channel, so even the nearest grey counts
                   // as not white. The coordinates are x 100, y 200, in the order the message
                   // prints them.
                   picture.setPixel(100, 200, 0xfffefefeu);
                   save_picture(picture, r / "JacketAc/patch.gif");
               },
               "JacketAc/content.txt:1: warning: \"patch\": the picture \"JacketAc/patch.gif\" is not white "
               "at 1 pixel "
               "where its alpha picture is white (the first at 100, 200)",
               0},
        Broken{"alpha picture with grey",
               [](const fs::path& r) {
                   QImage alpha = load_picture((r / "FaceAc/mask alpha.gif").string()).value_or(QImage());
                   // Two pixels off the convention: a middle grey, and a colour one step of blue
                   // away from black, which shows that black is matched exactly. Both are counted,
                   // giving "2 pixels", and the one in the upper row, at 6, 7, is named as the
                   // first.
                   alpha.setPixel(6, 7, 0xff808080u);
                   alpha.setPixel(8, 9, 0xff000001u);
                   save_picture(alpha, r / "FaceAc/mask alpha.gif");
               },
               "FaceAc/content.txt:1: warning: \"mask\": the alpha picture \"FaceAc/mask alpha.gif\" has 2 "
               "pixels "
               "neither black nor white (the first at 6, 7)",
               0},
        Broken{"name listed twice",
               [](const fs::path& r) { write_file(r / "Hands/content.txt", "plain\r\n\r\nPlain\r\n"); },
               "Hands/content.txt:3: warning: \"Plain\" is listed twice (first on line 1 as \"plain\")", 0},
        // notes
        Broken{"picture no list names",
               [](const fs::path& r) {
                   // The capital extension still counts as a picture's.
                   save_picture(solid(128, 128, 0), r / "Face/spare.GIF");
                   // This file is in no list either, but it holds no picture, so the one expected
                   // line is about spare.GIF.
                   write_file(r / "Face/readme.txt", "not a picture");
               },
               "Face/spare.GIF:0: note: no list entry names this picture", 0},
        Broken{"picture no list names, by its content",
               [](const fs::path& r) { save_picture(solid(64, 128, 0), r / "Pants/old.bmp"); },
               "Pants/old.bmp:0: note: no list entry names this picture", 0},
        Broken{"LF line ends", [](const fs::path& r) { write_file(r / "Shoes/content.txt", "plain\n\n"); },
               "Shoes/content.txt:1: note: the line ends in LF, not CR LF; 1 more line does not end in CR LF "
               "either",
               0},
        Broken{"lone CR line ends",
               [](const fs::path& r) { write_file(r / "Pants/content.txt", "\r\nplain\r\r\r"); },
               "Pants/content.txt:2: note: the line ends in CR alone, not CR LF; 2 more lines do not end", 0},
        Broken{"no line end at the end",
               [](const fs::path& r) { write_file(r / "Hands/content.txt", "plain"); },
               "Hands/content.txt:1: note: the last line has no line end (CR LF)", 0}));

TEST(Check, ACleanCatalogueHasNoFinding) {
    TempDir dir;
    write_clean_catalogue(dir / "catalogue");
    // Run without -C from inside the catalogue, so this also covers the current folder being taken
    // as the catalogue.
    const CliResult run = run_cli({"check"}, {dir / "catalogue"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const CliResult json = run_cli({"check", "--json"}, {dir / "catalogue"});
    // Without findings the JSON form still prints an empty array, so a program reading it gets
    // valid JSON, whereas the plain form prints nothing.
    EXPECT_EQ(json.out, "[]\n");
}

// Among what this holds the starter catalogue to: every accessory keeps the alpha
// convention (its alpha picture black or white, and the accessory white wherever
// its alpha picture is white, or it would tint the part below).
TEST(Check, TheStarterCatalogueHasNothingButNotes) {
    TempDir dir;
    copy_starter_catalogue(dir / "catalogue");
    const CliResult run = run_cli({"check", "-C", "catalogue"}, {dir.path()});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    // Exit code 0 rules out errors but not warnings, so the severity of the printed lines is
    // checked as well. With no output the loop has nothing to check and the test passes.
    for (const std::string& line : lines_of(run.out))
        EXPECT_NE(line.find(": note: "), std::string::npos) << line;
}

// Runs check twice per case: first on a list whose names have their pictures, which must give no
// finding, then with a name added that has none. The message must spell that name in UTF-8
// whatever the list's encoding: the byte FC of the Windows-1252 lists comes out as C3 BC.
TEST(Check, NamesOfEveryKindOfListFileFindTheirPicturesByTheirLetters) {
    // "Müller" has its picture (named in UTF-8, as Linux names files, or by the list
    // file's own bytes, as a catalogue copied byte for byte from Windows has it);
    // "Jürgen" has none.
    const struct {
        const char* what;
        // list and missing_line must share an encoding, since they are joined into one file.
        // picture is the file name's exact bytes; in the last case they are not valid UTF-8.
        std::string list, missing_line, picture;
    } cases[] = {
        {"Windows-1252", "M\xFCller\r\nplain\r\n", "J\xFCrgen\r\n", "M\xC3\xBCller.gif"},
        {"UTF-8", "M\xC3\xBCller\r\nplain\r\n", "J\xC3\xBCrgen\r\n", "M\xC3\xBCller.gif"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFM\xC3\xBCller\r\nplain\r\n", "J\xC3\xBCrgen\r\n",
         "M\xC3\xBCller.gif"},
        {"Windows-1252, the picture named in it", "M\xFCller\r\nplain\r\n", "J\xFCrgen\r\n", "M\xFCller.gif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_clean_catalogue(dir / "catalogue");
        // Saved at 128 x 128, as the other Face pictures here are, so that the first run stays
        // free of a size warning.
        save_picture(solid(128, 128, 0x336699), dir / "catalogue/Face" / c.picture);
        write_file(dir / "catalogue/Face/content.txt", c.list);
        const CliResult clean = run_cli({"check", "-C", "catalogue"}, {dir.path()});
        EXPECT_EQ(clean.exit_code, 0) << clean.err;
        EXPECT_EQ(clean.out, "");

        write_file(dir / "catalogue/Face/content.txt", c.list + c.missing_line);
        const CliResult missing = run_cli({"check", "-C", "catalogue"}, {dir.path()});
        EXPECT_EQ(missing.exit_code, 1) << missing.err;
        EXPECT_EQ(missing.out,
                  "Face/content.txt:3: error: \"J\xC3\xBCrgen\": cannot read its picture "
                  "\"Face/J\xC3\xBCrgen.gif\": file not found\n");
    }
}

// Compares the whole JSON text, so layout, key order and escaped quotes are pinned along with the
// order of findings: by line within the list file, not by severity, and then the unlisted picture.
TEST(Check, FindingsInJsonAndInOrder) {
    TempDir dir;
    write_clean_catalogue(dir / "catalogue");
    // One finding a line: LF alone, a repeated name, a name without a picture. The second b is
    // written \x62 because a hex escape takes in all hex digits that follow, so a plain b after
    // \xe9 would become part of it. Byte E9 is é in Windows-1252 and is expected back as the UTF-8
    // bytes C3 A9.
    write_file(dir / "catalogue/Face/content.txt", "plain\nplain\r\nb\xe9\x62\xe9\r\n");
    // At 10 x 10 this is not the size of the Face pictures used elsewhere, yet one note is
    // expected for it: the size warning is for pictures that a list names.
    save_picture(solid(10, 10, 0), dir / "catalogue/Face/extra.gif");
    const CliResult run = run_cli({"check", "--json", "-C", "catalogue"}, {dir.path()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out,
              "[\n"
              "  {\"path\": \"Face/content.txt\", \"line\": 1, \"severity\": \"note\", \"message\": \"the "
              "line ends in "
              "LF, not CR LF\"},\n"
              "  {\"path\": \"Face/content.txt\", \"line\": 2, \"severity\": \"warning\", \"message\": "
              "\"\\\"plain\\\" "
              "is listed twice (first on line 1)\"},\n"
              "  {\"path\": \"Face/content.txt\", \"line\": 3, \"severity\": \"error\", \"message\": "
              "\"\\\"b\xc3\xa9\x62\xc3\xa9\\\": cannot read its picture "
              "\\\"Face/b\xc3\xa9\x62\xc3\xa9.gif\\\": file not "
              "found\"},\n"
              "  {\"path\": \"Face/extra.gif\", \"line\": 0, \"severity\": \"note\", \"message\": \"no list "
              "entry names "
              "this picture\"}\n"
              "]\n");
}

TEST(Check, UsageErrorsAndAMissingCatalogueFolder) {
    TempDir dir;
    // The folder is empty, so exit code 2 and not 1 shows that a surplus argument is refused
    // before a missing catalogue is reported.
    const CliResult extra = run_cli({"check", "now"}, {dir.path()});
    EXPECT_EQ(extra.exit_code, 2);
    const CliResult unknown = run_cli({"check", "--fix"}, {dir.path()});
    EXPECT_EQ(unknown.exit_code, 2);
    // The command line is well formed here and the folder it names is missing, which is a failure
    // of the run: exit code 1, with a message but no usage error.
    const CliResult missing = run_cli({"check", "-C", "nowhere"}, {dir.path()});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.err,
              "corvatex-cli: check: Cannot use the catalogue folder \"nowhere\": folder not found\n");
}

}  // namespace
}  // namespace cvx::test
