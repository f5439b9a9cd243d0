#pragma once
// PartLists over plain vectors, for tests and headless use. Starts as the main
// window does: empty lists, the initial texts, accessory lists enabled.

#include <array>
#include <string>
#include <vector>

#include "part_lists.h"

namespace cvx {

class MemoryPartLists : public PartLists {
public:
    MemoryPartLists();

    std::string current_text(PartCategory c) const override;
    void set_current_text(PartCategory c, const std::string& text) override;
    std::vector<std::string> entries(PartCategory c) const override;
    int entry_count(PartCategory c) const override;
    std::string entry(PartCategory c, int index) const override;
    void add_entry(PartCategory c, const std::string& name) override;
    void clear_entries(PartCategory c) override;
    bool accessory_lists_enabled() const override;
    void set_accessory_lists_enabled(bool enabled) override;

private:
    std::array<std::vector<std::string>, kCategoryCount> entries_;
    std::array<std::string, kCategoryCount> texts_;
    bool accessories_enabled_ = true;
};

}  // namespace cvx
