/*
 * Keeps each category's entries and current text in memory, in arrays indexed by the category's
 * value; the text is independent of the entries, so clearing or adding entries leaves it alone.
 */
#include "memory_part_lists.h"

#include "catalogue.h"

namespace cvx {

namespace {
int idx(PartCategory c) { return static_cast<int>(c); }
}  // namespace

MemoryPartLists::MemoryPartLists() {
    for (PartCategory c : kAllCategories) texts_[idx(c)] = category_info(c).initial_text;
}

std::string MemoryPartLists::current_text(PartCategory c) const { return texts_[idx(c)]; }

void MemoryPartLists::set_current_text(PartCategory c, const std::string& text) { texts_[idx(c)] = text; }

std::vector<std::string> MemoryPartLists::entries(PartCategory c) const { return entries_[idx(c)]; }

int MemoryPartLists::entry_count(PartCategory c) const { return static_cast<int>(entries_[idx(c)].size()); }

std::string MemoryPartLists::entry(PartCategory c, int index) const {
    // A negative index turns into a huge unsigned one, so at() throws for it as for one past the
    // end.
    return entries_[idx(c)].at(static_cast<std::size_t>(index));
}

void MemoryPartLists::add_entry(PartCategory c, const std::string& name) {
    auto& list = entries_[idx(c)];
    // Accessories keep the order they were added in; other categories get a position worked out
    // from the list before insertion.
    if (is_accessory(c)) {
        list.push_back(name);
    } else {
        list.insert(list.begin() + sorted_insert_position(*this, c, name), name);
    }
}

void MemoryPartLists::clear_entries(PartCategory c) { entries_[idx(c)].clear(); }

bool MemoryPartLists::accessory_lists_enabled() const { return accessories_enabled_; }

void MemoryPartLists::set_accessory_lists_enabled(bool enabled) { accessories_enabled_ = enabled; }

// An index out of range throws before the text is changed.
void MemoryPartLists::pick(PartCategory c, int index) { texts_[idx(c)] = entry(c, index); }

}  // namespace cvx
