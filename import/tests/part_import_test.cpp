// The part import without widgets: name checks, cutting, writing pictures, list
// files and the refresh of the part lists.

#include <gtest/gtest.h>

#include <unistd.h>
#include <QImage>
#include <cstdint>
#include <filesystem>

#include "catalogue/part_category.h"
#include "catalogue/part_region.h"
#include "editing/fill_lists.h"
#include "editing/memory_part_lists.h"
#include "import/part_import.h"
#include "import_fixture.h"
#include "skin/picture.h"
#include "skin/skin_canvas.h"

namespace cvx {
namespace {
namespace fs = std::filesystem;
using test::FileSizeLimit;
using test::position_coded;
using test::position_colour;
using test::TempCatalogue;

// Builds the rows of a dialog in which just the given categories are ticked. Each name lands at
// its category's index, so the order of the arguments does not matter, and a ticked row may have
// an empty name. Only the six base categories have a row, so an accessory category must not be
// passed.
ImportRows rows_with(std::initializer_list<std::pair<PartCategory, std::string>> named) {
    ImportRows rows;
    for (const auto& [c, name] : named) rows[category_index(c)] = {true, name};
    return rows;
}

// Reads four bytes, lowest first: 80 00 00 00 gives 128. The casts to uint8_t keep bytes from 0x80
// up from being sign-extended, and the top byte becomes unsigned before its shift because it could
// overflow an int. The caller must make sure that four bytes are there.
std::uint32_t le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

// A readable test name for a name case: its index and its letters and digits.
std::string case_name(int index, const std::string& name) {
    // GoogleTest wants parameter names that are unique and made of letters, digits and
    // underscores. Dropping the other characters turns "a>b" and "a:b" both into "ab"; the index
    // in front keeps them apart. Only the first 20 bytes are looked at, which keeps the long-name
    // cases short.
    std::string out = std::to_string(index);
    for (char ch : name.substr(0, 20))
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) out += ch;
    return out;
}

// ---------------------------------------------------------------------------
// Name checks

struct NameCase {
    std::string name;
    const char* reason_part;  // nullptr: accepted
};

// GoogleTest finds this by its name and prints a case with it. Going through case_name keeps
// control characters and stray bytes out of the test output; substr(1) takes off the "0" of the
// index passed in.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << (c.reason_part ? "refused " : "accepted ") << case_name(0, c.name).substr(1);
}

class NameCheck : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameCheck, RefusesExactlyTheNamesThatWouldNotRoundTrip) {
    const NameCase& c = GetParam();
    // The folder decides the length limit. The table expects 251 bytes to pass and 252 to fail, so
    // the file system of the temporary folder has to allow names of 255 bytes.
    const Status checked = check_part_name(c.name, fs::temp_directory_path().string());
    const std::string why = checked.message();
    if (c.reason_part == nullptr) {
        EXPECT_TRUE(checked.ok()) << "name [" << c.name << "] gave [" << why << "]";
    } else {
        EXPECT_FALSE(checked.ok());
        EXPECT_EQ(checked.file(), "") << "a refused name concerns no file";
        // Looking for a piece of the reason shows which rule refused the name. "<nothing>" must be
        // refused as a special text, not for its "<", and "." as a folder, not for ending in a
        // dot.
        EXPECT_NE(why.find(c.reason_part), std::string::npos)
            << "name [" << c.name << "] gave [" << why << "]";
    }
}

