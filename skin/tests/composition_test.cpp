/*
 * Checks how parts and accessories are composed on the skin canvas, using small single-colour
 * pictures written to temporary folders. The fixture writes part files and list files, fills the
 * part lists from them, and gives each test a grey canvas; a test then sets list texts, calls
 * draw_part, load_skin, save_skin or random_skin, and compares canvas pixels, list texts and the
 * returned Status. The list texts are the shared state: drawing takes only a category index, so
 * the text must be set before the call. The later tests use catalogues of their own, for single
 * entries, for names in several encodings, and for the sample catalogue that has to rebuild the
 * default skin.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>

#include "catalogue/catalogue.h"
#include "catalogue/memory_part_lists.h"
#include "catalogue/part_region.h"
#include "catalogue/path_resolution.h"
#include "picture_fixtures.h"
#include "skin/composition.h"
#include "skin/picture.h"
#include "test_support/temp_dir.h"

namespace cvx {
namespace {

using test::solid;
using test::TempDir;
using test::write_file;
using Names = std::vector<std::string>;

// What the canvas shows inside an accessory's shape between its two paints: the black alpha,
// inverted and ORed in, sets all the colour bits.
constexpr QRgb kWhite = 0xffffffffu;

// Fixture colours are written as 0xRRGGBB, but canvas pixels carry alpha 0xff, so a comparison
// fails without this.
QRgb opaque(QRgb c) { return c | 0xff000000u; }

// A part picture of its category's part size in one colour, written as BMP data
// under its ".gif" name (GIF data for every third picture).
void put_part(const std::string& folder, const std::string& name, QSize size, QRgb colour) {
    std::filesystem::create_directories(folder);
    // The count runs on across calls in one process. One SetUp writes 11 base parts, which is no
    // multiple of 3, so the parts that hold GIF data change from one SetUp to the next.
    static int count = 0;
    const std::string path = folder + "/" + name + ".gif";
    if (++count % 3 == 0) {
        // A palette of one colour, with each pixel set to index 0.
        test::Paletted p{size.width(), size.height(), {colour}, {}};
        p.px.assign(static_cast<std::size_t>(size.width() * size.height()), 0);
        write_file(path, test::gif87a(p));
    } else {
        // ASSERT in a helper leaves only the helper: the test is marked as failed, but the caller
        // carries on.
        ASSERT_TRUE(save_bmp(solid(size.width(), size.height(), colour), path).ok());
    }
}

// An accessory: opaque (black alpha, `colour`) in the square at (at, at), 10 x 10.
void put_accessory(const std::string& folder, const std::string& name, QSize size, int at, QRgb colour) {
    std::filesystem::create_directories(folder);
    // White surroundings leave the canvas alone in both paints: over a face of 0xee1111, NOT
    // 0xffffff OR 0xee1111 is 0xee1111, and ANDing that with white keeps it. Inside the square the
    // black alpha gives 0xffffff, and ANDing with the picture leaves exactly its colour, such as
    // 0x00ff00.
    QImage alpha = solid(size.width(), size.height(), 0xffffff);
    QImage picture = solid(size.width(), size.height(), 0xffffff);
    for (int y = at; y < at + 10; ++y)
        for (int x = at; x < at + 10; ++x) {
            alpha.setPixel(x, y, 0xff000000u);
            picture.setPixel(x, y, opaque(colour));
        }
    // The alpha picture's name is the accessory's name followed by " alpha"; the data is BMP in
    // both files, whatever the extension says.
    ASSERT_TRUE(save_bmp(alpha, folder + "/" + name + " alpha.gif").ok());
    ASSERT_TRUE(save_bmp(picture, folder + "/" + name + ".gif").ok());
}

void put_list(const std::string& folder, const Names& names) {
    std::string text;
    // The last name gets its CR LF as well, so an empty list of names gives an empty file.
    for (const auto& n : names) text += n + "\r\n";
    write_file(std::filesystem::path(folder) / "content.txt", text);
}

// An accessory has the size of its base part, so the fixture passes base_of(c) for accessories.
QSize part_size(PartCategory c) { return {part_region(c).part_width, part_region(c).part_height}; }

// Colours of the fixture catalogue's parts.
std::map<std::string, QRgb> colours = {
    {"Face/red", 0xee1111},     {"Face/blue", 0x1111ee},     {"Jacket/black", 0x202020},
    {"Jacket/tan", 0xc8a070},   {"Pants/green", 0x11aa11},   {"Pants/grey", 0x777777},
    {"Pocket/green", 0x22cc22}, {"Shoes/navy", 0x000080},    {"Shoes/red", 0xaa0000},
    {"Hands/skin", 0xe0b090},   {"Hands/glove", 0x303030},   {"FaceAc/glasses", 0x00ff00},
    {"FaceAc/hat", 0x0000ff},   {"JacketAc/belt", 0x804000}, {"JacketAc/badge", 0xffd700},
};

// Where each accessory's opaque 10 x 10 square lies, from its anchor.
const std::map<std::string, int> kAccessoryAt = {{"glasses", 10}, {"hat", 30}, {"belt", 20}, {"badge", 40}};

// The fixture catalogue, in a temporary working folder. Folder names on disk are
// spelled in other cases for some categories; lookups ignore case.
class CompositionTest : public ::testing::Test {
protected:
    // Builds the catalogue from the keys of `colours`: the part before the slash gives the
    // category, the rest the part name. The list files come last, once the loop has created the
    // folders they go into.
    void SetUp() override {
        const std::map<PartCategory, std::string> folder_on_disk = {
            {PartCategory::Face, "face"},     {PartCategory::Jacket, "Jacket"},
            {PartCategory::Pants, "PANTS"},   {PartCategory::Pocket, "Pocket"},
            {PartCategory::Shoes, "Shoes"},   {PartCategory::Hands, "hands"},
            {PartCategory::FaceAc, "faceac"}, {PartCategory::JacketAc, "JacketAc"},
        };
        // Names are gathered in the key order of the `colours` map, so "badge" comes before "belt"
        // and "blue" before "red". The random tests depend on these positions.
        std::map<PartCategory, Names> lists;
        for (const auto& [key, colour] : colours) {
            const std::string folder = key.substr(0, key.find('/'));
            const std::string name = key.substr(key.find('/') + 1);
            PartCategory c{};
            // The comparison is exact, so a key must spell its folder as category_info does; a key
            // that matches none would leave c at the category with value 0.
            for (PartCategory k : kAllCategories)
                if (folder == category_info(k).folder) c = k;
            const std::string disk = folder_on_disk.at(c);
            // at() throws for an accessory that has no entry in kAccessoryAt, so a new accessory
            // needs a line in both tables.
            if (is_accessory(c))
                put_accessory(at(disk), name, part_size(base_of(c)), kAccessoryAt.at(name), colour);
            else
                put_part(at(disk), name, part_size(c), colour);
            lists[c].push_back(name);
        }
        for (const auto& [c, names] : lists) put_list(at(folder_on_disk.at(c)), names);
        ASSERT_TRUE(fill_lists(catalogue_, lists_).ok());
    }

    // Picks `name` in category c's list and runs draw_part, as a list's pick does.
    Status pick(PartCategory c, const std::string& name) {
        // draw_part is told only the category, so the name has to be in the list before the call.
        lists_.set_current_text(c, name);
        return draw_part(lists_, canvas_, static_cast<int>(c), pictures_);
    }

    // A file in the fixture's folder.
    std::string at(const std::string& name) const { return (dir_ / name).string(); }

    // An unknown key throws from at() and so fails the test, rather than comparing with a made-up
    // colour.
    QRgb colour_of(const std::string& key) { return opaque(colours.at(key)); }

    // Every pixel of rectangle r has colour c.
    void expect_rect(PixelRect r, QRgb c) {
        // Stops at the first wrong pixel, which keeps a wrong rectangle from printing thousands of
        // failures; the calling test goes on.
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) ASSERT_EQ(canvas_.pixel(x, y), c) << x << "," << y;
    }

    // The order of these members matters: the catalogue is built from the folder's path and the
    // picture source from the catalogue. Destruction runs the other way, so the folder outlives
    // both.
    TempDir dir_;
    const Catalogue catalogue_{dir_.path()};
    FilePictureSource pictures_{catalogue_};
    MemoryPartLists lists_;
    // This grey is the colour of no fixture part, so a pixel that still has it was not painted.
    SkinCanvas canvas_{solid(256, 256, 0x5a5a5a)};
};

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
        // A fresh canvas for each case, or the count below would include the parts painted before.
        canvas_.set_whole(solid(256, 256, 0x5a5a5a));
        ASSERT_TRUE(pick(c.c, c.name).ok());
        const QRgb colour = colour_of(std::string(category_info(c.c).folder) + "/" + c.name);
        expect_rect(c.covered, colour);
        // expect_rect has shown that the covered rectangle holds the part's colour, so a total
        // equal to its area leaves no room for a change elsewhere. For the hands that is 32 * 72 =
        // 2304 pixels.
        int changed = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) changed += canvas_.pixel(x, y) != 0xff5a5a5au;
        EXPECT_EQ(changed, c.covered.width * c.covered.height) << "nothing outside the part changes";
    }
}

// Shoes cover columns 193 to 224 and hands 224 to 255, so column 224 belongs to both. Picking
// shoes again takes that one column back from the hands and leaves column 225 alone.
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
    // The face is painted at (128, 0) and the glasses' square starts at (10, 10) within it, hence
    // 138 and 10.
    const PixelRect glasses{138, 10, 10, 10};
    // Only the text is set here and nothing is drawn, so the glasses can reach the canvas only
    // through the face pick that follows.
    lists_.set_current_text(PartCategory::FaceAc, "glasses");
    ASSERT_TRUE(pick(PartCategory::Face, "red").ok());
    expect_rect(glasses, colour_of("FaceAc/glasses"));
    expect_rect({128, 0, 10, 10}, colour_of("Face/red"));
    // A new face keeps its accessory.
    ASSERT_TRUE(pick(PartCategory::Face, "blue").ok());
    expect_rect(glasses, colour_of("FaceAc/glasses"));
    expect_rect({160, 40, 90, 80}, colour_of("Face/blue"));
    // The copy shares its pixels with the canvas until the next paint, which detaches the canvas's
    // image; the copy therefore keeps the old picture.
    const QImage with_glasses = canvas_.image();
    // Picking the same entry again repaints the same pixels.
    ASSERT_TRUE(pick(PartCategory::Face, "blue").ok());
    EXPECT_EQ(canvas_.image(), with_glasses);
    ASSERT_TRUE(pick(PartCategory::FaceAc, "glasses").ok());
    EXPECT_EQ(canvas_.image(), with_glasses);
    // Accessories never stack: the hat replaces the glasses.
    lists_.set_current_text(PartCategory::FaceAc, "hat");
    // 6 is the index of FaceAc, given as a bare number like the one a caller passes for a list.
    ASSERT_TRUE(draw_part(lists_, canvas_, 6, pictures_).ok());
    expect_rect({158, 30, 10, 10}, colour_of("FaceAc/hat"));
    // The glasses' square is blue again because the face is repainted before the hat is laid on.
    expect_rect(glasses, colour_of("Face/blue"));
    // "<nothing>" leaves the bare face.
    ASSERT_TRUE(pick(PartCategory::FaceAc, "<nothing>").ok());
    expect_rect({128, 0, 128, 128}, colour_of("Face/blue"));

    // The jacket works the same way.
    ASSERT_TRUE(pick(PartCategory::JacketAc, "belt").ok());
    ASSERT_TRUE(pick(PartCategory::Jacket, "tan").ok());
    expect_rect({20, 20, 10, 10}, colour_of("JacketAc/belt"));
    expect_rect({0, 0, 20, 256}, colour_of("Jacket/tan"));
    ASSERT_TRUE(pick(PartCategory::JacketAc, "badge").ok());
    expect_rect({40, 40, 10, 10}, colour_of("JacketAc/badge"));
    expect_rect({20, 20, 10, 10}, colour_of("Jacket/tan"));
    ASSERT_TRUE(pick(PartCategory::JacketAc, "<nothing>").ok());
    expect_rect({0, 0, 128, 256}, colour_of("Jacket/tan"));
    // The jacket's paints end at column 127 and leave the face as it was.
    expect_rect({128, 0, 128, 128}, colour_of("Face/blue"));
}

TEST_F(CompositionTest, LoadedSkinStateAndReEnablingAfterTheSixthBaseCategory) {
    const test::Paletted skin = test::pattern(256, 256, {0x010101, 0x020202, 0x030303});
    ASSERT_TRUE(save_bmp(skin.rgb(), at("loaded.bmp")).ok());
    // A fixed order that is not the category order. The loop below starts it at each position in
    // turn, so each base category is once the last to be picked: with rotation 2, Face is first
    // and Pocket, at (5 + 2) % 6 = 1, is last.
    const std::array<std::pair<PartCategory, const char*>, 6> picks = {{
        {PartCategory::Hands, "skin"},
        {PartCategory::Pocket, "green"},
        {PartCategory::Face, "red"},
        {PartCategory::Shoes, "navy"},
        {PartCategory::Jacket, "black"},
        {PartCategory::Pants, "grey"},
    }};
    for (int rotation = 0; rotation < 6; ++rotation) {
        SCOPED_TRACE(rotation);
        lists_.set_current_text(PartCategory::FaceAc, "glasses");
        // Loading again puts the loaded-skin text back into the six base lists and disables the
        // accessory lists, so each rotation starts from the same state. The accessory's own text
        // survives the load.
        ASSERT_TRUE(load_skin(lists_, canvas_, at("loaded.bmp"), pictures_).ok());
        EXPECT_EQ(canvas_.image(), skin.rgb());
        for (int i = 0; i < kBaseCategoryCount; ++i)
            EXPECT_EQ(lists_.current_text(static_cast<PartCategory>(i)), kLoadedSkinText);
        EXPECT_EQ(lists_.current_text(PartCategory::FaceAc), "glasses");
        EXPECT_FALSE(lists_.accessory_lists_enabled());
        for (int k = 0; k < 6; ++k) {
            const auto& [c, name] = picks[static_cast<std::size_t>((k + rotation) % 6)];
            ASSERT_TRUE(pick(c, name).ok());
            // The lists come back only when no base list shows the loaded-skin text any more,
            // which is after the sixth pick, k == 5.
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
    // Five base lists still show the loaded-skin text, so the accessory lists stay disabled
    // although the hat has been drawn.
    EXPECT_FALSE(lists_.accessory_lists_enabled());
    expect_rect({158, 30, 10, 10}, colour_of("FaceAc/hat"));
    expect_rect({128, 0, 10, 128}, colour_of("Face/red"));
    // The jacket half and the lower right quarter still show the loaded skin: a face pick repaints
    // only the upper right quarter.
    EXPECT_EQ(canvas_.image().copy(0, 0, 128, 256), skin.rgb().copy(0, 0, 128, 256));
    EXPECT_EQ(canvas_.image().copy(128, 128, 128, 128), skin.rgb().copy(128, 128, 128, 128));
}

TEST_F(CompositionTest, IndexOutsideTheCategoriesPaintsNothingAndStillEnables) {
    const QImage before = canvas_.image();
    // One below the first index, one past the last (7), and one far outside.
    for (int index : {-1, 8, 100}) {
        lists_.set_accessory_lists_enabled(false);
        ASSERT_TRUE(draw_part(lists_, canvas_, index, pictures_).ok());
        EXPECT_EQ(canvas_.image(), before);
        EXPECT_TRUE(lists_.accessory_lists_enabled()) << index;
        // A single base list with the loaded-skin text is enough to keep the accessory lists
        // disabled, even when nothing is painted.
        lists_.set_current_text(PartCategory::Pocket, kLoadedSkinText);
        lists_.set_accessory_lists_enabled(false);
        ASSERT_TRUE(draw_part(lists_, canvas_, index, pictures_).ok());
        EXPECT_FALSE(lists_.accessory_lists_enabled()) << index;
        // Takes the loaded-skin text away again, since the next index must start with no list
        // showing it.
        lists_.set_current_text(PartCategory::Pocket, "green");
    }
}

TEST_F(CompositionTest, FailingReadStopsTheCascadeThere) {
    // "broken" has an alpha picture but no accessory picture; "lost" has neither.
    QImage alpha = solid(128, 128, 0xffffff);
    // One black row in the alpha picture. The face starts at canvas row 0, so a painted alpha
    // shows as a white line at y = 64.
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
        lists_.set_current_text(PartCategory::FaceAc, c.accessory);
        const Status s = pick(PartCategory::Face, "red");
        ASSERT_FALSE(s.ok());
        // The reported path is relative and uses the folder's spelling on disk, "faceac", not the
        // category's "FaceAc".
        EXPECT_EQ(s.file(), c.file);
        EXPECT_EQ(s.reason(), "file not found");
        EXPECT_EQ(s.message(), std::string("Cannot read \"") + c.file + "\": file not found");
        EXPECT_FALSE(lists_.accessory_lists_enabled());
        expect_rect({128, 0, 128, 64}, colour_of("Face/red"));  // the paints before stay
        expect_rect({128, 64, 128, 1}, c.alpha_painted ? kWhite : colour_of("Face/red"));
        expect_rect({0, 0, 128, 256}, 0xff5a5a5au);
    }
    // A typed text that names no part fails at the first read and paints nothing.
    canvas_.set_whole(solid(256, 256, 0x5a5a5a));
    const Status typed = pick(PartCategory::Pants, "purple");
    // Here too the folder is named as it is on disk, "PANTS".
    EXPECT_EQ(typed.file(), "PANTS/purple.gif");
    EXPECT_EQ(canvas_.image(), solid(256, 256, 0x5a5a5a));
}

TEST_F(CompositionTest, LoadAndSaveSkin) {
    // Larger than the canvas both ways, so the load has to keep the top-left 256 x 256 pixels and
    // drop 44 columns and 4 rows.
    const test::Paletted big = test::pattern(300, 260, {0x123456, 0x654321, 0xabcdef, 0x0f0f0f});
    ASSERT_TRUE(save_bmp(big.rgb(), at("big.bmp")).ok());
    ASSERT_TRUE(load_skin(lists_, canvas_, at("big.bmp"), pictures_).ok());
    EXPECT_EQ(canvas_.image(), big.rgb().copy(0, 0, 256, 256));
    ASSERT_TRUE(pick(PartCategory::Pants, "green").ok());
    const QImage composed = canvas_.image();
    ASSERT_TRUE(save_skin(canvas_, at("saved")).ok());  // no extension is added
    EXPECT_TRUE(std::filesystem::is_regular_file(at("saved")));
    const PictureResult back = load_picture(at("saved"));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.image, composed);
    EXPECT_EQ(lists_.current_text(PartCategory::Pants), "green");  // saving changes nothing

    // A load that fails changes nothing at all.
    write_file(at("notes.txt"), "not a picture");
    // Three ways to fail: a file that is no picture, a missing file, and a missing folder.
    for (const char* name : {"notes.txt", "missing.bmp", "Nowhere/x.bmp"}) {
        const std::string path = at(name);
        // A full copy of the lists, so that texts and the enabled state can be compared after the
        // failed load.
        MemoryPartLists before = lists_;
        const Status s = load_skin(lists_, canvas_, path, pictures_);
        EXPECT_FALSE(s.ok()) << path;
        EXPECT_EQ(s.file(), path);
        EXPECT_EQ(canvas_.image(), composed);
        for (PartCategory c : kAllCategories) EXPECT_EQ(lists_.current_text(c), before.current_text(c));
        EXPECT_EQ(lists_.accessory_lists_enabled(), before.accessory_lists_enabled());
    }
    // Saving does not create the missing folder; it fails.
    EXPECT_FALSE(save_skin(canvas_, at("Nowhere/skin.bmp")).ok());
}

// A random source that hands out scripted values and counts the draws.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
    double next() override {
        EXPECT_LT(draws_, values_.size()) << "more draws than scripted";
        // A draw beyond the script is reported by the line above and then answered with 0.0, so
        // the vector is not read past its end.
        return draws_ < values_.size() ? values_[draws_++] : 0.0;
    }
    std::size_t draws() const { return draws_; }

private:
    std::vector<double> values_;
    std::size_t draws_ = 0;
};

// The pixels no region covers.
bool uncovered(int x, int y) {
    // Pants end at column 191 and shoes begin at 193, which leaves column 192 free in rows 128 to
    // 199.
    if (x == 192 && y >= 128 && y <= 199) return true;
    // Shoes and hands end at row 199 and the pocket begins at row 201.
    if (y == 200 && x >= 192) return true;
    // The pocket's 28 x 28 square is the only region below row 200 on the right; its last column,
    // 255, is the canvas edge, so x needs no upper bound.
    const bool pocket = x >= 228 && y >= 201 && y <= 228;
    return x >= 192 && y >= 201 && !pocket;
}

TEST_F(CompositionTest, RandomSkinDrawsInListOrderAndPaintsInCategoryOrder) {
    // Lists: face {blue, red}, jacket {black, tan}, pants {green, grey}, pocket {green},
    // shoes {navy, red}, hands {glove, skin}, face ac {<nothing>, glasses, hat},
    // jacket ac {<nothing>, badge, belt} (file order: by the fixture's map order).
    ASSERT_EQ(lists_.entries(PartCategory::JacketAc), (Names{"<nothing>", "badge", "belt"}));
    ASSERT_EQ(lists_.entries(PartCategory::FaceAc), (Names{"<nothing>", "glasses", "hat"}));
    const test::Paletted skin = test::pattern(256, 256, {0x0a0b0c, 0x0c0b0a, 0x111111});
    ASSERT_TRUE(save_bmp(skin.rgb(), at("loaded.bmp")).ok());
    ASSERT_TRUE(load_skin(lists_, canvas_, at("loaded.bmp"), pictures_).ok());

    // Record six probe pixels after every paint.
    const std::array<QPoint, 6> probes = {
        {{140, 12}, {22, 22}, {130, 130}, {230, 203}, {195, 130}, {224, 130}}};
    std::vector<std::array<QRgb, 6>> trace;
    // Set after load_skin so that the load's own paint is not recorded. The callback refers to
    // `trace` and `probes`, so the canvas must not be painted once they are gone.
    canvas_.set_on_change([&] {
        std::array<QRgb, 6> row{};
        for (std::size_t i = 0; i < probes.size(); ++i) row[i] = canvas_.pixel(probes[i].x(), probes[i].y());
        trace.push_back(row);
    });
    // One value for each list, in category order; the expected texts match value * size rounded
    // down. For example 0.49 * 2 gives 0 (navy), 0.34 * 3 = 1.02 gives 1 (glasses), and 2/3 * 3
    // gives 2 (belt).
    ScriptedRandom random({0.5, 0.0, 0.99, 0.999999, 0.49, 0.5, 0.34, 2.0 / 3.0});
    ASSERT_TRUE(random_skin(lists_, canvas_, random, pictures_).ok());
    // The pocket list has a single entry and still uses up a draw, which keeps the later values
    // lined up with their lists.
    EXPECT_EQ(random.draws(), 8u);
    const Names expected_texts = {"red", "black", "grey", "green", "navy", "skin", "glasses", "belt"};
    for (int i = 0; i < kCategoryCount; ++i)
        EXPECT_EQ(lists_.current_text(static_cast<PartCategory>(i)),
                  expected_texts[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(lists_.accessory_lists_enabled());

    // Expected paints: (probe, colour) in order.
    const QRgb face = colour_of("Face/red"), glasses = colour_of("FaceAc/glasses");
    const QRgb jacket = colour_of("Jacket/black"), belt = colour_of("JacketAc/belt");
    // 18 paints: four each for face and jacket (the bare part, then part, alpha and accessory),
    // one each for the other four base parts, and three for each accessory category, which
    // repaints its base part first.
    const std::vector<std::pair<int, QRgb>> paints = {
        {0, face},
        {0, face},
        {0, kWhite},
        {0, glasses},  // face, then face + accessory
        {1, jacket},
        {1, jacket},
        {1, kWhite},
        {1, belt},  // jacket, then jacket + accessory
        {2, colour_of("Pants/grey")},
        {3, colour_of("Pocket/green")},
        {4, colour_of("Shoes/navy")},
        {5, colour_of("Hands/skin")},
        {0, face},
        {0, kWhite},
        {0, glasses},  // face accessory once more
        {1, jacket},
        {1, kWhite},
        {1, belt},  // jacket accessory once more
    };
    // Must stop on a mismatch, because the loop below indexes `trace` by the positions in
    // `paints`.
    ASSERT_EQ(trace.size(), paints.size());
    // The colours the probes should show, starting from the loaded skin and changed paint by
    // paint; comparing the whole row also catches a paint that touches another probe.
    std::array<QRgb, 6> state{};
    for (std::size_t i = 0; i < probes.size(); ++i) state[i] = skin.rgb().pixel(probes[i]);
    for (std::size_t k = 0; k < paints.size(); ++k) {
        state[static_cast<std::size_t>(paints[k].first)] = paints[k].second;
        if (paints[k].first == 4) state[5] = paints[k].second;  // shoes cover column 224 too
        EXPECT_EQ(trace[k], state) << "paint " << k;
    }
    // Every pixel no region covers keeps the loaded skin's colour.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (uncovered(x, y)) {
                ASSERT_EQ(canvas_.pixel(x, y), skin.rgb().pixel(x, y)) << x << "," << y;
            }
}

TEST(RandomSkin, SingleEntriesAndEmptyAccessoryLists) {
    TempDir dir;
    FilePictureSource pictures(Catalogue(dir.path()));
    MemoryPartLists lists;
    for (PartCategory c : kAllCategories) {
        if (is_accessory(c)) {
            // No folder or file is made for the accessories, so random_skin can succeed only if
            // "<nothing>" is never looked up as a picture.
            lists.add_entry(c, kNothingText);
            continue;
        }
        lists.add_entry(c, "only");
        std::filesystem::create_directories(dir / category_info(c).folder);
        // A different colour for each category; Face has value 0 and gets 0x102030 itself, which
        // the last check looks for.
        const QRgb colour = 0x102030u * static_cast<QRgb>(static_cast<int>(c) + 1);
        ASSERT_TRUE(save_bmp(solid(part_size(c).width(), part_size(c).height(), colour),
                             (dir / category_info(c).folder / "only.gif").string())
                        .ok());
    }
    // With one entry, the lowest, a middle and a nearly highest value must all give index 0; a
    // value close to 1 must not round up past the end.
    for (double r : {0.0, 0.5, 0.9999999999}) {
        SkinCanvas canvas(solid(256, 256, 0));
        ScriptedRandom random(std::vector<double>(8, r));
        ASSERT_TRUE(random_skin(lists, canvas, random, pictures).ok());
        for (PartCategory c : kAllCategories)
            EXPECT_EQ(lists.current_text(c), is_accessory(c) ? kNothingText : "only");
        EXPECT_EQ(canvas.pixel(128, 0), 0xff102030u);
    }
}

TEST_F(CompositionTest, RandomSkinStopsAtTheFirstFailure) {
    // The lists were filled in SetUp, so "red" can still be drawn by chance although its file is
    // gone.
    std::filesystem::remove(at("Shoes/red.gif"));
    canvas_.set_whole(solid(256, 256, 0x5a5a5a));
    // face blue, jacket tan, pants green, pocket green, shoes red (missing), hands skin.
    ScriptedRandom random({0.0, 0.9, 0.0, 0.0, 0.9, 0.9, 0.0, 0.0});
    const Status s = random_skin(lists_, canvas_, random, pictures_);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.file(), "Shoes/red.gif");
    EXPECT_EQ(lists_.current_text(PartCategory::Hands), "skin");  // every text is set
    // A draw of 0.0 takes the first entry, which in an accessory list is "<nothing>".
    EXPECT_EQ(lists_.current_text(PartCategory::JacketAc), "<nothing>");
    expect_rect({128, 0, 128, 128}, colour_of("Face/blue"));
    expect_rect({0, 0, 128, 256}, colour_of("Jacket/tan"));
    expect_rect({228, 201, 28, 28}, colour_of("Pocket/green"));
    // Columns 193 to 255 span both shoes and hands. Hands come after shoes in category order, so
    // the failure keeps them from being painted although their file exists.
    expect_rect({193, 128, 63, 72}, 0xff5a5a5au);  // neither shoes nor hands
}

// The starter catalogue: full lists, readable pictures of the part sizes, and the six
// initial parts rebuild the default skin inside their regions.
TEST(Composition, OpensThePictureNamedByTheLettersOfAListedName) {
    // The pictures are "Face/Müller.gif" and the glasses "FaceAc/Brillé.gif" with
    // its alpha, named in UTF-8 as Linux names files; the list files in each kind.
    const struct {
        const char* what;
        // After the byte-order mark the literal is split in two, because the B that follows is a
        // hex digit and would be read as part of the \xBF escape.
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
    const std::string mueller = "M\xC3\xBCller", brille = "Brill\xC3\xA9";
    const QRgb face = 0x3366cc, glasses = 0x00ff00;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Gives each category a list file before fill_lists runs; the next two lines replace those
        // of Face and FaceAc.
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
        // Whatever the file's encoding, the list holds the name in UTF-8. Three of the files put
        // "normal" first, yet it is expected second, so the entries do not follow the file's
        // order.
        ASSERT_EQ(lists.entries(PartCategory::Face), (Names{mueller, "normal"}));
        ASSERT_EQ(lists.entries(PartCategory::FaceAc), (Names{kNothingText, brille}));
        SkinCanvas canvas(solid(256, 256, 0x5a5a5a));
        lists.set_current_text(PartCategory::Face, lists.entry(PartCategory::Face, 0));
        lists.set_current_text(PartCategory::FaceAc, lists.entry(PartCategory::FaceAc, 1));
        // Drawing the accessory category also repaints the face, so this one call has to find
        // three files: the face, the alpha and the glasses.
        const Status drawn = draw_part(lists, canvas, static_cast<int>(PartCategory::FaceAc), pictures);
        ASSERT_TRUE(drawn.ok()) << drawn.message();
        const PartRegion& r = part_region(PartCategory::Face);
        // The face's corner lies outside the accessory's square and shows the bare face; 10 pixels
        // further in, the square begins.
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
            // "<nothing>" counts as an entry, so this asks for at least three real accessories.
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
            // An accessory needs both of its pictures; a missing alpha would otherwise show up
            // only when it is drawn.
            if (is_accessory(c)) paths.push_back(alpha_picture_path(c, name));
            for (const std::string& p : paths) {
                // The paths made from category and name are relative; locate turns them into the
                // file on disk.
                const std::string native = sample.locate(p).string();
                const PictureResult r = load_picture(native);
                ASSERT_TRUE(r.ok()) << p << ": " << r.reason;
                EXPECT_EQ(r.image.size(), part_size(c)) << p;
                // Adds 1 for a file that starts with the BMP signature, so the sample is known to
                // hold BMP data as well as other formats.
                bmp_named_gif += test::read_file(native).substr(0, 2) == "BM";
            }
        }
    }
    EXPECT_GE(bmp_named_gif, 3);

    SkinCanvas canvas(solid(256, 256, 0x5a5a5a));
    // Draws the texts as fill_lists left them, without picking anything, so the lists' initial
    // selection is checked too.
    for (int index = 0; index < kCategoryCount; ++index)
        ASSERT_TRUE(draw_part(lists, canvas, index, pictures).ok());
    const QImage& skin = default_skin();
    // Only the base regions are compared: the gaps between them keep the grey of the canvas and
    // cannot match the skin. Column 224 is checked for both shoes and hands.
    for (int i = 0; i < kBaseCategoryCount; ++i) {
        const PartRegion& r = part_region(static_cast<PartCategory>(i));
        for (int y = r.paint_y; y < r.paint_y + r.part_height; ++y)
            for (int x = r.paint_x; x < r.paint_x + r.part_width; ++x)
                ASSERT_EQ(canvas.pixel(x, y), skin.pixel(x, y))
                    << category_info(r.category).folder << " " << x << "," << y;
    }
}

}  // namespace
}  // namespace cvx
