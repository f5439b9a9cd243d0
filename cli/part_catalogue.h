#pragma once
// The catalogue's eight part lists, read once with fill_lists as the editor reads
// them at start-up, and the entry that a name given by the user picks.

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

#include "catalogue/catalogue.h"
#include "editing/memory_part_lists.h"
#include "status/status.h"

namespace cvx::cli {

class PartCatalogue {
public:
    // Fills the lists from `folder`, the catalogue they are read from from now on.
    Status load(Catalogue folder);

    // The catalogue the lists were read from.
    const Catalogue& folder() const { return folder_; }

    // The entry of category c's list that `name` picks: the entry spelled exactly
    // so, or else the first in list order that matches it ignoring case (catalogue
    // names match without regard to case). Entries and `name` are compared by their
    // letters: `name` is read as text_letters reads it (UTF-8, else the ANSI code
    // page), the entries as their list files are (catalogue/list_text.h).
    std::optional<std::string> find_entry(PartCategory c, const std::string& name) const;

    // The lists, for composition; their entries stay as read.
    MemoryPartLists& lists() { return lists_; }
    const MemoryPartLists& lists() const { return lists_; }

private:
    Catalogue folder_{std::filesystem::path()};
    MemoryPartLists lists_;
    std::array<std::unordered_map<std::string, std::string>, kCategoryCount> exact_;
    std::array<std::unordered_map<std::string, std::string>, kCategoryCount> folded_;
};

}  // namespace cvx::cli
