#pragma once
// Where each category's part lands on the skin and where the part import cuts it.

#include <array>

#include "part_category.h"

namespace cvx {

struct PixelRect {
    int x, y, width, height;
};

struct PartRegion {
    PartCategory category;
    int paint_x, paint_y;  // canvas pixel of the part picture's top-left pixel
    int part_width;        // size of a well-formed part picture; for the two
    int part_height;       // accessories, the size of their base part
    bool importable;       // accessories have no import cut rectangle
    PixelRect cut;         // import cut rectangle (zero for accessories)
};

// Note the pocket painted from row 201 but cut from row 200, and the shoes painted
// from column 193 but cut from column 192; column 224 is shared by shoes and hands.
inline constexpr std::array<PartRegion, kCategoryCount> kPartRegions = {{
    {PartCategory::Face, 128, 0, 128, 128, true, {128, 0, 128, 128}},
    {PartCategory::Jacket, 0, 0, 128, 256, true, {0, 0, 128, 256}},
    {PartCategory::Pants, 128, 128, 64, 128, true, {128, 128, 64, 128}},
    {PartCategory::Pocket, 228, 201, 28, 28, true, {228, 200, 28, 28}},
    {PartCategory::Shoes, 193, 128, 32, 72, true, {192, 128, 32, 72}},
    {PartCategory::Hands, 224, 128, 32, 72, true, {224, 128, 32, 72}},
    {PartCategory::FaceAc, 128, 0, 128, 128, false, {0, 0, 0, 0}},
    {PartCategory::JacketAc, 0, 0, 128, 256, false, {0, 0, 0, 0}},
}};

inline constexpr const PartRegion& part_region(PartCategory c) { return kPartRegions[category_index(c)]; }

}  // namespace cvx
