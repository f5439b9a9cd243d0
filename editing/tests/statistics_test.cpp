#include <gtest/gtest.h>

#include "editing/memory_part_lists.h"
#include "editing/statistics.h"

namespace cvx {
namespace {

MemoryPartLists lists_with(const std::array<int, kCategoryCount>& sizes) {
    MemoryPartLists lists;
    for (PartCategory c : kAllCategories) {
        int n = sizes[category_index(c)];
        if (is_accessory(c) && n > 0) {
            lists.add_entry(c, "<nothing>");
            --n;
        }
        for (int i = 0; i < n; ++i) lists.add_entry(c, "part");  // duplicates count
    }
    return lists;
}

TEST(CatalogueStatistics, CountsPartsAndTotal) {
    struct Case {
        std::array<int, kCategoryCount> sizes;  // list entries by category value
        std::array<int, kCategoryCount> shown;  // in window order: face, face ac, jacket, ...
        int total;
    } cases[] = {
        // Six base lists of one entry, accessory lists "<nothing>" plus two parts.
        {{1, 1, 1, 1, 1, 1, 3, 3}, {1, 2, 1, 2, 1, 1, 1, 1}, 10},
        // Accessory lists holding only "<nothing>".
        {{5, 4, 3, 2, 1, 7, 1, 1}, {5, 0, 4, 0, 3, 2, 1, 7}, 22},
        {{998, 998, 998, 998, 998, 998, 999, 999}, {998, 998, 998, 998, 998, 998, 998, 998}, 7984},
    };
    for (const Case& c : cases) {
        const MemoryPartLists lists = lists_with(c.sizes);
        const CatalogueStatistics s = catalogue_statistics(lists);
        for (int i = 0; i < kCategoryCount; ++i)
            EXPECT_EQ(s.count(kStatisticsOrder[i]), c.shown[i]) << "label " << i;
        EXPECT_EQ(s.total, c.total);
    }
}

}  // namespace
}  // namespace cvx
