#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/list_field.h"
#include "catalogue/memory_part_lists.h"
#include "test_support/temp_dir.h"

namespace cvx {
namespace {

using test::TempDir;
using test::write_file;
using Names = std::vector<std::string>;

TEST(CategoryTable, FoldersPrefixesListsAndInitialTexts) {
    struct Row {
        PartCategory c;
        int value;
        const char* folder;
        const char* list;
        const char* initial;
    };
    const Row rows[] = {
        {PartCategory::Face, 0, "Face", "com_face", "normal"},
        {PartCategory::Jacket, 1, "Jacket", "com_jacket", "black"},
        {PartCategory::Pants, 2, "Pants", "com_pants", "dark green"},
        {PartCategory::Pocket, 3, "Pocket", "com_pocket", "dark green"},
        {PartCategory::Shoes, 4, "Shoes", "com_shoes", "dark blue"},
        {PartCategory::Hands, 5, "Hands", "com_hands", "normal"},
        {PartCategory::FaceAc, 6, "FaceAc", "com_face_ac", "<nothing>"},
        {PartCategory::JacketAc, 7, "JacketAc", "com_jacket_ac", "<nothing>"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.folder);
        EXPECT_EQ(static_cast<int>(r.c), r.value);
        EXPECT_EQ(kAllCategories[r.value], r.c);
        const CategoryInfo& info = category_info(r.c);
        EXPECT_EQ(info.category, r.c);
        EXPECT_STREQ(info.folder, r.folder);
        EXPECT_EQ(std::string(info.prefix), std::string(r.folder) + "\\");
        EXPECT_STREQ(info.list_name, r.list);
        EXPECT_STREQ(info.initial_text, r.initial);
        EXPECT_EQ(list_file_path(r.c), std::string(r.folder) + "\\content.txt");
        EXPECT_EQ(is_accessory(r.c), r.value >= 6);
    }
    EXPECT_EQ(base_of(PartCategory::FaceAc), PartCategory::Face);
    EXPECT_EQ(base_of(PartCategory::JacketAc), PartCategory::Jacket);
    EXPECT_EQ(base_of(PartCategory::Pants), PartCategory::Pants);
}

TEST(CataloguePaths, NameIsUsedUnchanged) {
    EXPECT_EQ(part_picture_path(PartCategory::Jacket, "red"), "Jacket\\red.gif");
    EXPECT_EQ(part_picture_path(PartCategory::Face, "Big Nose "), "Face\\Big Nose .gif");
    EXPECT_EQ(part_picture_path(PartCategory::JacketAc, "gr\xfcn"), "JacketAc\\gr\xfcn.gif");
    EXPECT_EQ(alpha_picture_path(PartCategory::FaceAc, "glasses"), "FaceAc\\glasses alpha.gif");
    EXPECT_EQ(alpha_picture_path(PartCategory::JacketAc, "Belt"), "JacketAc\\Belt alpha.gif");
}

TEST(MemoryPartLists, BaseListsSortIgnoringCaseKeepingDuplicates) {
    MemoryPartLists lists;
    for (const char* n : {"red", "Blue", "apple", "blue", "Red", "red", "\xe9t\xe9", "Zebra"})
        lists.add_entry(PartCategory::Pants, n);
    EXPECT_EQ(lists.entries(PartCategory::Pants),
              (Names{"apple", "Blue", "blue", "red", "Red", "red", "Zebra", "\xe9t\xe9"}));
    for (const char* n : {"zz", "<nothing>", "aa"}) lists.add_entry(PartCategory::FaceAc, n);
    EXPECT_EQ(lists.entries(PartCategory::FaceAc), (Names{"zz", "<nothing>", "aa"}));
    EXPECT_EQ(lists.entry_count(PartCategory::FaceAc), 3);
    EXPECT_EQ(lists.current_text(PartCategory::Jacket), "black");
    EXPECT_TRUE(lists.accessory_lists_enabled());
}

// Writes a list file for every category: `contents[i]` into category i's folder.
void write_catalogue(const std::filesystem::path& root,
                     const std::array<std::string, kCategoryCount>& contents) {
    for (PartCategory c : kAllCategories)
        write_file(root / category_info(c).folder / "content.txt", contents[static_cast<int>(c)]);
}

TEST(FillLists, FillsInListOrder) {
    TempDir dir;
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
    std::filesystem::rename(dir / "Face", dir / "FACE");
    std::filesystem::rename(dir / "Pants/content.txt", dir / "Pants/Content.TXT");
    MemoryPartLists lists;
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
        write_catalogue(dir.path(),
                        {c.content, "a\r\n", "a\r\n", "a\r\n", "a\r\n", "a\r\n", c.content, "a\r\n"});
        MemoryPartLists lists;
        ASSERT_TRUE(fill_lists(Catalogue(dir.path()), lists).ok());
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
        case FailureCase::BlankOnly:
            write_file(dir.path() / folder / "content.txt", "\r\n");
            break;
        case FailureCase::Folder:
            std::filesystem::remove(dir.path() / folder / "content.txt");
            std::filesystem::create_directory(dir.path() / folder / "content.txt");
            break;
    }
    MemoryPartLists lists;
    const Status s = fill_lists(Catalogue(dir.path()), lists);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.file(), (folder / "content.txt").string());
    EXPECT_EQ(s.reason(), fc.reason);
    EXPECT_NE(s.message().find(s.file()), std::string::npos);
    for (int i = 0; i < kCategoryCount; ++i) {
        const PartCategory c = static_cast<PartCategory>(i);
        const int expected = i < fc.failing ? 1 + is_accessory(c) : (i == fc.failing && is_accessory(c));
        EXPECT_EQ(lists.entry_count(c), expected) << "category " << i;
    }
}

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

TEST(ReadListFile, ReadsUnderTheCataloguesRootAndNamesTheFileRelativeToIt) {
    TempDir dir;
    write_file(dir / "one/Face/content.txt", "first\r\n");
    write_file(dir / "two/face/CONTENT.txt", "second\r\n");
    std::vector<std::string> fields;
    ASSERT_TRUE(read_list_file(Catalogue(dir / "one"), "Face\\content.txt", fields).ok());
    EXPECT_EQ(fields, (Names{"first"}));
    ASSERT_TRUE(read_list_file(Catalogue(dir / "two"), "Face\\content.txt", fields).ok());
    EXPECT_EQ(fields, (Names{"second"}));
    const Status missing = read_list_file(Catalogue(dir / "three"), "Face\\content.txt", fields);
    EXPECT_EQ(missing.file(), "Face/content.txt");
    EXPECT_EQ(missing.reason(), "folder not found");
}

}  // namespace
}  // namespace cvx