// Several accepted names sit just beside a refused one: "com10" and "lpt0" next to the device
// numbers 1 to 9, "console" next to "con", 251 bytes next to 252. The name with a zero byte is
// given its length of 3, since a plain literal would end at that byte.
INSTANTIATE_TEST_SUITE_P(
    Table, NameCheck,
    ::testing::Values(
        // accepted: names the list reader gives back unchanged and Windows can hold
        NameCase{"red", nullptr}, NameCase{"dark green", nullptr}, NameCase{"normal", nullptr},
        NameCase{"a.b", nullptr}, NameCase{".x", nullptr}, NameCase{"it's", nullptr},
        NameCase{"\xC4rger", nullptr},  // Latin-1 byte above 127
        NameCase{"(new) [2] {3} #4 & 5%", nullptr}, NameCase{"console", nullptr}, NameCase{"com10", nullptr},
        NameCase{"lpt0", nullptr}, NameCase{"nul-face", nullptr}, NameCase{std::string(251, 'n'), nullptr},
        // Windows cannot hold them: its reserved characters, a device name before the
        // first dot in any letter case, a blank or a dot at the end
        NameCase{"<new>", "Windows file names"}, NameCase{"a>b", "Windows file names"},
        NameCase{"a:b", "Windows file names"}, NameCase{"c:", "Windows file names"},
        NameCase{"a*b", "Windows file names"}, NameCase{"a?b", "Windows file names"},
        NameCase{"a|b", "Windows file names"}, NameCase{"con", "device"}, NameCase{"NUL", "device"},
        NameCase{"Aux", "device"}, NameCase{"prn", "device"}, NameCase{"aux.x", "device"},
        NameCase{"Com1", "device"}, NameCase{"COM9.old", "device"}, NameCase{"lpt1", "device"},
        NameCase{"LpT9", "device"}, NameCase{"con .x", "device"},
        NameCase{"trailing blank ", "ends in a blank"}, NameCase{"ends.", "ends in a dot"},
        NameCase{"...", "ends in a dot"},
        // would change the path
        NameCase{"a/b", "slash"}, NameCase{"../x", "slash"}, NameCase{"a\\b", "backslash"},
        NameCase{".", "name folders"}, NameCase{"..", "name folders"},
        // would not read back as the same single entry
        NameCase{"red, blue", "comma"}, NameCase{"a\"b", "double quote"},
        NameCase{"\"quoted\"", "double quote"}, NameCase{" lead", "begins with a blank"},
        NameCase{"   ", "begins with a blank"}, NameCase{"\tlead", "control character"},
        NameCase{"a\tb", "control character"}, NameCase{"two\r\nlines", "control character"},
        NameCase{"a\nb", "control character"}, NameCase{std::string("a\0b", 3), "control character"},
        NameCase{"del\x7f", "control character"},
        // the two special texts of the lists
        NameCase{"<nothing>", "special text"}, NameCase{"<loaded skin>", "special text"},
        // the file system's limit: 252 bytes and ".gif" make 256
        NameCase{std::string(252, 'n'), "too long"}),
    [](const ::testing::TestParamInfo<NameCase>& info) {
        return case_name(static_cast<int>(info.index), info.param.name);
    });

// Calls the Windows check by itself, because check_part_name reports some of these names under
// other rules first. There a double quote is refused on behalf of the list file, while here it is
// a reserved character.
TEST(WindowsNameRefusal, ReservedCharactersDeviceNamesAndTheEndOfTheName) {
    for (const char* name : {"a<b", "a>b", "c:x", "a|b", "what?", "star*", "say \"hi\""})
        EXPECT_NE(check_windows_name(name).message().find("Windows file names"), std::string::npos) << name;
    for (const char* name : {"a\tb", "line\nbreak", "del\x7f"})
        EXPECT_NE(check_windows_name(name).message().find("control character"), std::string::npos) << name;
    // "PRN " also ends in a blank, but the device test runs before the tests on the end of the
    // name, so the device is the reason given.
    for (const char* name : {"CON", "con", "Aux", "nul.x", "COM1", "lpt9", "PRN ", "aux .gif"})
        EXPECT_NE(check_windows_name(name).message().find("device"), std::string::npos) << name;
    EXPECT_EQ(check_windows_name("blank ").message(),
              "it ends in a blank, which Windows drops from the end of a name");
    EXPECT_EQ(check_windows_name("dot.").message(),
              "it ends in a dot, which Windows drops from the end of a name");
    // " lead" passes here and is refused only by check_part_name, as a leading blank is a matter
    // of the list file. ".x" has an empty stem, and "lpt" has no digit.
    for (const char* name : {"console", "COM0", "COM10", "normal", "a.b", "lpt", ".x", " lead"})
        EXPECT_TRUE(check_windows_name(name).ok()) << name;
}

// ---------------------------------------------------------------------------
// Cutting

TEST(CutPart, EachRowHasItsPartSizeAndTheCutPixels) {
    // Each pixel's colour is derived from its position, so a cut taken from the wrong place shows
    // up as wrong colours and not only as a wrong size.
    const QImage source = position_coded(256, 256);
    struct Expect {
        PartCategory c;
        int x, y, w, h;
    };
    // The rectangles are written out here instead of being read from part_region, so a changed
    // table entry fails the test. Hands covers rows 128 to 199 and Pocket starts at row 200,
    // directly below it.
    for (const Expect& e :
         {Expect{PartCategory::Face, 128, 0, 128, 128}, Expect{PartCategory::Jacket, 0, 0, 128, 256},
          Expect{PartCategory::Pants, 128, 128, 64, 128}, Expect{PartCategory::Pocket, 228, 200, 28, 28},
          Expect{PartCategory::Shoes, 192, 128, 32, 72}, Expect{PartCategory::Hands, 224, 128, 32, 72}}) {
        const QImage part = cut_part(source, e.c);
        ASSERT_EQ(part.size(), QSize(e.w, e.h)) << static_cast<int>(e.c);
        // Counted and checked once per part: a shifted jacket cut could otherwise report up to 128
        // x 256 = 32768 failures. The mask leaves the alpha byte out of the comparison.
        int wrong = 0;
        for (int y = 0; y < e.h; ++y)
            for (int x = 0; x < e.w; ++x)
                wrong += (part.pixel(x, y) & 0xffffff) != (position_colour(e.x + x, e.y + y) & 0xffffff);
        EXPECT_EQ(wrong, 0) << static_cast<int>(e.c);
    }
}

