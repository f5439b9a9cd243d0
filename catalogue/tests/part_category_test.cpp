/*
 * Pins down the table of part categories and the catalogue paths built from it. The first test
 * walks through the rows and compares number, folder, list name and first text, along with the
 * helpers that depend on them. The second checks that a part's name goes into its picture paths
 * unchanged. The paths use backslashes, as the stored ones do.
 */
#include <gtest/gtest.h>

#include "catalogue/part_category.h"

namespace cvx {
namespace {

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
        // A category's number is also its index in kAllCategories, so the two orders must change
        // together.
        EXPECT_EQ(kAllCategories[r.value], r.c);
        const CategoryInfo& info = category_info(r.c);
        EXPECT_EQ(info.category, r.c);
        EXPECT_STREQ(info.folder, r.folder);
        EXPECT_EQ(std::string(info.prefix), std::string(r.folder) + "\\");
        EXPECT_STREQ(info.list_name, r.list);
        EXPECT_STREQ(info.initial_text, r.initial);
        EXPECT_EQ(list_file_path(r.c), std::string(r.folder) + "\\content.txt");
        // The accessories are the last two categories, with numbers 6 and 7.
        EXPECT_EQ(is_accessory(r.c), r.value >= 6);
    }
    EXPECT_EQ(base_of(PartCategory::FaceAc), PartCategory::Face);
    EXPECT_EQ(base_of(PartCategory::JacketAc), PartCategory::Jacket);
    // A category that is no accessory is its own base.
    EXPECT_EQ(base_of(PartCategory::Pants), PartCategory::Pants);
}

TEST(CataloguePaths, NameIsUsedUnchanged) {
    EXPECT_EQ(part_picture_path(PartCategory::Jacket, "red"), "Jacket\\red.gif");
    // The blank at the end of the name stays, in front of the extension.
    EXPECT_EQ(part_picture_path(PartCategory::Face, "Big Nose "), "Face\\Big Nose .gif");
    EXPECT_EQ(part_picture_path(PartCategory::JacketAc, "gr\xfcn"), "JacketAc\\gr\xfcn.gif");
    EXPECT_EQ(alpha_picture_path(PartCategory::FaceAc, "glasses"), "FaceAc\\glasses alpha.gif");
    EXPECT_EQ(alpha_picture_path(PartCategory::JacketAc, "Belt"), "JacketAc\\Belt alpha.gif");
}

}  // namespace
}  // namespace cvx
