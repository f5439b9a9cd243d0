#pragma once
// The seam through which every editor operation reaches the eight part lists. The editor implements PartLists
// over its combo boxes; tests implement it over plain vectors. No operation touches a widget.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/ascii_case.h"
#include "catalogue/part_category.h"

namespace cvx {

// Order of the six base lists: alphabetical ignoring case, compared byte by byte
// with the ASCII letters folded to lower case (other letters by their UTF-8 bytes).
inline bool less_ignoring_case(const std::string& a, const std::string& b) {
    return less_ignoring_ascii_case(a, b);
}

// Part names are text, as UTF-8: the letters of the names of the list files, read
// by the list-text rule (catalogue/list_text.h).
class PartLists {
public:
    virtual ~PartLists() = default;

    virtual std::string current_text(PartCategory c) const = 0;
    virtual void set_current_text(PartCategory c, const std::string& text) = 0;

    // Entries in list order: sorted ignoring case (duplicates kept) for the six
    // base lists, insertion order for the two accessory lists.
    virtual std::vector<std::string> entries(PartCategory c) const = 0;
    // Number of entries and one entry by its place in list order. The defaults go
    // through entries(); implementations may answer without copying the list.
    virtual int entry_count(PartCategory c) const { return static_cast<int>(entries(c).size()); }
    virtual std::string entry(PartCategory c, int index) const {
        return entries(c).at(static_cast<std::size_t>(index));
    }
    // Adds one entry where the list's order puts it (sorted_insert_position for the
    // six base lists, at the end for the two accessory lists).
    virtual void add_entry(PartCategory c, const std::string& name) = 0;
    // Removes every entry; the current text stays as it is.
    virtual void clear_entries(PartCategory c) = 0;

    // Enabled state of the two accessory lists (they are always switched together).
    virtual bool accessory_lists_enabled() const = 0;
    virtual void set_accessory_lists_enabled(bool enabled) = 0;
};

// Where the sorted base list `c` puts a new entry: behind every entry that does not
// sort after it, so duplicates (also ones differing only in case) stay in adding
// order. A binary search that reads single entries, never the whole list.
inline int sorted_insert_position(const PartLists& lists, PartCategory c, const std::string& name) {
    int lo = 0, hi = lists.entry_count(c);
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (less_ignoring_case(name, lists.entry(c, mid)))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

}  // namespace cvx