TEST(CutPart, PocketFromRow200AndShoesFromColumn192) {
    const QImage source = position_coded(256, 256);
    // In these pictures green carries the row and red the column. The pocket's 28 rows therefore
    // run from 200 to 227, and the 32 columns of the shoes from 192 to 223.
    EXPECT_EQ(qGreen(cut_part(source, PartCategory::Pocket).pixel(0, 0)), 200);
    EXPECT_EQ(qGreen(cut_part(source, PartCategory::Pocket).pixel(0, 27)), 227);
    EXPECT_EQ(qRed(cut_part(source, PartCategory::Shoes).pixel(0, 0)), 192);
    EXPECT_EQ(qRed(cut_part(source, PartCategory::Shoes).pixel(31, 0)), 223);
}

TEST(CutPart, PixelsOutsideASmallerSourceAreBlack) {
    // 200 x 150: the face cut (128, 0, 128, 128) has columns 128-199 inside it.
    const QImage source = position_coded(200, 150);
    const QImage face = cut_part(source, PartCategory::Face);
    ASSERT_EQ(face.size(), QSize(128, 128));
    EXPECT_EQ(face.pixel(0, 0) & 0xffffff, position_colour(128, 0) & 0xffffff);
    // Column 71 of the part is source column 128 + 71 = 199, the last one there is; column 72
    // would be 200 and is black. The height plays no part here, since the face needs rows 0 to 127
    // of 150.
    EXPECT_EQ(face.pixel(71, 127) & 0xffffff, position_colour(199, 127) & 0xffffff);
    EXPECT_EQ(face.pixel(72, 0) & 0xffffff, 0u);
    EXPECT_EQ(face.pixel(127, 127) & 0xffffff, 0u);
    // The hands cut lies wholly outside: all black, still 32 x 72.
    const QImage hands = cut_part(source, PartCategory::Hands);
    ASSERT_EQ(hands.size(), QSize(32, 72));
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(hands.pixel(x, y) & 0xffffff, 0u);
}

TEST(CutPart, ALargerSourceGivesThePartSizeToo) {
    const QImage source = position_coded(400, 300);
    EXPECT_EQ(cut_part(source, PartCategory::Jacket).size(), QSize(128, 256));
    // The cut stays at one-to-one scale in a larger picture: the last face pixel comes from (128 +
    // 127, 127) = (255, 127), and the columns from 256 on are not used.
    EXPECT_EQ(cut_part(source, PartCategory::Face).pixel(127, 127) & 0xffffff,
              position_colour(255, 127) & 0xffffff);
}

// ---------------------------------------------------------------------------
// Writing parts

