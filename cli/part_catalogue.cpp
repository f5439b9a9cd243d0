/*
 * Indexes the part lists by exact and by lowered spelling, so a name is found with at most two
 * hash lookups. Before load has succeeded the indexes are empty and find_entry finds nothing.
 */
#include "part_catalogue.h"

#include "catalogue/ascii_case.h"
#include "catalogue/list_text.h"
#include "catalogue/part_category.h"
#include "editing/fill_lists.h"

namespace cvx::cli {

Status PartCatalogue::load(Catalogue folder) {
    folder_ = std::move(folder);
    if (Status s = fill_lists(folder_, lists_); !s) return s;
    for (PartCategory c : kAllCategories) {
        const int i = category_index(c);
        for (const std::string& entry : lists_.entries(c)) {
            exact_[i].emplace(entry, entry);  // keeps the first of equal entries
            // With "Hat" listed before "HAT", the key "hat" stays with "Hat"; typing "HAT" still
            // picks "HAT" through exact_.
            folded_[i].emplace(ascii_lowered(entry), entry);
        }
    }
    return Status::success();
}

std::optional<std::string> PartCatalogue::find_entry(PartCategory c, const std::string& name) const {
    const int i = category_index(c);
    const std::string letters = text_letters(name);
    if (auto it = exact_[i].find(letters); it != exact_[i].end()) return it->second;
    if (auto it = folded_[i].find(ascii_lowered(letters)); it != folded_[i].end()) return it->second;
    return std::nullopt;
}

}  // namespace cvx::cli
