/*
 * Each entry of a combo box holds a name twice: letters for showing and raw bytes under kNameRole.
 * Reads go from the shown letters back to bytes, through the current entry, the last set name, a
 * matching entry or a plain UTF-8 conversion. Both methods that change the entries take the shown
 * text first and hand it to keep_text() afterwards, because Qt may alter the field in between.
 */
#include "combo_part_lists.h"

#include "catalogue/list_text.h"

namespace cvx {

ComboPartLists::ComboPartLists(const std::array<QComboBox*, kCategoryCount>& combos) : combos_(combos) {}

QString ComboPartLists::display_text(const std::string& bytes) {
    return QString::fromStdString(text_letters(bytes));
}

std::string ComboPartLists::typed_bytes(const QString& text) { return text.toStdString(); }

// An index without an entry yields an invalid item value and so an empty string. The explicit size
// keeps zero bytes inside a name.
std::string ComboPartLists::item_bytes(PartCategory c, int index) const {
    const QByteArray raw = combo(c)->itemData(index, kNameRole).toByteArray();
    return std::string(raw.constData(), static_cast<std::size_t>(raw.size()));
}

// Different bytes can show as the same letters, so the sources are tried from the most certain to
// the least: the entry that is current, the bytes last set, the first entry with those letters,
// then the typed text itself.
std::string ComboPartLists::current_text(PartCategory c) const {
    const QComboBox* box = combo(c);
    const QString text = box->currentText();
    const int current = box->currentIndex();
    if (current >= 0 && box->itemText(current) == text) return item_bytes(c, current);
    // The remembered pair is not cleared when the user types, so it counts just while the box
    // still shows its letters.
    const auto& set = set_texts_[category_index(c)];
    if (set && set->first == text) return set->second;
    const int found = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) return item_bytes(c, found);
    return typed_bytes(text);
}

void ComboPartLists::set_current_text(PartCategory c, const std::string& text) {
    QComboBox* box = combo(c);
    const QString shown = display_text(text);
    set_texts_[category_index(c)] = std::make_pair(shown, text);
    for (int i = 0; i < box->count(); ++i) {
        // Bytes are compared, not letters, so an entry that merely looks the same is not made
        // current. Of equal names the first wins.
        if (item_bytes(c, i) == text) {
            box->setCurrentIndex(i);  // the same text; emits no pick
            return;
        }
    }
    // No entry is current then, so the down arrow picks the first entry.
    if (box->currentIndex() != -1) box->setCurrentIndex(-1);
    box->setEditText(shown);
}

std::vector<std::string> ComboPartLists::entries(PartCategory c) const {
    std::vector<std::string> out;
    const int n = combo(c)->count();
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(item_bytes(c, i));
    return out;
}

int ComboPartLists::entry_count(PartCategory c) const { return combo(c)->count(); }

std::string ComboPartLists::entry(PartCategory c, int index) const { return item_bytes(c, index); }

void ComboPartLists::add_entry(PartCategory c, const std::string& name) {
    QComboBox* box = combo(c);
    // Taken before the insertion, since Qt makes the first item put into an empty box current and
    // shows its text.
    const QString shown_before = box->currentText();
    // With three accessory entries the new one goes to index 3, the end.
    const int at = is_accessory(c) ? box->count() : sorted_insert_position(*this, c, name);
    box->insertItem(at, display_text(name));
    box->setItemData(at, QByteArray(name.data(), static_cast<qsizetype>(name.size())), kNameRole);
    keep_text(c, shown_before);
}

void ComboPartLists::clear_entries(PartCategory c) {
    QComboBox* box = combo(c);
    const QString shown_before = box->currentText();
    box->clear();
    // With the list empty no entry can match, so the old text stays as free text.
    keep_text(c, shown_before);
}

void ComboPartLists::keep_text(PartCategory c, const QString& text) {
    QComboBox* box = combo(c);
    const int found = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) {
        if (box->currentIndex() != found) box->setCurrentIndex(found);
        return;
    }
    // A text that is no entry: no entry is current, so the down arrow picks the
    // first entry. (Making no entry current empties the field: put the text back.)
    if (box->currentIndex() != -1) box->setCurrentIndex(-1);
    if (box->currentText() != text) box->setEditText(text);
}

bool ComboPartLists::accessory_lists_enabled() const {
    return combo(PartCategory::FaceAc)->isEnabled() && combo(PartCategory::JacketAc)->isEnabled();
}

void ComboPartLists::set_accessory_lists_enabled(bool enabled) {
    combo(PartCategory::FaceAc)->setEnabled(enabled);
    combo(PartCategory::JacketAc)->setEnabled(enabled);
}

}  // namespace cvx