TEST(ImportParts, WritesUncompressed24BitBmpsOfThePartSizesWithTheCutPixels) {
    TempCatalogue cat;
    const QImage source = position_coded(256, 256);
    // Every row has a name of its own, so a picture written into the wrong folder would be missed
    // under its expected path below.
    const ImportResult r = import_selected_parts(cat.catalogue(), source,
                                                 rows_with({{PartCategory::Face, "f1"},
                                                            {PartCategory::Jacket, "j1"},
                                                            {PartCategory::Pants, "p1"},
                                                            {PartCategory::Pocket, "k1"},
                                                            {PartCategory::Shoes, "s1"},
                                                            {PartCategory::Hands, "h1"}}));
    EXPECT_EQ(r.outcome, ImportResult::Outcome::Done);
    EXPECT_EQ(r.imported, 6);
    EXPECT_EQ(r.message, "Skin parts have been successfully imported!");

    struct Expect {
        const char* file;
        int x, y, w, h;  // the cut rectangle
    };
    // The folders are spelled "face\" ... by the import and found as "Face" ...
    for (const Expect& e :
         {Expect{"Face/f1.gif", 128, 0, 128, 128}, Expect{"Jacket/j1.gif", 0, 0, 128, 256},
          Expect{"Pants/p1.gif", 128, 128, 64, 128}, Expect{"Pocket/k1.gif", 228, 200, 28, 28},
          Expect{"Shoes/s1.gif", 192, 128, 32, 72}, Expect{"Hands/h1.gif", 224, 128, 32, 72}}) {
        ASSERT_TRUE(cat.exists(e.file)) << e.file;
        const std::string b = cat.read(e.file);
        // A BMP begins with a 14-byte file header and a 40-byte info header. The fixed offsets
        // read below lie within these 54 bytes, so a shorter file has to stop the test here.
        ASSERT_GE(b.size(), 54u);
        EXPECT_EQ(b.substr(0, 2), "BM") << e.file;
        EXPECT_EQ(le32(b, 18), static_cast<std::uint32_t>(e.w)) << e.file;
        EXPECT_EQ(le32(b, 22), static_cast<std::uint32_t>(e.h)) << e.file;  // bottom-up
        EXPECT_EQ(static_cast<int>(b[28]), 24) << e.file;                   // bits per pixel
        EXPECT_EQ(le32(b, 30), 0u) << e.file;                               // BI_RGB
        // BMP rows are padded to a multiple of 4 bytes. The pocket's 28 x 3 = 84 bytes need no
        // padding, which gives 54 + 84 x 28 = 2406 bytes in all.
        EXPECT_EQ(b.size(), 54u + static_cast<std::size_t>((e.w * 3 + 3) / 4 * 4) * e.h) << e.file;

        // The file has a ".gif" name but BMP content, so reading it back also relies on
        // load_picture going by the content.
        const Result<QImage> back = load_picture((cat.root() / e.file).string());
        ASSERT_TRUE(back.ok()) << back.message();
        // Two QImages are equal only if their pixel formats match, so the loaded 24-bit picture is
        // converted first.
        EXPECT_EQ(back.value().convertToFormat(QImage::Format_RGB32), source.copy(e.x, e.y, e.w, e.h))
            << e.file;
    }
    // The new name follows the old entries as a line of its own, with the same CR LF ending.
    EXPECT_EQ(cat.read("Pocket/content.txt"), "normal\r\nred\r\nk1\r\n");
}

TEST(ImportParts, WithoutALoadedSkinTheFaceIsTheDefaultSkinsFace) {
    TempCatalogue cat;
    ASSERT_EQ(
        import_selected_parts(cat.catalogue(), default_skin(), rows_with({{PartCategory::Face, "mine"}}))
            .imported,
        1);
    const Result<QImage> back = load_picture((cat.root() / "Face/mine.gif").string());
    ASSERT_TRUE(back.ok());
    // Both sides are converted to one format, so that only the pixels decide. The rectangle is the
    // face cut, written out as in the tests above.
    EXPECT_EQ(back.value().convertToFormat(QImage::Format_RGB32),
              default_skin().copy(128, 0, 128, 128).convertToFormat(QImage::Format_RGB32));
}

TEST(ImportParts, CountsOnlyTickedRowsWithANameAndPicksTheMessage) {
    struct Case {
        ImportRows rows;
        int count;
        const char* message;
    };
    ImportRows unticked_named;
    // A name without a tick: the row must be passed over although it could be imported. The third
    // case below is the reverse, ticked rows without a name.
    unticked_named[0] = {false, "ghost"};
    const Case cases[] = {
        {ImportRows{}, 0, "No skin parts have been imported!"},
        {unticked_named, 0, "No skin parts have been imported!"},
        {rows_with({{PartCategory::Face, ""}, {PartCategory::Hands, ""}}), 0,
         "No skin parts have been imported!"},
        {rows_with({{PartCategory::Face, "one"}, {PartCategory::Jacket, ""}}), 1,
         "Skin part has been successfully imported!"},
        {rows_with({{PartCategory::Pants, "a"}, {PartCategory::Shoes, "b"}}), 2,
         "Skin parts have been successfully imported!"},
    };
    for (const Case& c : cases) {
        // A new catalogue for each case, so that files of an earlier case do not enter the count.
        TempCatalogue cat;
        const auto before = cat.snapshot();
        const ImportResult r = import_selected_parts(cat.catalogue(), position_coded(256, 256), c.rows);
        EXPECT_EQ(r.outcome, ImportResult::Outcome::Done);
        EXPECT_EQ(r.imported, c.count);
        EXPECT_EQ(r.message, c.message);
        // Exactly two files per imported row change: the picture and the list.
        int changed = 0;
        // Counts files that are new or whose content differs. For the case with "a" and "b" these
        // are two new pictures and two longer lists, hence 4. A file that disappeared would not be
        // counted.
        for (const auto& [file, content] : cat.snapshot()) {
            auto it = before.find(file);
            changed += it == before.end() || it->second != content;
        }
        EXPECT_EQ(changed, 2 * c.count);
        EXPECT_FALSE(cat.exists("Face/ghost.gif"));
    }
}

