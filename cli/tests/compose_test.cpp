// compose, run as a program, against the core's own composition.

#include <gtest/gtest.h>

#include <QImage>
#include <map>
#include <optional>

#include "catalogue/part_category.h"
#include "cli_catalogue.h"
#include "cli_runner.h"
#include "editing/composition.h"
#include "editing/fill_lists.h"
#include "editing/memory_part_lists.h"
#include "editing/skin_file.h"
#include "skin/picture.h"
#include "skin/picture_source.h"

namespace cvx::test {
namespace {

namespace fs = std::filesystem;

// What the editor's core composes for a recipe: without a base, the start-up texts
// with the given ones set, then draw_part 0 to 7 on the default skin; with a base,
// "Load skin", the given texts set, then draw_part for each given category in order.
QImage core_composition(const fs::path& catalogue, const std::optional<std::string>& base,
                        const std::map<PartCategory, std::string>& texts) {
    const Catalogue files(catalogue);
    FilePictureSource pictures(files);
    MemoryPartLists lists;
    SkinCanvas canvas;
    // EXPECT rather than ASSERT here and below, because ASSERT can only return from a void
    // function and this one returns an image.
    EXPECT_TRUE(fill_lists(files, lists).ok());
    if (base) {
        EXPECT_TRUE(load_skin(lists, canvas, *base, pictures).ok());
    }
    // The texts go in after the base skin is loaded and before anything is drawn, so each
    // draw_part call sees the complete choice, whatever order the recipe names it in.
    for (const auto& [c, text] : texts) lists.set_current_text(c, text);
    // Drawing follows kAllCategories, not the order of the options. With a base and only a Face
    // text, one part is drawn; without a base, the same text still leads to a draw for each
    // category.
    for (PartCategory c : kAllCategories)
        if (!base || texts.count(c)) {
            EXPECT_TRUE(draw_part(lists, canvas, c, pictures).ok()) << category_index(c);
        }
    return canvas.image();
}

QImage read_skin(const fs::path& path) {
    const Result<QImage> skin = load_picture(path.string());
    EXPECT_TRUE(skin.ok()) << path << ": " << skin.message();
    // An unreadable file has already failed the test above; the null image lets the caller go on,
    // and comparing it with a real skin fails as well.
    return skin.value_or(QImage());
}

// One choice of parts written twice: as command-line options for the program and as list texts for
// core_composition. The two must be kept in step by hand. The texts use the spelling of the list,
// so the option "FRECKLES" goes with the text "freckles".
struct Recipe {
    const char* what;
    std::vector<std::string> options;
    std::optional<std::string> base;            // a skin file in the test folder
    std::map<PartCategory, std::string> texts;  // the entries the options pick
};

// GoogleTest prints a parameter through this operator, so a failing case shows its description
// instead of a dump of its bytes.
std::ostream& operator<<(std::ostream& os, const Recipe& r) { return os << r.what; }

class ComposeRecipe : public ::testing::TestWithParam<Recipe> {};

// Runs the program on a recipe, composes the same recipe in this process, and compares the pixels.
// A second run then sends the skin to standard output.
TEST_P(ComposeRecipe, WritesTheCanvasTheCoreComposes) {
    const Recipe& recipe = GetParam();
    TempDir dir;
    make_cli_catalogue(dir / "catalogue");
    make_base_skins(dir.path());

    std::vector<std::string> arguments{"compose", "-C", "catalogue"};
    if (recipe.base) arguments.insert(arguments.end(), {"--base", *recipe.base});
    arguments.insert(arguments.end(), recipe.options.begin(), recipe.options.end());
    // The output name has to stay the last argument, because the second run replaces it through
    // arguments.back(). Its space also checks that a name with a space arrives whole.
    arguments.insert(arguments.end(), {"-o", "skin out.bmp"});
    // The braces fill the first field of RunOptions, the working folder, so the relative names
    // above resolve inside the test folder. The other fields keep their defaults.
    const CliResult run = run_cli(arguments, {dir.path()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");

    const std::string bytes = read_file(dir / "skin out.bmp");
    // 54 bytes are the 14-byte file header and the 40-byte info header of a BMP. The check must
    // stop the test when it fails, since bytes[28] is read below.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);  // bits per pixel
    // The program got the base as a name relative to its working folder. This process runs in
    // another folder, so the core needs the full path.
    const std::optional<std::string> base =
        recipe.base ? std::optional<std::string>((dir / *recipe.base).string()) : std::nullopt;
    const QImage expected = core_composition(dir / "catalogue", base, recipe.texts);
    EXPECT_EQ(read_skin(dir / "skin out.bmp"), expected);

    // Standard output gets the same bytes.
    arguments.back() = "-";
    const CliResult piped = run_cli(arguments, {dir.path()});
    ASSERT_EQ(piped.exit_code, 0) << piped.err;
    // Comparing whole outputs also shows that nothing else, such as a progress message, is mixed
    // into the picture data.
    EXPECT_EQ(piped.out, bytes);
}

using C = PartCategory;

// Each row pairs options with the texts they should select. The suite names tests by index, since
// GoogleTest allows only letters, digits and underscores there and the descriptions have spaces:
// "recipe3" is the row about other letter cases. Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, ComposeRecipe,
    ::testing::Values(
        Recipe{"start-up texts", {}, std::nullopt, {}},
        Recipe{"face with accessory",
               {"--face", "blonde", "--face-accessory", "sunglasses"},
               std::nullopt,
               {{C::Face, "blonde"}, {C::FaceAc, "sunglasses"}}},
        Recipe{
            "all eight",
            {"--face", "pale", "--face-accessory", "beard", "--jacket", "denim", "--jacket-accessory",
             "chain", "--pants", "jeans", "--pocket", "red", "--shoes", "white", "--hands", "black gloves"},
            std::nullopt,
            {{C::Face, "pale"},
             {C::FaceAc, "beard"},
             {C::Jacket, "denim"},
             {C::JacketAc, "chain"},
             {C::Pants, "jeans"},
             {C::Pocket, "red"},
             {C::Shoes, "white"},
             {C::Hands, "black gloves"}}},
        Recipe{"names in other letter cases pick their entries",
               {"--face", "FRECKLES", "--jacket-accessory", "Belt", "--hands", "Pale"},
               std::nullopt,
               {{C::Face, "freckles"}, {C::JacketAc, "belt"}, {C::Hands, "pale"}}},
        Recipe{"names with backslashes reach subfolders",
               {"--jacket", "red", "--jacket-accessory", "extra\\scarf", "--pants", "more\\cargo"},
               std::nullopt,
               {{C::Jacket, "red"}, {C::JacketAc, "extra\\scarf"}, {C::Pants, "more\\cargo"}}},
        Recipe{"a name in quotes in its list, with a comma",
               {"--face", "scar, left"},
               std::nullopt,
               {{C::Face, "scar, left"}}},
        Recipe{"accessory set to <nothing> explicitly",
               {"--face-accessory", "<nothing>"},
               std::nullopt,
               {{C::FaceAc, "<nothing>"}}},
        Recipe{
            "base skin, one category", {"--face", "tanned"}, std::string("base.bmp"), {{C::Face, "tanned"}}},
        Recipe{"base skin, accessories with their base parts",
               {"--jacket", "red", "--jacket-accessory", "badge", "--face", "normal", "--face-accessory",
                "glasses", "--shoes", "brown"},
               std::string("base.bmp"),
               {{C::Jacket, "red"},
                {C::JacketAc, "badge"},
                {C::Face, "normal"},
                {C::FaceAc, "glasses"},
                {C::Shoes, "brown"}}},
        Recipe{"small JPEG base skin",
               {"--hands", "tanned", "--pocket", "khaki"},
               std::string("small.jpg"),
               {{C::Hands, "tanned"}, {C::Pocket, "khaki"}}},
        Recipe{"base skin and no part at all", {}, std::string("base.bmp"), {}}),
    [](const ::testing::TestParamInfo<Recipe>& info) { return "recipe" + std::to_string(info.index); });

// Compares the output with its base pixel by pixel and counts the differences inside and outside
// the pants area.
TEST(Compose, WithABaseOnlyTheGivenCategoriesChange) {
    TempDir dir;
    make_cli_catalogue(dir / "catalogue");
    make_base_skins(dir.path());
    const CliResult run =
        run_cli({"compose", "-C", "catalogue", "--base", "base.bmp", "--pants", "jeans", "-o", "out.bmp"},
                {dir.path()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const QImage base = read_skin(dir / "base.bmp");
    const QImage out = read_skin(dir / "out.bmp");
    int changed_outside_pants = 0, changed_inside = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // The pants area is 64 x 128 pixels: x from 128 to 191 and y from 128 to 255.
            const bool pants = x >= 128 && x < 192 && y >= 128;
            (pants ? changed_inside : changed_outside_pants) += out.pixel(x, y) != base.pixel(x, y);
        }
    EXPECT_EQ(changed_outside_pants, 0);
    // Asks only for some change, not for all 8192 pixels, because a painted pixel may happen to
    // have the colour the base already had there.
    EXPECT_GT(changed_inside, 0);
}

// Without a base the other categories are drawn with their start-up texts as well, so the pixels
// compared here must lie outside the area of every part, not only outside the face.
TEST(Compose, WithoutABaseThePixelsNoPartCoversKeepTheDefaultSkin) {
    TempDir dir;
    make_cli_catalogue(dir / "catalogue");
    const CliResult run =
        run_cli({"compose", "-C", "catalogue", "--face", "pale", "-o", "out.bmp"}, {dir.path()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const QImage out = read_skin(dir / "out.bmp");
    // Samples 72 pixels down column 192 and then 64 along row 200, rather than a whole area. The y
    // or x in the message tells which pixel differs.
    for (int y = 128; y < 200; ++y) EXPECT_EQ(out.pixel(192, y), default_skin().pixel(192, y)) << y;
    for (int x = 192; x < 256; ++x) EXPECT_EQ(out.pixel(x, 200), default_skin().pixel(x, 200)) << x;
}

// Tries both typed forms of the name against the three list encodings, six runs in all, each in a
// fresh folder.
TEST(Compose, ANamePicksItsEntryInEveryKindOfListFile) {
    // A hex escape takes in every hex digit that follows, so it ends here only because "l" is not
    // one. A name with a letter from a to f after the escape would need its literal split.
    const std::string mueller = "M\xC3\xBCller";  // "Müller", as a UTF-8 terminal gives it
    // The byte FC cannot occur in valid UTF-8, which sets the first list apart from the second. In
    // the third the name stands directly after the byte-order mark, so a mark left on the first
    // line would spoil the match.
    const struct {
        const char* what;
        std::string list;
    } lists[] = {
        {"Windows-1252", "normal\r\nM\xFCller\r\n"},
        {"UTF-8", "normal\r\n" + mueller + "\r\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + mueller + "\r\nnormal\r\n"},
    };
    // The name as typed: in UTF-8, and in Windows-1252 from a terminal set to it.
    for (const std::string& typed : {mueller, std::string("M\xFCller")}) {
        for (const auto& l : lists) {
            // With three lists and two typed forms sharing the checks below, the trace tells which
            // pair failed.
            SCOPED_TRACE(std::string(l.what) + (typed == mueller ? ", typed in UTF-8" : ", typed in 1252"));
            TempDir dir;
            make_cli_catalogue(dir / "catalogue");
            QImage picture(128, 128, QImage::Format_RGB32);
            picture.fill(0xff336699u);
            // The picture's file name is in UTF-8 in all six runs, so a name typed or listed in
            // Windows-1252 has to be converted before the file can be found.
            ASSERT_TRUE(save_bmp(picture, (dir / "catalogue/face" / (mueller + ".gif")).string()).ok());
            // This replaces the whole list, so the face entries that make_cli_catalogue added are
            // gone from it.
            write_file(dir / "catalogue/face/content.txt", l.list);

            const CliResult run =
                run_cli({"compose", "-C", "catalogue", "--face", typed, "-o", "out.bmp"}, {dir.path()});
            ASSERT_EQ(run.exit_code, 0) << run.err;
            const QImage out = read_skin(dir / "out.bmp");
            // The face picture is 128 x 128 and lands with its corner at (128, 0), so its opposite
            // corner is (255, 127). Finding the flat colour at both shows that the right picture
            // was painted over the full area.
            EXPECT_EQ(out.pixel(128, 0), 0xff336699u);
            EXPECT_EQ(out.pixel(255, 127), 0xff336699u);
            // The core is given the UTF-8 form whichever form was typed, so both must lead to the
            // same skin.
            EXPECT_EQ(out,
                      core_composition(dir / "catalogue", std::nullopt, {{PartCategory::Face, mueller}}));
        }
    }
}

// A command line that must fail. In the table, exit code 2 goes with arguments that are wrong in
// themselves, such as a missing -o, and 1 with names, files or folders that turn out to be missing
// or unusable.
struct Refusal {
    const char* what;
    std::vector<std::string> arguments;
    int exit_code;
    std::vector<std::string> message_parts;  // each appears in standard error
};

std::ostream& operator<<(std::ostream& os, const Refusal& r) { return os << r.what; }

class ComposeRefusal : public ::testing::TestWithParam<Refusal> {};

// Takes a snapshot before and after the run, so a stray output, a new folder or a changed input
// fails the test, not just a wrong exit code.
TEST_P(ComposeRefusal, ReportsAndWritesNothing) {
    const Refusal& refusal = GetParam();
    TempDir dir;
    make_cli_catalogue(dir / "catalogue");
    make_base_skins(dir.path());
    // Must come after the catalogue and base skins are made and before the run. The home folder
    // run_cli makes by default lies in its own temporary folder, so it does not show up here.
    const auto before = snapshot(dir.path());
    const CliResult run = run_cli(refusal.arguments, {dir.path()});
    EXPECT_EQ(run.exit_code, refusal.exit_code) << run.err;
    EXPECT_EQ(run.out, "");
    // Looks for pieces of the message rather than its full text, so the wording around them may
    // change without breaking the table.
    for (const std::string& part : refusal.message_parts)
        EXPECT_NE(run.err.find(part), std::string::npos) << "missing \"" << part << "\" in: " << run.err;
    EXPECT_EQ(snapshot(dir.path()), before);
}

// The row without list files leaves out -C, so the program starts in the test folder, which holds
// the catalogue only as a subfolder, with an empty home. The row with "missing/out.bmp" also
// relies on the snapshot to show that the folder was not created.
INSTANTIATE_TEST_SUITE_P(
    Table, ComposeRefusal,
    ::testing::Values(
        Refusal{"a name that is no entry",
                {"compose", "-C", "catalogue", "--face-accessory", "monocle", "-o", "out.bmp"},
                1,
                {"--face-accessory", "\"monocle\"", "FaceAc/content.txt"}},
        Refusal{"an entry whose picture is missing",
                {"compose", "-C", "catalogue", "--hands", "ghost", "-o", "out.bmp"},
                1,
                {"ghost.gif", "file not found"}},
        Refusal{"an accessory without its base part on a base skin",
                {"compose", "-C", "catalogue", "--base", "base.bmp", "--face-accessory", "glasses", "-o",
                 "out.bmp"},
                2,
                {"--face-accessory needs --face"}},
        Refusal{"a base skin that cannot be read",
                {"compose", "-C", "catalogue", "--base", "none.bmp", "--face", "pale", "-o", "out.bmp"},
                1,
                {"none.bmp", "file not found"}},
        Refusal{"a base skin that is no picture",
                {"compose", "-C", "catalogue", "--base", "catalogue/face/content.txt", "--face", "pale", "-o",
                 "out.bmp"},
                1,
                {"content.txt", "not a BMP, GIF, JPEG or PNG picture"}},
        Refusal{"an output folder that does not exist",
                {"compose", "-C", "catalogue", "-o", "missing/out.bmp"},
                1,
                {"missing/out.bmp", "folder not found"}},
        Refusal{"a catalogue folder that does not exist",
                {"compose", "-C", "elsewhere", "-o", "out.bmp"},
                1,
                {"elsewhere", "folder not found"}},
        Refusal{
            "a catalogue without list files", {"compose", "-o", "out.bmp"}, 1, {"content.txt", "not found"}},
        Refusal{"no output", {"compose", "-C", "catalogue", "--face", "pale"}, 2, {"missing -o OUT"}},
        Refusal{"an unknown option",
                {"compose", "-C", "catalogue", "--beard", "x", "-o", "out.bmp"},
                2,
                {"beard"}},
        Refusal{"an option without its value", {"compose", "-C", "catalogue", "-o"}, 2, {"-o"}},
        Refusal{"an argument too many",
                {"compose", "-C", "catalogue", "extra", "-o", "out.bmp"},
                2,
                {"\"extra\""}}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return "case" + std::to_string(info.index); });

// compose and batch write PNG for an output name ending in ".png" (any letter
// case) and BMP for every other name; random takes --format png. The pixels are the
// same either way.
TEST(Compose, OutputsNamedPngArePngFiles) {
    TempDir dir;
    copy_starter_catalogue(dir / "cat");
    // Searching backwards from position 0 can match only at the very start, which makes rfind a
    // test for a prefix.
    const auto starts_png = [](const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; };
    ASSERT_EQ(run_cli({"compose", "-C", "cat", "--face", "pale", "-o", "a.bmp"}, {dir.path()}).exit_code, 0);
    // This BMP is the reference for the later checks: the PNG files must decode to its pixels, and
    // the batch BMP must equal its file byte for byte.
    const QImage bmp = read_skin(dir / "a.bmp");
    for (const char* name : {"b.png", "c.PNG", "d.Png"}) {
        SCOPED_TRACE(name);
        const CliResult run = run_cli({"compose", "-C", "cat", "--face", "pale", "-o", name}, {dir.path()});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        EXPECT_TRUE(starts_png(read_file(dir / name)));
        EXPECT_TRUE(read_skin(dir / name) == bmp);
    }
    // Only the end of the name counts: ".png" in the middle still gives a BMP.
    ASSERT_EQ(run_cli({"compose", "-C", "cat", "-o", "e.png.bmp"}, {dir.path()}).exit_code, 0);
    EXPECT_EQ(read_file(dir / "e.png.bmp").substr(0, 2), "BM");

    // Two rows with the same face but different endings show that the format is chosen for each
    // row, not once for the whole batch.
    write_file(dir / "r.csv", "output,face\none.png,pale\ntwo.bmp,pale\n");
    ASSERT_EQ(run_cli({"batch", "r.csv", "--out-dir", "out", "-C", "cat"}, {dir.path()}).exit_code, 0);
    EXPECT_TRUE(starts_png(read_file(dir / "out/one.png")));
    EXPECT_TRUE(read_skin(dir / "out/one.png") == bmp);
    EXPECT_EQ(read_file(dir / "out/two.bmp"), read_file(dir / "a.bmp"));

    const CliResult random =
        run_cli({"random", "-C", "cat", "--count", "2", "--seed", "7", "--format", "png", "--out-dir", "rnd"},
                {dir.path()});
    ASSERT_EQ(random.exit_code, 0) << random.err;
    // With a count of 2, this looks at the second file and the next check at the first one's row
    // in recipe.csv, where the name must carry the .png ending too.
    EXPECT_TRUE(starts_png(read_file(dir / "rnd/skin-0002.png")));
    EXPECT_NE(read_file(dir / "rnd/recipe.csv").find("skin-0001.png,"), std::string::npos);
    const CliResult bad =
        run_cli({"random", "-C", "cat", "--count", "2", "--format", "gif", "--out-dir", "bad"}, {dir.path()});
    EXPECT_EQ(bad.exit_code, 2);
    // at(0) throws when nothing was printed, which fails the test cleanly, where [0] would read
    // past the end of an empty vector.
    EXPECT_EQ(lines_of(bad.err).at(0), "corvatex-cli: random: --format is bmp or png, not \"gif\"");
}

// Makes the write fail for a new file and for one that already exists; the first must not appear
// and the second must keep its content.
TEST(Compose, AFailedWriteLeavesNoFileBehind) {
    TempDir dir;
    make_cli_catalogue(dir / "catalogue");
    write_file(dir / "kept.bmp", "the old file");
    for (const char* output : {"new.bmp", "kept.bmp"}) {
        SCOPED_TRACE(output);
        // 196662 is 54 header bytes plus 256 x 256 pixels of 3 bytes, so a limit of 100000 stops
        // the write about halfway.
        RunOptions options{dir.path(), 100000};  // a skin is 196662 bytes
        const CliResult run = run_cli({"compose", "-C", "catalogue", "-o", output}, options);
        // Exit code 1 also shows that the program ended by itself, because run_cli reports -1 when
        // a signal ends it.
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.err.find(std::string("Cannot write \"") + output + "\""), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir / "new.bmp"));
    EXPECT_EQ(read_file(dir / "kept.bmp"), "the old file");
    // Checks by listing the folder, so a partly written file under some other name is found as
    // well.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path().filename() == "catalogue" || entry.path().filename() == "kept.bmp")
            << "left behind: " << entry.path();
}

}  // namespace
}  // namespace cvx::test
