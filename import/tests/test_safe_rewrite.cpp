// rewrite_file: the new content in full, or the old content untouched.

#include <gtest/gtest.h>

#include <filesystem>

#include "import_fixture.h"
#include "safe_rewrite.h"

namespace cvx {
namespace {
namespace fs = std::filesystem;
using test::FileSizeLimit;
using test::TempCatalogue;

// Files beside the target other than the expected ones (a temporary file left behind).
std::vector<std::string> folder_files(const fs::path& folder) {
    // Lists each direct entry, subfolders included, without descending into them.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory iteration has no specified order, so the names are sorted to compare equal to the
    // alphabetical lists in the tests.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RewriteFile, ReplacesContentAndLeavesNoTemporaryFile) {
    TempCatalogue cat;
    cat.write("Face/list.txt", "old content that is longer than the new\r\n");
    std::string reason;
    // The path is relative while the checks read through cat, so the test relies on the
    // catalogue's root being the current folder.
    ASSERT_TRUE(rewrite_file("Face/list.txt", "new\r\n", &reason)) << reason;
    EXPECT_EQ(cat.read("Face/list.txt"), "new\r\n");
    EXPECT_EQ(folder_files(cat.root() / "Face"), (std::vector<std::string>{"content.txt", "list.txt"}));
}

TEST(RewriteFile, CreatesAMissingFile) {
    TempCatalogue cat;
    ASSERT_TRUE(rewrite_file("Face/new.txt", "x"));
    EXPECT_EQ(cat.read("Face/new.txt"), "x");
}

TEST(RewriteFile, KeepsThePermissionsOfTheOldFile) {
    TempCatalogue cat;
    cat.write("Face/list.txt", "old");
    // Mode 0640 differs from the 0644 a new file commonly gets, so a replacement created with
    // default permissions would show.
    fs::permissions(cat.root() / "Face/list.txt", fs::perms::owner_read | fs::perms::owner_write |
                                                      fs::perms::group_read);
    ASSERT_TRUE(rewrite_file("Face/list.txt", "new"));
    EXPECT_EQ(fs::status(cat.root() / "Face/list.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(RewriteFile, ReplacesTheFileALinkNamesAndKeepsTheLink) {
    TempCatalogue cat;
    cat.write("Face/real.txt", "old");
    // The link's target is relative to the link's own folder, Face, not to the current folder.
    fs::create_symlink("real.txt", cat.root() / "Face/link.txt");
    ASSERT_TRUE(rewrite_file("Face/link.txt", "new"));
    // is_symlink looks at the link itself; renaming a new file over the link would turn it into a
    // regular file.
    EXPECT_TRUE(fs::is_symlink(cat.root() / "Face/link.txt"));
    EXPECT_EQ(cat.read("Face/real.txt"), "new");
}

TEST(RewriteFile, AFailedWriteKeepsTheOldContentAndRemovesTheTemporaryFile) {
    TempCatalogue cat;
    const std::string old_content(4000, 'a');
    cat.write("Face/list.txt", old_content);
    std::string reason;
    {
        // The limit of 1000 bytes stops the 3000-byte write part-way. Truncating and writing in
        // place would leave at most 1000 'b's instead of the 4000 'a's.
        FileSizeLimit limit(1000);
        EXPECT_FALSE(rewrite_file("Face/list.txt", std::string(3000, 'b'), &reason));
    }
    // This is the system's text for EFBIG, so the reason must carry the write's own error.
    EXPECT_NE(reason.find("File too large"), std::string::npos) << reason;
    EXPECT_EQ(cat.read("Face/list.txt"), old_content);
    EXPECT_EQ(folder_files(cat.root() / "Face"), (std::vector<std::string>{"content.txt", "list.txt"}));
}

TEST(RewriteFile, RefusesATargetThatIsNoFile) {
    TempCatalogue cat;
    std::string reason;
    EXPECT_FALSE(rewrite_file("Face", "x", &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(fs::is_directory(cat.root() / "Face"));
    // The fixture's root holds eight entries; a temporary file left beside Face would make nine.
    EXPECT_EQ(folder_files(cat.root()).size(), 8u);
}

TEST(RewriteFile, AFolderThatDoesNotExistFailsWithAReason) {
    TempCatalogue cat;
    std::string reason;
    EXPECT_FALSE(rewrite_file("Nowhere/list.txt", "x", &reason));
    // A missing parent folder is reported, not created.
    EXPECT_NE(reason.find("No such file"), std::string::npos) << reason;
}

}  // namespace
}  // namespace cvx