// Every name the checks accept is written: up to the file-name limit for the
// picture ("<name>.gif"), with the rows before it imported as well.
TEST(ImportParts, NamesUpToTheFileNameLimitAreImported) {
    const long longest = ::pathconf(fs::temp_directory_path().c_str(), _PC_NAME_MAX);
    // With a limit of 255 the lengths are 242, 247 and 251, which leave 9, 4 and 0 bytes free
    // after ".gif". A temporary name that only added a suffix to the picture's name might not fit
    // there, yet each of these names has to be written.
    for (long length : {longest - 13, longest - 8, longest - 4}) {
        SCOPED_TRACE(length);
        TempCatalogue cat;
        const std::string name(static_cast<std::size_t>(length), 'n');
        // Makes sure that the check lets the name through, so that a failure further down comes
        // from writing.
        ASSERT_TRUE(check_part_name(name, (cat.root() / "Jacket").string()).ok());
        const ImportResult r =
            import_selected_parts(cat.catalogue(), position_coded(256, 256),
                                  rows_with({{PartCategory::Face, "short"}, {PartCategory::Jacket, name}}));
        EXPECT_EQ(r.outcome, ImportResult::Outcome::Done) << r.message;
        EXPECT_EQ(r.imported, 2);
        EXPECT_EQ(cat.read("Jacket/" + name + ".gif").substr(0, 2), "BM");
        EXPECT_EQ(cat.read("Jacket/content.txt"), "normal\r\nred\r\n" + name + "\r\n");
        EXPECT_EQ(cat.read("Face/content.txt"), "normal\r\nred\r\nshort\r\n");
    }
}

TEST(ImportParts, ADuplicateNameReplacesThePictureAndIsListedTwice) {
    TempCatalogue cat;
    QImage first(256, 256, QImage::Format_RGB32);
    // A single flat colour that differs from the second picture, so the last check can tell which
    // of the two imports the file holds.
    first.fill(qRgb(10, 20, 30));
    ASSERT_EQ(
        import_selected_parts(cat.catalogue(), first, rows_with({{PartCategory::Face, "red"}})).imported, 1);
    // The fixture already lists "red", so the first import makes it two entries and the second
    // three. The import does not look for a name that is already there.
    EXPECT_EQ(cat.read("Face/content.txt"), "normal\r\nred\r\nred\r\n");
    ASSERT_EQ(import_selected_parts(cat.catalogue(), position_coded(256, 256),
                                    rows_with({{PartCategory::Face, "red"}}))
                  .imported,
              1);
    EXPECT_EQ(cat.read("Face/content.txt"), "normal\r\nred\r\nred\r\nred\r\n");
    const Result<QImage> back = load_picture((cat.root() / "Face/red.gif").string());
    ASSERT_TRUE(back.ok());
    // The part's corner is source pixel (128, 0) of the second picture, which proves that the
    // first one was replaced.
    EXPECT_EQ(back.value().pixel(0, 0) & 0xffffff, position_colour(128, 0) & 0xffffff);
}

TEST(ImportParts, AnExistingPictureInAnotherCaseIsTheOneReplaced) {
    TempCatalogue cat;
    // The content need not be a picture: what matters is that a file with this name in another
    // letter case exists.
    cat.write("Face/Red.gif", "old");
    ASSERT_EQ(import_selected_parts(cat.catalogue(), position_coded(256, 256),
                                    rows_with({{PartCategory::Face, "red"}}))
                  .imported,
              1);
    EXPECT_EQ(cat.read("Face/Red.gif").substr(0, 2), "BM");
    // On a file system that tells letter cases apart, a second picture beside the old one would
    // show up here.
    EXPECT_FALSE(cat.exists("Face/red.gif"));
}

// ---------------------------------------------------------------------------
// Refusals: nothing is written

class RefusedName : public ::testing::TestWithParam<std::string> {};

TEST_P(RefusedName, InTheLastRowWritesNothingAtAll) {
    TempCatalogue cat;
    const auto before = cat.snapshot();
    // Face comes first and is valid, Hands comes last and is not. An import that checked and wrote
    // row by row would already have stored "fine" by the time it reached the bad name.
    const ImportResult r =
        import_selected_parts(cat.catalogue(), position_coded(256, 256),
                              rows_with({{PartCategory::Face, "fine"}, {PartCategory::Hands, GetParam()}}));
    EXPECT_EQ(r.outcome, ImportResult::Outcome::Refused);
    EXPECT_EQ(r.imported, 0);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
    EXPECT_EQ(r.message.rfind("Row \"Hands\": the name \"", 0), 0u) << r.message;
    EXPECT_NE(r.message.find("Nothing has been imported."), std::string::npos);
    EXPECT_EQ(r.refused_category, PartCategory::Hands);
    EXPECT_FALSE(r.refusal.ok());
    EXPECT_EQ(r.refusal.message().rfind("the name \"", 0), 0u) << r.refusal.message();
    // The refusal's text must follow the caption directly: "Row \"Hands\": " has 13 characters, so
    // it is found at position 13.
    EXPECT_EQ(r.message.find(r.refusal.message()), std::string("Row \"Hands\": ").size());
    // Compares names and contents of the files, so a changed list would be noticed as well as a
    // new picture.
    EXPECT_EQ(cat.snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedName,
                         ::testing::Values("a/b", "..\\x", ".", "..", "x,y", "say \"hi\"", " x", "a\tb",
                                           "line\r\nbreak", "<nothing>", std::string(300, 'z'), "con",
                                           "Aux.skin", "a:b", "what?", "a*b", "a|b", "end.", "end "),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return case_name(static_cast<int>(info.index), info.param);
                         });

