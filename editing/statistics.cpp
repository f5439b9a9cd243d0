#include "statistics.h"

namespace cvx {

CatalogueStatistics catalogue_statistics(const PartLists& lists) {
    CatalogueStatistics s;
    for (PartCategory c : kStatisticsOrder) {
        int n = lists.entry_count(c);
        if (is_accessory(c)) n -= 1;  // the "<nothing>" entry is not a part
        s.parts[category_index(c)] = n;
        s.total += n;
    }
    return s;
}

}  // namespace cvx
