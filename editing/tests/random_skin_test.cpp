#include <gtest/gtest.h>

#include "composition_fixture.h"
#include "editing/random_skin.h"
#include "editing/skin_file.h"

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

// A random source that hands out scripted values and counts the draws.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
    double next() override {
        EXPECT_LT(draws_, values_.size()) << "more draws than scripted";
        return draws_ < values_.size() ? values_[draws_++] : 0.0;
    }
    std::size_t draws() const { return draws_; }

private:
    std::vector<double> values_;
    std::size_t draws_ = 0;
};

// The pixels no region covers.
bool uncovered(int x, int y) {
    if (x == 192 && y >= 128 && y <= 199) return true;
    if (y == 200 && x >= 192) return true;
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
    canvas_.set_on_change([&] {
        std::array<QRgb, 6> row{};
        for (std::size_t i = 0; i < probes.size(); ++i) row[i] = canvas_.pixel(probes[i].x(), probes[i].y());
        trace.push_back(row);
    });
    ScriptedRandom random({0.5, 0.0, 0.99, 0.999999, 0.49, 0.5, 0.34, 2.0 / 3.0});
    ASSERT_TRUE(random_skin(lists_, canvas_, random, pictures_).ok());
    EXPECT_EQ(random.draws(), 8u);
    const Names expected_texts = {"red", "black", "grey", "green", "navy", "skin", "glasses", "belt"};
    for (PartCategory c : kAllCategories)
        EXPECT_EQ(lists_.current_text(c), expected_texts[static_cast<std::size_t>(category_index(c))]);
    EXPECT_TRUE(lists_.accessory_lists_enabled());

    // Expected paints: (probe, colour) in order.
    const QRgb face = colour_of("Face/red"), glasses = colour_of("FaceAc/glasses");
    const QRgb jacket = colour_of("Jacket/black"), belt = colour_of("JacketAc/belt");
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
    ASSERT_EQ(trace.size(), paints.size());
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
            lists.add_entry(c, kNothingText);
            continue;
        }
        lists.add_entry(c, "only");
        std::filesystem::create_directories(dir / category_info(c).folder);
        const QRgb colour = 0x102030u * static_cast<QRgb>(category_index(c) + 1);
        ASSERT_TRUE(save_bmp(solid(part_size(c).width(), part_size(c).height(), colour),
                             (dir / category_info(c).folder / "only.gif").string())
                        .ok());
    }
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
    std::filesystem::remove(at("Shoes/red.gif"));
    canvas_.set_whole(solid(256, 256, 0x5a5a5a));
    // face blue, jacket tan, pants green, pocket green, shoes red (missing), hands skin.
    ScriptedRandom random({0.0, 0.9, 0.0, 0.0, 0.9, 0.9, 0.0, 0.0});
    const Status s = random_skin(lists_, canvas_, random, pictures_);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.file(), "Shoes/red.gif");
    EXPECT_EQ(lists_.current_text(PartCategory::Hands), "skin");  // every text is set
    EXPECT_EQ(lists_.current_text(PartCategory::JacketAc), "<nothing>");
    expect_rect({128, 0, 128, 128}, colour_of("Face/blue"));
    expect_rect({0, 0, 128, 256}, colour_of("Jacket/tan"));
    expect_rect({228, 201, 28, 28}, colour_of("Pocket/green"));
    expect_rect({193, 128, 63, 72}, 0xff5a5a5au);  // neither shoes nor hands
}

}  // namespace
}  // namespace cvx