// A refused name is quoted in the message as a message quotes outside text: its
// control characters written out (\t, \n, \x01), a long one cut short.
TEST(ImportRefusal, TheMessageQuotesTheNameReadably) {
    TempCatalogue cat;
    // The doubled backslashes stand for the two characters a message shows, a backslash and a
    // letter, not for the control character itself. The long name is cut after 300 bytes and ends
    // in an ellipsis, whose UTF-8 bytes are E2 80 A6.
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"a\tb", "\"a\\tb\""},
        {"two\r\nlines\x01", "\"two\\r\\nlines\\x01\""},
        {std::string(2000, 'z'), "\"" + std::string(300, 'z') + "\xE2\x80\xA6\""},
    };
    for (const auto& c : cases) {
        const ImportResult r = import_selected_parts(cat.catalogue(), position_coded(256, 256),
                                                     rows_with({{PartCategory::Pants, c.name}}));
        ASSERT_EQ(r.outcome, ImportResult::Outcome::Refused);
        EXPECT_EQ(r.refusal.message().rfind("the name " + c.shown + " cannot be used: ", 0), 0u)
            << r.refusal.message();
        // The first line break in the whole message must be the one before the closing line; a raw
        // break from the name would come earlier.
        EXPECT_EQ(r.message.find('\n'), r.message.find("\nNothing has been imported."))
            << "one line, then the close";
    }
}

TEST(ImportRefusal, AMissingFolderOrListFileWritesNothing) {
    struct Case {
        const char* remove;
        const char* message_start;
    };
    for (const Case& c : {Case{"Pants", "Row \"Pants\": the catalogue folder \"Pants\" was not found in \""},
                          Case{"Pants/content.txt", "Row \"Pants\": the list file"}}) {
        TempCatalogue cat;
        // remove_all takes away a folder with its content as well as a single file, so one call
        // serves both cases. The snapshot is taken after it, so that only the import's own changes
        // would count.
        fs::remove_all(cat.root() / c.remove);
        const auto before = cat.snapshot();
        const ImportResult r =
            import_selected_parts(cat.catalogue(), position_coded(256, 256),
                                  rows_with({{PartCategory::Face, "fine"}, {PartCategory::Pants, "p"}}));
        EXPECT_EQ(r.outcome, ImportResult::Outcome::Refused) << c.remove;
        EXPECT_EQ(r.message.rfind(c.message_start, 0), 0u) << r.message;
        if (std::string(c.remove) == "Pants") {  // names the catalogue's folder in full
            // Matches only if the temporary root is already absolute and in normal form, because
            // the message shows the root after both steps.
            EXPECT_EQ(r.message.find(c.message_start + cat.root().string() + "\".\n"), 0u) << r.message;
        }
        EXPECT_EQ(cat.snapshot(), before) << c.remove;
    }
}

TEST(ImportRefusal, AFolderWhereThePictureWouldGoWritesNothing) {
    TempCatalogue cat;
    // A folder that has the name of the picture. The first pass must find it, since the valid Face
    // row would otherwise be written before the Jacket row failed.
    fs::create_directory(cat.root() / "Jacket/blocked.gif");
    const auto before = cat.snapshot();
    const ImportResult r =
        import_selected_parts(cat.catalogue(), position_coded(256, 256),
                              rows_with({{PartCategory::Face, "fine"}, {PartCategory::Jacket, "blocked"}}));
    EXPECT_EQ(r.outcome, ImportResult::Outcome::Refused);
    EXPECT_EQ(cat.snapshot(), before);
}

