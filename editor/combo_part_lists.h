#pragma once
// The eight part lists of the main window, as the core's PartLists over eight
// editable combo boxes.
//
// Part names are UTF-8 text (the list files' names read by the list-text rule,
// catalogue/list_text.h). Each entry keeps its name as item data (kNameRole) and
// shows its letters; a text that is no UTF-8 (a message naming a file of such a
// name) shows by the same rule, in the ANSI code page. Any name comes back
// unchanged: current_text() gives the entry's own name when the shown text is that
// of an entry, and the name last set through set_current_text(); a typed text that
// matches neither comes back as UTF-8.
//
// The six base lists keep their entries sorted ignoring case (sorted_insert_position:
// equal names go behind the ones already there), the two
// accessory lists keep the order of adding. Adding or removing entries never changes
// the shown text. Nothing here composes: picking is the main window's business.

#include <QComboBox>
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editing/part_lists.h"

namespace cvx {

class ComboPartLists : public PartLists {
public:
    static constexpr int kNameRole = Qt::UserRole + 1;

    // The combo boxes in PartCategory order; they stay owned by their window.
    explicit ComboPartLists(const std::array<QComboBox*, kCategoryCount>& combos);

    std::string current_text(PartCategory c) const override;
    void set_current_text(PartCategory c, const std::string& text) override;
    std::vector<std::string> entries(PartCategory c) const override;
    int entry_count(PartCategory c) const override;
    std::string entry(PartCategory c, int index) const override;
    void add_entry(PartCategory c, const std::string& name) override;
    void clear_entries(PartCategory c) override;
    bool accessory_lists_enabled() const override;
    void set_accessory_lists_enabled(bool enabled) override;

    QComboBox* combo(PartCategory c) const { return combos_[category_index(c)]; }

    // How a name is shown, and the bytes of a shown text that names no entry.
    static QString display_text(const std::string& bytes);
    static std::string typed_bytes(const QString& text);

private:
    std::string item_bytes(PartCategory c, int index) const;
    // Keeps `text` shown; makes the first entry with that text current, or none when
    // no entry has it, so the arrow keys move on from what the list shows.
    void keep_text(PartCategory c, const QString& text);

    std::array<QComboBox*, kCategoryCount> combos_;
    // The bytes last given to set_current_text and the text they showed as.
    std::array<std::optional<std::pair<QString, std::string>>, kCategoryCount> set_texts_;
};

}  // namespace cvx
