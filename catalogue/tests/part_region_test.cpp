#include <gtest/gtest.h>

#include "catalogue/part_category.h"
#include "catalogue/part_region.h"

namespace cvx {
namespace {

// The numbers as the skin's layout gives them, written out here rather than taken
// from the table, so that a slip in the table shows.
TEST(PartRegion, PaintPositionsSizesAndCuts) {
    struct Row {
        PartCategory c;
        int px, py, w, h;
        PixelRect cut;
    } rows[] = {
        {PartCategory::Face, 128, 0, 128, 128, {128, 0, 128, 128}},
        {PartCategory::Jacket, 0, 0, 128, 256, {0, 0, 128, 256}},
        {PartCategory::Pants, 128, 128, 64, 128, {128, 128, 64, 128}},
        {PartCategory::Pocket, 228, 201, 28, 28, {228, 200, 28, 28}},
        {PartCategory::Shoes, 193, 128, 32, 72, {192, 128, 32, 72}},
        {PartCategory::Hands, 224, 128, 32, 72, {224, 128, 32, 72}},
    };
    for (const Row& r : rows) {
        const PartRegion& region = part_region(r.c);
        EXPECT_EQ(region.category, r.c);
        EXPECT_EQ(region.paint_x, r.px);
        EXPECT_EQ(region.paint_y, r.py);
        EXPECT_EQ(region.part_width, r.w);
        EXPECT_EQ(region.part_height, r.h);
        EXPECT_TRUE(region.importable);
        EXPECT_EQ(region.cut.x, r.cut.x);
        EXPECT_EQ(region.cut.y, r.cut.y);
        EXPECT_EQ(region.cut.width, r.cut.width);
        EXPECT_EQ(region.cut.height, r.cut.height);
    }
    // The pocket lands one row below its cut, the shoes one column right of theirs,
    // and column 224 is the shoes' last and the hands' first column.
    EXPECT_EQ(part_region(PartCategory::Pocket).paint_y, 201);
    EXPECT_EQ(part_region(PartCategory::Shoes).paint_x, 193);
    EXPECT_EQ(part_region(PartCategory::Shoes).paint_x + 31, 224);
    EXPECT_EQ(part_region(PartCategory::Hands).paint_x, 224);
    for (PartCategory ac : {PartCategory::FaceAc, PartCategory::JacketAc}) {
        EXPECT_FALSE(part_region(ac).importable);
        EXPECT_EQ(part_region(ac).paint_x, part_region(base_of(ac)).paint_x);
        EXPECT_EQ(part_region(ac).paint_y, part_region(base_of(ac)).paint_y);
    }
}

}  // namespace
}  // namespace cvx
