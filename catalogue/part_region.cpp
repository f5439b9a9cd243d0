// The part-region table checked when it is compiled: every row is where its
// category says, lies on the 256 x 256 skin, and an importable part is cut at
// exactly its own size. Free of Qt, so that it is compiled for Windows as well.

#include "part_region.h"

namespace cvx {
namespace {

constexpr int kSkinSize = 256;

constexpr bool on_the_skin(int x, int y, int width, int height) {
    return x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= kSkinSize && y + height <= kSkinSize;
}

constexpr bool table_is_sound() {
    for (int i = 0; i < kCategoryCount; ++i) {
        const PartRegion& r = kPartRegions[i];
        if (static_cast<int>(r.category) != i) return false;
        if (!on_the_skin(r.paint_x, r.paint_y, r.part_width, r.part_height)) return false;
        if (r.importable != !is_accessory(r.category)) return false;
        if (r.importable && (!on_the_skin(r.cut.x, r.cut.y, r.cut.width, r.cut.height) ||
                             r.cut.width != r.part_width || r.cut.height != r.part_height))
            return false;
    }
    return true;
}

static_assert(table_is_sound(), "the part-region table must match its categories and the skin");

}  // namespace
}  // namespace cvx
