// The combo boxes as the core's part lists: order, duplicates, texts kept while
// entries come and go, and names as bytes.
#include <QComboBox>

#include "editor/combo_part_lists.h"
#include "editor_fixture.h"

namespace cvx::test {
namespace {

using cvx::PartCategory;

// Each test gets fresh editable boxes, one per category, with no window around them. Tests act
// through lists_ and check the widgets through box(), or change a widget and read back through
// lists_.
class PartListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& box : boxes_) {
            box = std::make_unique<QComboBox>();
            box->setEditable(true);
            // The address difference is the index of the box being visited, 2 for the third one,
            // so raw_ runs parallel to boxes_. It must be filled before lists_ is built from it.
            raw_[&box - &boxes_[0]] = box.get();
        }
        lists_ = std::make_unique<cvx::ComboPartLists>(raw_);
    }
    QComboBox* box(PartCategory c) { return raw_[category_index(c)]; }
    QStringList shown(PartCategory c) {
        QStringList out;
        for (int i = 0; i < box(c)->count(); ++i) out << box(c)->itemText(i);
        return out;
    }

    // Members are destroyed in reverse order, so lists_ goes before the boxes its pointers lead
    // to; keep boxes_ declared first.
    std::array<std::unique_ptr<QComboBox>, cvx::kCategoryCount> boxes_;
    std::array<QComboBox*, cvx::kCategoryCount> raw_{};
    std::unique_ptr<cvx::ComboPartLists> lists_;
};

TEST_F(PartListsTest, BaseListsSortIgnoringCaseAndKeepDuplicatesInAddingOrder) {
    // Set while the list is still empty, so the shown text names no entry and the adds below have
    // something to disturb.
    lists_->set_current_text(PartCategory::Face, "normal");
    for (const char* name : {"red", "Blue", "apple", "blue", "Red", "zebra", "BLUE", "<odd>"})
        lists_->add_entry(PartCategory::Face, name);
    // "<" sorts before the letters. Names equal but for case stay as added: "Blue", "blue",
    // "BLUE", and "red" before "Red".
    const std::vector<std::string> expected = {"<odd>", "apple", "Blue", "blue",
                                               "BLUE",  "red",   "Red",  "zebra"};
    EXPECT_EQ(lists_->entries(PartCategory::Face), expected);
    // The core's own lists order them alike.
    cvx::MemoryPartLists memory;
    for (const char* name : {"red", "Blue", "apple", "blue", "Red", "zebra", "BLUE", "<odd>"})
        memory.add_entry(PartCategory::Face, name);
    EXPECT_EQ(memory.entries(PartCategory::Face), expected);
    EXPECT_EQ(lists_->entry_count(PartCategory::Face), 8);
    // The index counts sorted positions: "Blue" was added second but stands third.
    EXPECT_EQ(lists_->entry(PartCategory::Face, 2), "Blue");
    EXPECT_EQ(box(PartCategory::Face)->currentText(), "normal") << "adding keeps the shown text";
    EXPECT_EQ(lists_->current_text(PartCategory::Face), "normal");
}

TEST_F(PartListsTest, AccessoryListsKeepAddingOrder) {
    for (const char* name : {"<nothing>", "zz", "Aa", "mm", "aa"})
        lists_->add_entry(PartCategory::JacketAc, name);
    // Sorted, "zz" would come last and "Aa" next to "aa".
    const std::vector<std::string> expected = {"<nothing>", "zz", "Aa", "mm", "aa"};
    EXPECT_EQ(lists_->entries(PartCategory::JacketAc), expected);
}

TEST_F(PartListsTest, ShownTextSurvivesAddingAndClearing) {
    lists_->set_current_text(PartCategory::Jacket, "black");
    // A QComboBox makes the first item of an empty list current by itself, which would replace
    // "black" with "red".
    lists_->add_entry(PartCategory::Jacket, "red");  // first entry of an empty list
    EXPECT_EQ(box(PartCategory::Jacket)->currentText(), "black");
    EXPECT_EQ(box(PartCategory::Jacket)->currentIndex(), -1) << "no entry shows";
    // "black" sorts before "red", so the matching entry lands at index 0 and the current index
    // moves there from -1.
    lists_->add_entry(PartCategory::Jacket, "black");
    EXPECT_EQ(box(PartCategory::Jacket)->currentText(), "black");
    EXPECT_EQ(box(PartCategory::Jacket)->currentIndex(), 0) << "the entry the list shows is current";
    // Emptying an editable QComboBox also blanks its edit line, so the text has to be kept across
    // the clear.
    lists_->clear_entries(PartCategory::Jacket);
    EXPECT_EQ(box(PartCategory::Jacket)->count(), 0);
    EXPECT_EQ(lists_->current_text(PartCategory::Jacket), "black");
}