TEST(ImportRefusal, ALetterAnAnsiListFileCannotHoldWritesNothing) {
    TempCatalogue cat;
    // The lone byte FC is "ü" in Windows-1252 but not valid UTF-8, which is what marks this list
    // as ANSI text.
    cat.write("Hands/content.txt", "normal\r\nM\xFCller\r\n");  // Windows-1252
    const auto before = cat.snapshot();
    // The literal is split after \x96 because a hex escape takes in every hex digit that follows,
    // and the "a" of "an" is one. The expected message below is split for the same reason.
    const ImportResult r = import_selected_parts(cat.catalogue(), position_coded(256, 256),
                                                 rows_with({{PartCategory::Face, "fine"},
                                                            {PartCategory::Hands,
                                                             "\xD0\x96"
                                                             "an"}}));
    EXPECT_EQ(r.outcome, ImportResult::Outcome::Refused);
    EXPECT_EQ(r.refused_category, PartCategory::Hands);
    // The path is shown as the catalogue spells it, "Hands/content.txt", although the import asks
    // for it in lower case and with a backslash.
    EXPECT_EQ(r.message,
              "Row \"Hands\": the name \"\xD0\x96"
              "an\" cannot be added to the list file \"Hands/content.txt\": "
              "it is ANSI text (Windows-1252), which has no letter \"\xD0\x96\"; saved as UTF-8 it "
              "can hold every name.\nNothing has been imported.");
    EXPECT_EQ(cat.snapshot(), before);
}

