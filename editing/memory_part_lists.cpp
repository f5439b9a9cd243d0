/*
 * Each method picks one slot in two parallel arrays through category_index, and one flag serves
 * both accessory lists. Entries and texts are independent: clearing a list keeps its text, and a
 * text need not name an entry.
 */
#include "memory_part_lists.h"

namespace cvx {

MemoryPartLists::MemoryPartLists() {
    for (PartCategory c : kAllCategories) texts_[category_index(c)] = category_info(c).initial_text;
}

std::string MemoryPartLists::current_text(PartCategory c) const { return texts_[category_index(c)]; }

void MemoryPartLists::set_current_text(PartCategory c, const std::string& text) {
    texts_[category_index(c)] = text;
}

std::vector<std::string> MemoryPartLists::entries(PartCategory c) const {
    return entries_[category_index(c)];
}

int MemoryPartLists::entry_count(PartCategory c) const {
    return static_cast<int>(entries_[category_index(c)].size());
}

std::string MemoryPartLists::entry(PartCategory c, int index) const {
    // A negative index turns into a huge one in the cast, so at() throws std::out_of_range for it
    // as well.
    return entries_[category_index(c)].at(static_cast<std::size_t>(index));
}

void MemoryPartLists::add_entry(PartCategory c, const std::string& name) {
    auto& list = entries_[category_index(c)];
    if (is_accessory(c)) {
        list.push_back(name);
    } else {
        // With "a" and "B" listed, a new "b" gets position 2, behind its case twin.
        list.insert(list.begin() + sorted_insert_position(*this, c, name), name);
    }
}

void MemoryPartLists::clear_entries(PartCategory c) { entries_[category_index(c)].clear(); }

bool MemoryPartLists::accessory_lists_enabled() const { return accessories_enabled_; }

void MemoryPartLists::set_accessory_lists_enabled(bool enabled) { accessories_enabled_ = enabled; }

}  // namespace cvx