TEST_F(PartListsTest, NamesAreBytesThatComeBackUnchanged) {
    struct Case {
        std::string bytes;
        QString shown;
    };
    // The encoding is chosen for the whole name: in the fourth case C3 A9 alone is valid UTF-8,
    // but the lone E9 after it makes all four bytes read as code page 1252.
    const Case cases[] = {
        {"plain", "plain"},
        {"gr\xC3\xBCn", QString::fromUtf8("gr\xC3\xBCn")},  // valid UTF-8 shows as UTF-8
        {"gr\xFCn", QString::fromLatin1("gr\xFCn")},        // else code page 1252
        {"\xC3\xA9t\xE9", QString::fromLatin1("\xC3\xA9t\xE9")},
        {"\x93"
         "hi\x94 \x96 \x97 \x80\x85\x99\x8A\x9F",
         QString::fromUtf8("\u201Chi\u201D \u2013 \u2014 \u20AC\u2026\u2122\u0160\u0178")},
        {"\x81\x8D\x8F\x90\x9D", QString::fromUtf8("\u0081\u008D\u008F\u0090\u009D")},  // unassigned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // Without this the previous case's entry would remain and index 0 might not be this one.
        lists_->clear_entries(PartCategory::Pants);
        lists_->add_entry(PartCategory::Pants, c.bytes);
        EXPECT_EQ(box(PartCategory::Pants)->itemText(0), c.shown);
        EXPECT_EQ(lists_->entry(PartCategory::Pants, 0), c.bytes);
        // Picked from the list, set by an operation, or typed as shown: the bytes.
        box(PartCategory::Pants)->setCurrentIndex(0);
        EXPECT_EQ(lists_->current_text(PartCategory::Pants), c.bytes);
        // A different text in between, so that the bytes read after the next set can't be left
        // over from the pick.
        lists_->set_current_text(PartCategory::Pants, "<loaded skin>");
        EXPECT_EQ(lists_->current_text(PartCategory::Pants), "<loaded skin>");
        lists_->set_current_text(PartCategory::Pants, c.bytes);
        EXPECT_EQ(box(PartCategory::Pants)->currentText(), c.shown);
        EXPECT_EQ(lists_->current_text(PartCategory::Pants), c.bytes);
        // Only letters reach the box here, so the bytes must come from the matching entry: typed
        // "grün" gives back FC for the third case, not C3 BC.
        box(PartCategory::Pants)->setEditText(c.shown);
        EXPECT_EQ(lists_->current_text(PartCategory::Pants), c.bytes);
    }
    // A text not in the list, set by an operation, keeps its bytes too.
    lists_->set_current_text(PartCategory::Pants, "caf\xE9");
    EXPECT_EQ(lists_->current_text(PartCategory::Pants), "caf\xE9");
    // A typed text that names no entry comes back as UTF-8.
    box(PartCategory::Pants)->setEditText(QString::fromUtf8("n\xC3\xA9w"));
    EXPECT_EQ(lists_->current_text(PartCategory::Pants), "n\xC3\xA9w");
}

TEST_F(PartListsTest, AccessoryListsAreSwitchedTogether) {
    EXPECT_TRUE(lists_->accessory_lists_enabled());
    lists_->set_accessory_lists_enabled(false);
    EXPECT_FALSE(box(PartCategory::FaceAc)->isEnabled());
    EXPECT_FALSE(box(PartCategory::JacketAc)->isEnabled());
    // Face stands for the lists the switch must leave alone.
    EXPECT_TRUE(box(PartCategory::Face)->isEnabled());
    lists_->set_accessory_lists_enabled(true);
    EXPECT_TRUE(box(PartCategory::FaceAc)->isEnabled() && box(PartCategory::JacketAc)->isEnabled());
}

}  // namespace
}  // namespace cvx::test