TEST(ImportParts, ANameGoesIntoTheListInItsEncodingAndItsPictureIsNamedByItsLetters) {
    const std::string zoe = "Zo\xC3\xAB";  // "Zoë"
    const struct {
        const char* what;
        std::string list;
        std::string line;  // the line the name gets
    } cases[] = {
        {"Windows-1252", "M\xFCller\r\n", "Zo\xEB\r\n"},
        {"UTF-8", "M\xC3\xBCller\r\n", zoe + "\r\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFM\xC3\xBCller\r\n", zoe + "\r\n"},
        {"pure ASCII", "normal\r\n", zoe + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempCatalogue cat;
        cat.write("Face/content.txt", c.list);
        const ImportResult r = import_selected_parts(cat.catalogue(), position_coded(256, 256),
                                                     rows_with({{PartCategory::Face, zoe}}));
        ASSERT_EQ(r.outcome, ImportResult::Outcome::Done) << r.message;
        EXPECT_EQ(cat.read("Face/content.txt"), c.list + c.line);
        // The picture's file name keeps the UTF-8 letters in all four cases; only the list line
        // depends on the list's encoding.
        EXPECT_TRUE(cat.exists("Face/" + zoe + ".gif"));
        MemoryPartLists lists;
        ASSERT_TRUE(fill_lists(cat.catalogue(), lists).ok());
        // Reading turns each encoding back into the same UTF-8 name. Face entries come back in
        // alphabetical order, as the refresh test below also shows, and "Zoë" sorts after "Müller"
        // and "normal".
        EXPECT_EQ(lists.entries(PartCategory::Face).back(), zoe);
    }
}

// ---------------------------------------------------------------------------
// Write failures after the checks

TEST(ImportWriteFailure, StopsAtTheFailingRowAndKeepsTheRowsBefore) {
    TempCatalogue cat;
    const std::string jacket_list = cat.read("Jacket/content.txt");
    ImportResult r;
    {
        // The face picture (49206 bytes) fits, the jacket picture (98358) does not.
        FileSizeLimit limit(60000);
        r = import_selected_parts(
            cat.catalogue(), position_coded(256, 256),
            rows_with({{PartCategory::Face, "f"}, {PartCategory::Jacket, "j"}, {PartCategory::Pants, "p"}}));
    }
    EXPECT_EQ(r.outcome, ImportResult::Outcome::WriteFailed);
    // All three rows pass the checks, which cannot foresee the size limit. Face is finished,
    // Jacket fails at its picture, and Pants is not reached.
    EXPECT_EQ(r.imported, 1);
    EXPECT_NE(r.message.find("Jacket/j.gif"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("stay in the catalogue"), std::string::npos) << r.message;
    EXPECT_TRUE(cat.exists("Face/f.gif"));
    EXPECT_EQ(cat.read("Face/content.txt"), "normal\r\nred\r\nf\r\n");
    // The jacket's picture failed before its list was touched, so the list must not name "j".
    EXPECT_EQ(cat.read("Jacket/content.txt"), jacket_list);
    EXPECT_FALSE(cat.exists("Pants/p.gif"));
}

TEST(ImportWriteFailure, AListThatCannotBeRewrittenStaysAsItWasAndTheNewPictureGoes) {
    TempCatalogue cat;
    std::string big_list;
    for (int i = 0; i < 400; ++i) big_list += "entry " + std::to_string(i) + "\r\n";
    // Written before the limit applies, as the list alone is larger than the 3000 bytes allowed:
    // 90 + 900 + 3300 = 4290.
    cat.write("Pocket/content.txt", big_list);  // about 4 KB
    ImportResult r;
    {
        // The pocket picture (2406 bytes) fits, the rewritten list does not.
        FileSizeLimit limit(3000);
        r = import_selected_parts(cat.catalogue(), position_coded(256, 256),
                                  rows_with({{PartCategory::Pocket, "new"}}));
    }
    EXPECT_EQ(r.outcome, ImportResult::Outcome::WriteFailed);
    EXPECT_EQ(r.imported, 0);
    EXPECT_NE(r.message.find("Pocket/content.txt"), std::string::npos) << r.message;
    EXPECT_EQ(cat.read("Pocket/content.txt"), big_list);
    // This picture had been written by the time the list failed. It is taken away again because no
    // file of that name existed before the import.
    EXPECT_FALSE(cat.exists("Pocket/new.gif"));
    // The list must be the only thing left in the folder, so a forgotten temporary file fails the
    // test too.
    for (const auto& e : fs::directory_iterator(cat.root() / "Pocket"))
        EXPECT_EQ(e.path().filename(), "content.txt");
}

// ---------------------------------------------------------------------------
// Refreshing the lists

// Entry `index` of list `c` as its current text: what a user's pick does before
// draw_part runs.
void pick(MemoryPartLists& lists, PartCategory c, int index) {
    lists.set_current_text(c, lists.entry(c, index));
}

TEST(RefreshLists, EqualsAFreshFillAndKeepsEveryCurrentText) {
    TempCatalogue cat;
    cat.write("FaceAc/content.txt", "glasses\r\nbeard\r\n");
    MemoryPartLists lists;
    ASSERT_TRUE(fill_lists(cat.catalogue(), lists).ok());
    // Entry 1 is "red". Once "Apple" is imported, "red" is entry 2, so a refresh that kept
    // positions instead of texts would end up on "normal".
    pick(lists, PartCategory::Face, 1);
    // This text matches no entry of the list and has to survive the refresh all the same.
    lists.set_current_text(PartCategory::Jacket, "typed text");
    lists.set_current_text(PartCategory::Pants, kLoadedSkinText);
    // Accessory lists start with "<nothing>", so "glasses" is entry 1 and "beard" entry 2.
    pick(lists, PartCategory::FaceAc, 2);
    lists.set_accessory_lists_enabled(false);
    std::array<std::string, kCategoryCount> texts;
    for (PartCategory c : kAllCategories) texts[category_index(c)] = lists.current_text(c);

    // The file now holds "normal", "red", "Apple" in this order, while the refreshed Face list is
    // expected in alphabetical order.
    ASSERT_EQ(
        import_selected_parts(cat.catalogue(), position_coded(256, 256),
                              rows_with({{PartCategory::Face, "Apple"}, {PartCategory::Pants, "zebra"}}))
            .imported,
        2);
    ASSERT_TRUE(refresh_lists(cat.catalogue(), lists).ok());

    MemoryPartLists fresh;
    ASSERT_TRUE(fill_lists(cat.catalogue(), fresh).ok());
    for (PartCategory c : kAllCategories) {
        EXPECT_EQ(lists.entries(c), fresh.entries(c)) << category_index(c);
        EXPECT_EQ(lists.current_text(c), texts[category_index(c)]) << category_index(c);
    }
    EXPECT_EQ(lists.entries(PartCategory::Face), (std::vector<std::string>{"Apple", "normal", "red"}));
    // Accessory entries stay in the order of their file: "glasses" is still before "beard".
    EXPECT_EQ(lists.entries(PartCategory::FaceAc),
              (std::vector<std::string>{"<nothing>", "glasses", "beard"}));
    // The refresh must leave the enabled state alone; it was switched off before the import.
    EXPECT_FALSE(lists.accessory_lists_enabled());
}

TEST(RefreshLists, AnUnreadableListFileLeavesTheListsAsTheyWere) {
    TempCatalogue cat;
    MemoryPartLists lists;
    ASSERT_TRUE(fill_lists(cat.catalogue(), lists).ok());
    pick(lists, PartCategory::Hands, 1);
    // The Face file can be read and has a new entry, while the JacketAc file is missing. A refresh
    // that filled the given lists directly could leave "new" in Face after failing at JacketAc.
    cat.write("Face/content.txt", "normal\r\nred\r\nnew\r\n");
    fs::remove(cat.root() / "JacketAc/content.txt");
    const Status s = refresh_lists(cat.catalogue(), lists);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.file().find("JacketAc"), std::string::npos) << s.file();
    EXPECT_EQ(lists.entries(PartCategory::Face), (std::vector<std::string>{"normal", "red"}));
    EXPECT_EQ(lists.entries(PartCategory::JacketAc),
              (std::vector<std::string>{"<nothing>", "normal", "red"}));
    EXPECT_EQ(lists.current_text(PartCategory::Hands), "red");
}

}  // namespace
}  // namespace cvx
