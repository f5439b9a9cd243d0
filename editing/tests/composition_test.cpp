/*
 * Checks how picks in the part lists turn into pixels on the 256 x 256 canvas. Most tests use the
 * fixture's catalogue, where each part is one flat colour, so a rectangle's colour tells which
 * part was painted there last. They follow a pick through draw_part: the base part, then its
 * accessory, then the switching on of the accessory lists, with loaded skins and failed reads as
 * special cases. The last two tests build or open catalogues of their own, to check encoded names
 * and the sample catalogue.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "composition_fixture.h"
#include "editing/composition.h"
#include "editing/skin_file.h"
#include "skin/picture.h"
#include "test_support/temp_dir.h"

namespace cvx {
namespace {

using test::CompositionTest;
using test::kWhite;
using test::Names;
using test::opaque;
using test::part_size;
using test::put_accessory;
using test::put_part;
using test::solid;
using test::TempDir;
using test::write_file;

TEST_F(CompositionTest, BasePartsLandAtTheirPaintPositions) {
    struct Case {
        PartCategory c;
        const char* name;
        PixelRect covered;
    } cases[] = {
        {PartCategory::Face, "red", {128, 0, 128, 128}},
        {PartCategory::Jacket, "tan", {0, 0, 128, 256}},
        {PartCategory::Pants, "grey", {128, 128, 64, 128}},
        {PartCategory::Pocket, "green", {228, 201, 28, 28}},
        {PartCategory::Shoes, "red", {193, 128, 32, 72}},
        {PartCategory::Hands, "glove", {224, 128, 32, 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from plain grey again, so the count below sees this part alone.
        canvas_.set_whole(solid(256, 256, 0x5a5a5a));
        ASSERT_TRUE(pick(c.c, c.name).ok());
        const QRgb colour = colour_of(std::string(category_info(c.c).folder) + "/" + c.name);
        expect_rect(c.covered, colour);
        // The rectangle is already known to be fully painted, so a count equal to its area (784
        // for the 28 x 28 pocket) leaves no changed pixel outside. This works because no part has
        // the background's grey.
        int changed = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) changed += canvas_.pixel(x, y) != 0xff5a5a5au;
        EXPECT_EQ(changed, c.covered.width * c.covered.height) << "nothing outside the part changes";
    }
}

// Shoes cover columns 193 to 224 and hands start at 224, so the two share exactly one column.
TEST_F(CompositionTest, ColumnTwoTwentyFourShowsWhicheverWasPaintedLast) {
    ASSERT_TRUE(pick(PartCategory::Shoes, "navy").ok());
    ASSERT_TRUE(pick(PartCategory::Hands, "skin").ok());
    expect_rect({224, 128, 1, 72}, colour_of("Hands/skin"));
    expect_rect({223, 128, 1, 72}, colour_of("Shoes/navy"));
    ASSERT_TRUE(pick(PartCategory::Shoes, "red").ok());
    expect_rect({224, 128, 1, 72}, colour_of("Shoes/red"));
    expect_rect({225, 128, 1, 72}, colour_of("Hands/skin"));
}

TEST_F(CompositionTest, AccessoryCascade) {
    // The face is painted at (128, 0) and the glasses' square lies 10 in from there, hence (138,
    // 10).
    const PixelRect glasses{138, 10, 10, 10};
    // Only the text is set here; the face pick that follows has to paint the glasses by itself.
    lists_.set_current_text(PartCategory::FaceAc, "glasses");
    ASSERT_TRUE(pick(PartCategory::Face, "red").ok());
    expect_rect(glasses, colour_of("FaceAc/glasses"));
    expect_rect({128, 0, 10, 10}, colour_of("Face/red"));
    // A new face keeps its accessory.
    ASSERT_TRUE(pick(PartCategory::Face, "blue").ok());
    expect_rect(glasses, colour_of("FaceAc/glasses"));
    expect_rect({160, 40, 90, 80}, colour_of("Face/blue"));
    const QImage with_glasses = canvas_.image();
    // Picking the same entry again repaints the same pixels.
    ASSERT_TRUE(pick(PartCategory::Face, "blue").ok());
    // Comparing whole images catches a repaint that would blend onto the old pixels instead of
    // replacing them.
    EXPECT_EQ(canvas_.image(), with_glasses);
    ASSERT_TRUE(pick(PartCategory::FaceAc, "glasses").ok());
    EXPECT_EQ(canvas_.image(), with_glasses);
    // Accessories never stack: the hat replaces the glasses.
    lists_.set_current_text(PartCategory::FaceAc, "hat");
    ASSERT_TRUE(draw_part(lists_, canvas_, PartCategory::FaceAc, pictures_).ok());
    expect_rect({158, 30, 10, 10}, colour_of("FaceAc/hat"));
    // The old square shows the face colour again, so drawing an accessory must repaint its base
    // part first.
    expect_rect(glasses, colour_of("Face/blue"));
    // "<nothing>" leaves the bare face.
    ASSERT_TRUE(pick(PartCategory::FaceAc, "<nothing>").ok());
    expect_rect({128, 0, 128, 128}, colour_of("Face/blue"));

    // The jacket works the same way.
    ASSERT_TRUE(pick(PartCategory::JacketAc, "belt").ok());
    ASSERT_TRUE(pick(PartCategory::Jacket, "tan").ok());
    // The jacket is painted at (0, 0), so the belt's offset of 20 is also its canvas position.
    expect_rect({20, 20, 10, 10}, colour_of("JacketAc/belt"));
    expect_rect({0, 0, 20, 256}, colour_of("Jacket/tan"));
    ASSERT_TRUE(pick(PartCategory::JacketAc, "badge").ok());
    expect_rect({40, 40, 10, 10}, colour_of("JacketAc/badge"));
    expect_rect({20, 20, 10, 10}, colour_of("Jacket/tan"));
    ASSERT_TRUE(pick(PartCategory::JacketAc, "<nothing>").ok());
    expect_rect({0, 0, 128, 256}, colour_of("Jacket/tan"));
    // Four jacket picks later the face is untouched: the two accessory pairs do not affect each
    // other.
    expect_rect({128, 0, 128, 128}, colour_of("Face/blue"));
}

TEST_F(CompositionTest, LoadedSkinStateAndReEnablingAfterTheSixthBaseCategory) {
    const test::Paletted skin = test::pattern(256, 256, {0x010101, 0x020202, 0x030303});
    ASSERT_TRUE(save_bmp(skin.rgb(), at("loaded.bmp")).ok());
    // The order differs from the category order on purpose, since the result must depend on which
    // lists were picked and not on their sequence.
    const std::array<std::pair<PartCategory, const char*>, 6> picks = {{
        {PartCategory::Hands, "skin"},
        {PartCategory::Pocket, "green"},
        {PartCategory::Face, "red"},
        {PartCategory::Shoes, "navy"},
        {PartCategory::Jacket, "black"},
        {PartCategory::Pants, "grey"},
    }};
    // Each rotation puts another category last. In rotation 0 it is the pants (index 5), in
    // rotation 1 the hands, as (5 + 1) % 6 = 0.
    for (int rotation = 0; rotation < 6; ++rotation) {
        SCOPED_TRACE(rotation);
        lists_.set_current_text(PartCategory::FaceAc, "glasses");
        // Loading again brings back the full starting state, so the rotations do not depend on
        // each other.
        ASSERT_TRUE(load_skin(lists_, canvas_, at("loaded.bmp"), pictures_).ok());
        EXPECT_EQ(canvas_.image(), skin.rgb());
        for (PartCategory c : kBaseCategories) EXPECT_EQ(lists_.current_text(c), kLoadedSkinText);
        EXPECT_EQ(lists_.current_text(PartCategory::FaceAc), "glasses");
        EXPECT_FALSE(lists_.accessory_lists_enabled());
        for (int k = 0; k < 6; ++k) {
            const auto& [c, name] = picks[static_cast<std::size_t>((k + rotation) % 6)];
            ASSERT_TRUE(pick(c, name).ok());
            // The lists stay disabled as long as one base list still shows the loaded-skin text;
            // the sixth pick (k = 5) replaces the last of them.
            EXPECT_EQ(lists_.accessory_lists_enabled(), k == 5) << "after pick " << k;
        }
    }
}

TEST_F(CompositionTest, AfterALoadAFacePickLaysOnTheAccessoryTheDisabledListNames) {
    const test::Paletted skin = test::pattern(256, 256, {0x010101, 0x020202, 0x030303});
    ASSERT_TRUE(save_bmp(skin.rgb(), at("loaded.bmp")).ok());
    lists_.set_current_text(PartCategory::FaceAc, "hat");
    ASSERT_TRUE(load_skin(lists_, canvas_, at("loaded.bmp"), pictures_).ok());
    ASSERT_TRUE(pick(PartCategory::Face, "red").ok());
    // Five base lists still show the loaded-skin text, yet the hat is painted: a disabled list
    // cannot be changed by the user, but its text still counts.
    EXPECT_FALSE(lists_.accessory_lists_enabled());
    expect_rect({158, 30, 10, 10}, colour_of("FaceAc/hat"));
    expect_rect({128, 0, 10, 128}, colour_of("Face/red"));
    // This left half and the lower right quarter below, together with the 128 x 128 face, make up
    // the whole canvas, so all the rest must still be the loaded skin.
    EXPECT_EQ(canvas_.image().copy(0, 0, 128, 256), skin.rgb().copy(0, 0, 128, 256));
    EXPECT_EQ(canvas_.image().copy(128, 128, 128, 128), skin.rgb().copy(128, 128, 128, 128));
}

TEST_F(CompositionTest, IndexOutsideTheCategoriesPaintsNothingAndStillEnables) {
    const QImage before = canvas_.image();
    // Valid categories run from 0 to 7, so these are the neighbours on both sides and one far
    // away.
    for (int index : {-1, 8, 100}) {
        // Disabled beforehand, so that finding the lists enabled afterwards proves that the call
        // did it.
        lists_.set_accessory_lists_enabled(false);
        ASSERT_TRUE(draw_part(lists_, canvas_, static_cast<PartCategory>(index), pictures_).ok());
        EXPECT_EQ(canvas_.image(), before);
        EXPECT_TRUE(lists_.accessory_lists_enabled()) << index;
        // One base list with the loaded-skin text is enough to hold the enabling back.
        lists_.set_current_text(PartCategory::Pocket, kLoadedSkinText);
        lists_.set_accessory_lists_enabled(false);
        ASSERT_TRUE(draw_part(lists_, canvas_, static_cast<PartCategory>(index), pictures_).ok());
        EXPECT_FALSE(lists_.accessory_lists_enabled()) << index;
        // Puts an ordinary part name back, or the next index would fail its first half.
        lists_.set_current_text(PartCategory::Pocket, "green");
    }
}

TEST_F(CompositionTest, FailingReadStopsTheCascadeThere) {
    // "broken" has an alpha picture but no accessory picture; "lost" has neither.
    QImage alpha = solid(128, 128, 0xffffff);
    // One opaque row, 64, marks whether the alpha picture was painted; the rows above it stay
    // plain face.
    for (int x = 0; x < 128; ++x) alpha.setPixel(x, 64, 0xff000000u);
    ASSERT_TRUE(save_bmp(alpha, at("faceac/broken alpha.gif")).ok());
    struct Case {
        const char* accessory;
        const char* file;
        bool alpha_painted;
    } cases[] = {{"lost", "faceac/lost alpha.gif", false}, {"broken", "faceac/broken.gif", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accessory);
        canvas_.set_whole(solid(256, 256, 0x5a5a5a));
        lists_.set_accessory_lists_enabled(false);  // step 9 would enable them
        // Neither name is an entry of the list; draw_part works from the current text alone.
        lists_.set_current_text(PartCategory::FaceAc, c.accessory);
        const Status s = pick(PartCategory::Face, "red");
        ASSERT_FALSE(s.ok());
        // The path is reported relative to the catalogue, with the folder as spelled on disk and a
        // forward slash.
        EXPECT_EQ(s.file(), c.file);
        EXPECT_EQ(s.reason(), "file not found");
        EXPECT_EQ(s.message(), std::string("Cannot read \"") + c.file + "\": file not found");
        EXPECT_FALSE(lists_.accessory_lists_enabled());
        expect_rect({128, 0, 128, 64}, colour_of("Face/red"));  // the paints before stay
        // The alpha picture turns its row white before the accessory picture is read. So "broken"
        // stops with a white row, while "lost" stops earlier and the row keeps the face colour.
        expect_rect({128, 64, 128, 1}, c.alpha_painted ? kWhite : colour_of("Face/red"));
        expect_rect({0, 0, 128, 256}, 0xff5a5a5au);
    }
    // A typed text that names no part fails at the first read and paints nothing.
    canvas_.set_whole(solid(256, 256, 0x5a5a5a));
    const Status typed = pick(PartCategory::Pants, "purple");
    // The folder is resolved to its spelling on disk, while the part name stays as typed.
    EXPECT_EQ(typed.file(), "PANTS/purple.gif");
    EXPECT_EQ(canvas_.image(), solid(256, 256, 0x5a5a5a));
}

// The starter catalogue: full lists, readable pictures of the part sizes, and the six
// initial parts rebuild the default skin inside their regions.
TEST(Composition, OpensThePictureNamedByTheLettersOfAListedName) {
    // The pictures are "Face/Müller.gif" and the glasses "FaceAc/Brillé.gif" with
    // its alpha, named in UTF-8 as Linux names files; the list files in each kind.
    const struct {
        const char* what;
        // In the cases below, the byte-order mark and "Brill" are separate literals because a hex
        // escape would otherwise swallow the B, which is a hex digit too.
        std::string face_list, accessory_list;
        bool files_in_ansi;  // the picture files named by the list file's bytes
    } cases[] = {
        {"Windows-1252", "normal\r\nM\xFCller\r\n", "Brill\xE9\r\n", false},
        {"UTF-8", "normal\r\nM\xC3\xBCller\r\n", "Brill\xC3\xA9\r\n", false},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFM\xC3\xBCller\r\nnormal\r\n",
         "\xEF\xBB\xBF"
         "Brill\xC3\xA9\r\n",
         false},
        // A catalogue copied byte for byte from Windows: its file names are the
        // list file's bytes, which are found where no file has the letters' name.
        {"Windows-1252 with file names in Windows-1252", "normal\r\nM\xFCller\r\n", "Brill\xE9\r\n", true},
    };
    // Whatever the encoding of the list file, the lists must hold these UTF-8 names.
    const std::string mueller = "M\xC3\xBCller", brille = "Brill\xC3\xA9";
    const QRgb face = 0x3366cc, glasses = 0x00ff00;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Gives every category a list; the two under test are overwritten next. No picture exists
        // for "a", which does no harm as filling the lists does not open it.
        for (PartCategory k : kAllCategories)
            write_file(dir / category_info(k).folder / "content.txt", "a\r\n");
        write_file(dir / "Face/content.txt", c.face_list);
        write_file(dir / "FaceAc/content.txt", c.accessory_list);
        put_part((dir / "Face").string(), c.files_in_ansi ? "M\xFCller" : mueller,
                 part_size(PartCategory::Face), face);
        put_accessory((dir / "FaceAc").string(), c.files_in_ansi ? "Brill\xE9" : brille,
                      part_size(PartCategory::Face), 10, glasses);

        const Catalogue catalogue(dir.path());
        FilePictureSource pictures(catalogue);
        MemoryPartLists lists;
        ASSERT_TRUE(fill_lists(catalogue, lists).ok());
        // Sorting puts "m" before "n" although some of the files list "normal" first. An exact
        // match also shows that no byte-order mark stuck to the first name.
        ASSERT_EQ(lists.entries(PartCategory::Face), (Names{mueller, "normal"}));
        // "<nothing>" takes index 0 in an accessory list, which is why the accessory is picked
        // with index 1 below.
        ASSERT_EQ(lists.entries(PartCategory::FaceAc), (Names{kNothingText, brille}));
        SkinCanvas canvas(solid(256, 256, 0x5a5a5a));
        lists.set_current_text(PartCategory::Face, lists.entry(PartCategory::Face, 0));
        lists.set_current_text(PartCategory::FaceAc, lists.entry(PartCategory::FaceAc, 1));
        // One call is enough: drawing the accessory repaints the face too, so the face, alpha and
        // accessory pictures all have to be found.
        const Status drawn = draw_part(lists, canvas, PartCategory::FaceAc, pictures);
        ASSERT_TRUE(drawn.ok()) << drawn.message();
        const PartRegion& r = part_region(PartCategory::Face);
        // The paint corner lies outside the glasses' square, which starts at offset 10, so these
        // two pixels tell the face from the accessory.
        EXPECT_EQ(canvas.pixel(r.paint_x, r.paint_y), opaque(face));
        EXPECT_EQ(canvas.pixel(r.paint_x + 10, r.paint_y + 10), opaque(glasses));
    }
}

TEST(SampleCatalogue, ListsPicturesAndTheDefaultSkin) {
    const Catalogue sample{std::filesystem::path(CVX_SAMPLE_CATALOGUE)};
    FilePictureSource pictures(sample);
    MemoryPartLists lists;
    const Status filled = fill_lists(sample, lists);
    ASSERT_TRUE(filled.ok()) << filled.message();
    int bmp_named_gif = 0;
    for (PartCategory c : kAllCategories) {
        const Names entries = lists.entries(c);
        SCOPED_TRACE(category_info(c).folder);
        if (is_accessory(c)) {
            EXPECT_EQ(entries.front(), kNothingText);
            // That is "<nothing>" and at least three accessories.
            EXPECT_GE(entries.size(), 4u);
        } else {
            EXPECT_GE(entries.size(), 5u);
            EXPECT_NE(std::find(entries.begin(), entries.end(), category_info(c).initial_text),
                      entries.end());
        }
        const std::string content = test::read_file(sample.root() / category_info(c).folder / "content.txt");
        EXPECT_NE(content.find("\r\n"), std::string::npos);
        for (const std::string& name : entries) {
            if (name == kNothingText) continue;
            std::vector<std::string> paths = {part_picture_path(c, name)};
            if (is_accessory(c)) paths.push_back(alpha_picture_path(c, name));
            for (const std::string& p : paths) {
                const std::string native = sample.locate(p).string();
                const Result<QImage> r = load_picture(native);
                ASSERT_TRUE(r.ok()) << p << ": " << r.message();
                EXPECT_EQ(r.value().size(), part_size(c)) << p;
                // Adds 1 when the file starts with the BMP signature although its path names a
                // GIF. The check after the loop makes sure that the sample keeps some of these, so
                // that loading by content is really exercised.
                bmp_named_gif += test::read_file(native).substr(0, 2) == "BM";
            }
        }
    }
    EXPECT_GE(bmp_named_gif, 3);

    SkinCanvas canvas(solid(256, 256, 0x5a5a5a));
    // No text is set here: the lists still hold the initial texts. Shoes come before hands in this
    // order, which decides their shared column.
    for (PartCategory c : kAllCategories) ASSERT_TRUE(draw_part(lists, canvas, c, pictures).ok());
    const QImage& skin = default_skin();
    // Only the six base regions are compared, since the canvas outside them stays grey.
    for (PartCategory c : kBaseCategories) {
        const PartRegion& r = part_region(c);
        for (int y = r.paint_y; y < r.paint_y + r.part_height; ++y)
            for (int x = r.paint_x; x < r.paint_x + r.part_width; ++x)
                ASSERT_EQ(canvas.pixel(x, y), skin.pixel(x, y))
                    << category_info(r.category).folder << " " << x << "," << y;
    }
}

}  // namespace
}  // namespace cvx
