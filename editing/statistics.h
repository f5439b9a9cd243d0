#pragma once
// The catalogue statistics shown by the database information window, computed from
// the eight part lists as they stand (the files are not read again).

#include <array>

#include "part_lists.h"

namespace cvx {

struct CatalogueStatistics {
    // Parts per category, indexed by PartCategory value: the list's entry count,
    // minus one for the "<nothing>" entry of the two accessory lists.
    std::array<int, kCategoryCount> parts{};
    // Sum of the eight counts (all entries of all lists minus 2).
    int total = 0;

    int count(PartCategory c) const { return parts[category_index(c)]; }
};

// The order in which the window lists the categories and sums them.
inline constexpr std::array<PartCategory, kCategoryCount> kStatisticsOrder = {
    PartCategory::Face,  PartCategory::FaceAc, PartCategory::Jacket, PartCategory::JacketAc,
    PartCategory::Pants, PartCategory::Pocket, PartCategory::Shoes,  PartCategory::Hands,
};

CatalogueStatistics catalogue_statistics(const PartLists& lists);

}  // namespace cvx
