/*
 * Checks how part names get from list files on disk into the in-memory lists. The FillLists tests
 * write a catalogue tree into a temporary folder, run fill_lists over it and compare the entries:
 * base lists come out sorted without regard to case, accessory lists in file order behind a
 * leading "<nothing>". The failure suite breaks one category's file per case and relies on filling
 * going in category-value order, so the entry counts show where it stopped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "editing/fill_lists.h"
#include "editing/memory_part_lists.h"
#include "test_support/temp_dir.h"

namespace cvx {
namespace {

using test::TempDir;
using test::write_file;
using Names = std::vector<std::string>;

TEST(MemoryPartLists, BaseListsSortIgnoringCaseKeepingDuplicates) {
    MemoryPartLists lists;
    // Names that differ only in case keep the order they were added in: "Blue" stays before
    // "blue", and "red", "Red", "red" come out exactly so. The name starting with byte 0xE9 lands
    // after "Zebra".
    for (const char* n : {"red", "Blue", "apple", "blue", "Red", "red", "\xe9t\xe9", "Zebra"})
        lists.add_entry(PartCategory::Pants, n);
    EXPECT_EQ(lists.entries(PartCategory::Pants),
              (Names{"apple", "Blue", "blue", "red", "Red", "red", "Zebra", "\xe9t\xe9"}));
    // Accessory lists keep insertion order, and add_entry does not move "<nothing>" to the front,
    // so whoever fills the list has to add it first.
    for (const char* n : {"zz", "<nothing>", "aa"}) lists.add_entry(PartCategory::FaceAc, n);
    EXPECT_EQ(lists.entries(PartCategory::FaceAc), (Names{"zz", "<nothing>", "aa"}));
    EXPECT_EQ(lists.entry_count(PartCategory::FaceAc), 3);
    // A current text exists before any entry is added or picked.
    EXPECT_EQ(lists.current_text(PartCategory::Jacket), "black");
    EXPECT_TRUE(lists.accessory_lists_enabled());
}

// Writes a list file for every category: `contents[i]` into category i's folder.
void write_catalogue(const std::filesystem::path& root,
                     const std::array<std::string, kCategoryCount>& contents) {
    // The array is indexed by category value, so the initialisers in the tests below run face,
    // jacket, pants, pocket, shoes, hands, face accessory, jacket accessory.
    for (PartCategory c : kAllCategories)
        write_file(root / category_info(c).folder / "content.txt", contents[category_index(c)]);
}

TEST(FillLists, FillsInListOrder) {
    TempDir dir;
    // The contents also cover the parsing: a last line without a line end still counts ("c"), an
    // unquoted comma splits one line into two entries ("x", "y"), and quotes keep the comma inside
    // one entry ("p, q").
    write_catalogue(dir.path(), {"red\r\nblue\r\n", "b\r\nA\r\nc", "x, y\r\n", "\"p, q\"\r\n", "s\r\ns\r\n",
                                 "Hand\r\nhand\r\n", "zebra\r\napple\r\n", "belt\r\n"});
    MemoryPartLists lists;
    ASSERT_TRUE(fill_lists(Catalogue(dir.path()), lists).ok());
    EXPECT_EQ(lists.entries(PartCategory::Face), (Names{"blue", "red"}));
    EXPECT_EQ(lists.entries(PartCategory::Jacket), (Names{"A", "b", "c"}));
    EXPECT_EQ(lists.entries(PartCategory::Pants), (Names{"x", "y"}));
    EXPECT_EQ(lists.entries(PartCategory::Pocket), (Names{"p, q"}));
    EXPECT_EQ(lists.entries(PartCategory::Shoes), (Names{"s", "s"}));
    EXPECT_EQ(lists.entries(PartCategory::Hands), (Names{"Hand", "hand"}));
    EXPECT_EQ(lists.entries(PartCategory::FaceAc), (Names{"<nothing>", "zebra", "apple"}));
    EXPECT_EQ(lists.entries(PartCategory::JacketAc), (Names{"<nothing>", "belt"}));
    // Filling composes nothing and leaves the texts alone.
    EXPECT_EQ(lists.current_text(PartCategory::Face), "normal");
}

TEST(FillLists, FindsFoldersAndFilesSpelledInAnotherCase) {
    TempDir dir;
    write_catalogue(dir.path(), {"a\r\n", "a\r\n", "a\r\n", "a\r\n", "a\r\n", "a\r\n", "a\r\n", "a\r\n"});
    // One category gets a respelled folder and another a respelled file, so each step of the
    // lookup is tested on its own.
    std::filesystem::rename(dir / "Face", dir / "FACE");
    std::filesystem::rename(dir / "Pants/content.txt", dir / "Pants/Content.TXT");
    MemoryPartLists lists;
    // The streamed message is evaluated only when the assertion fails; the second fill_lists call
    // does not run otherwise.
    ASSERT_TRUE(fill_lists(Catalogue(dir.path()), lists).ok())
        << fill_lists(Catalogue(dir.path()), lists).message();
    EXPECT_EQ(lists.entries(PartCategory::Face), (Names{"a"}));
    EXPECT_EQ(lists.entries(PartCategory::Pants), (Names{"a"}));
}

TEST(FillLists, ListsTheLettersOfEveryKindOfListFile) {
    // "Zoë" and "Müller", as UTF-8; the face list sorts them, the accessory list not.
    const Names in_file_order = {"Zo\xC3\xAB", "M\xC3\xBCller"};
    const struct {
        const char* what;
        std::string content;
        Names in_file_order;
    } cases[] = {
        {"Windows-1252", "Zo\xEB\r\nM\xFCller\r\n", in_file_order},
        {"UTF-8", "Zo\xC3\xAB\r\nM\xC3\xBCller\r\n", in_file_order},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFZo\xC3\xAB\r\nM\xC3\xBCller\r\n", in_file_order},
        {"pure ASCII", "Zoe\r\nMueller\r\n", {"Zoe", "Mueller"}},
        {"the bytes Windows-1252 leaves undefined",
         "\x8F\x90\x9D\r\n\x81\x8D\r\n",
         {"\xC2\x8F\xC2\x90\xC2\x9D", "\xC2\x81\xC2\x8D"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // The same bytes go to Face (0) and FaceAc (6), which shows the decoding once in a sorted
        // list and once in file order.
        write_catalogue(dir.path(),
                        {c.content, "a\r\n", "a\r\n", "a\r\n", "a\r\n", "a\r\n", c.content, "a\r\n"});
        MemoryPartLists lists;
        ASSERT_TRUE(fill_lists(Catalogue(dir.path()), lists).ok());
        // Every case puts its later-sorting name first, so the sorted list is simply the pair
        // swapped.
        const Names sorted = {c.in_file_order[1], c.in_file_order[0]};
        EXPECT_EQ(lists.entries(PartCategory::Face), sorted);
        EXPECT_EQ(lists.entries(PartCategory::FaceAc),
                  (Names{"<nothing>", c.in_file_order[0], c.in_file_order[1]}));
    }
}

struct FailureCase {
    const char* what;
    int failing;  // category whose list file is broken
    enum { Missing, MissingFolder, Empty, BlankOnly, Folder } kind;
    const char* reason;
};

// Lets gtest print the description when a case fails, instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << c.what; }

class FillListsFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FillListsFailure, StopsAtTheFailingFileNamingIt) {
    const FailureCase& fc = GetParam();
    TempDir dir;
    write_catalogue(dir.path(), {"f\r\n", "j\r\n", "p\r\n", "q\r\n", "s\r\n", "h\r\n", "fa\r\n", "ja\r\n"});
    const PartCategory bad = static_cast<PartCategory>(fc.failing);
    const std::filesystem::path folder = category_info(bad).folder;
    switch (fc.kind) {
        case FailureCase::Missing:
            std::filesystem::remove(dir.path() / folder / "content.txt");
            break;
        case FailureCase::MissingFolder:
            std::filesystem::remove_all(dir.path() / folder);
            break;
        case FailureCase::Empty:
            write_file(dir.path() / folder / "content.txt", "");
            break;
        // A lone line end yields no entry and is reported with the same reason as a file of zero
        // bytes.
        case FailureCase::BlankOnly:
            write_file(dir.path() / folder / "content.txt", "\r\n");
            break;
        case FailureCase::Folder:
            // The file has to go first, as a directory cannot be created over it.
            std::filesystem::remove(dir.path() / folder / "content.txt");
            std::filesystem::create_directory(dir.path() / folder / "content.txt");
            break;
    }
    MemoryPartLists lists;
    const Status s = fill_lists(Catalogue(dir.path()), lists);
    ASSERT_FALSE(s.ok());
    // The status names the file relative to the catalogue root, without the temporary folder.
    EXPECT_EQ(s.file(), (folder / "content.txt").string());
    EXPECT_EQ(s.reason(), fc.reason);
    EXPECT_NE(s.message().find(s.file()), std::string::npos);
    for (int i = 0; i < kCategoryCount; ++i) {
        const PartCategory c = static_cast<PartCategory>(i);
        // Categories before the failing one are complete: one entry, or two for an accessory list
        // with its "<nothing>". A failing accessory list already holds "<nothing>", a failing base
        // list is empty, and later categories are untouched. With failing = 6, categories 0 to 5
        // hold 1, category 6 holds 1 and category 7 holds 0.
        const int expected = i < fc.failing ? 1 + is_accessory(c) : (i == fc.failing && is_accessory(c));
        EXPECT_EQ(lists.entry_count(c), expected) << "category " << i;
    }
}

// Tests are named by index, case0 to case4, because gtest does not accept the spaces in the
// descriptions as part of a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillListsFailure,
    ::testing::Values(FailureCase{"missing face list", 0, FailureCase::Missing, "file not found"},
                      FailureCase{"missing pocket folder", 3, FailureCase::MissingFolder, "folder not found"},
                      FailureCase{"empty hands list", 5, FailureCase::Empty,
                                  "the list file is empty (input past end of file)"},
                      FailureCase{"blank face accessory list", 6, FailureCase::BlankOnly,
                                  "the list file is empty (input past end of file)"},
                      FailureCase{"jacket accessory list is a folder", 7, FailureCase::Folder,
                                  "is a folder"}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

}  // namespace
}  // namespace cvx
