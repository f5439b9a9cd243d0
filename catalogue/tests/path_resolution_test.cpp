#include <gtest/gtest.h>

#include "catalogue/path_resolution.h"
#include "temp_folder.h"

namespace cvx {
namespace {

using test::TempFolder;
using test::write_file;

TEST(ResolvePath, BackslashesAndCaseAsOnWindows) {
    TempFolder dir;
    write_file("Face/normal.gif", "x");
    write_file("JacketAc/Belt alpha.gif", "x");
    struct Case {
        const char* given;
        const char* resolved;
    } cases[] = {
        {"Face\\normal.gif", "Face/normal.gif"},
        {"face\\NORMAL.GIF", "Face/normal.gif"},
        {"Face/normal.gif", "Face/normal.gif"},
        {"jacketac\\belt ALPHA.gif", "JacketAc/Belt alpha.gif"},
        {"Face\\missing.gif", "Face/missing.gif"},
        {"nowhere\\Face\\normal.gif", "nowhere/Face/normal.gif"},
        {"face\\\\normal.gif", "Face/normal.gif"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolve_path(c.given).string(), c.resolved) << c.given;
}

TEST(ResolvePath, ExactSpellingWinsThenFirstInByteOrder) {
    TempFolder dir;
    write_file("pants/a.gif", "lower");
    write_file("Pants/a.gif", "upper");
    write_file("PANTS/a.gif", "caps");
    EXPECT_EQ(resolve_path("pants\\a.gif").string(), "pants/a.gif");
    EXPECT_EQ(resolve_path("Pants\\a.gif").string(), "Pants/a.gif");
    EXPECT_EQ(resolve_path("pANTS\\a.gif").string(), "PANTS/a.gif");
}

TEST(ReadWholeFile, ReasonsForEachFailure) {
    TempFolder dir;
    write_file("Face/a.txt", "abc");
    std::string data, reason;
    ASSERT_TRUE(read_whole_file("Face/a.txt", data, reason));
    EXPECT_EQ(data, "abc");
    EXPECT_FALSE(read_whole_file("Face/b.txt", data, reason));
    EXPECT_EQ(reason, "file not found");
    EXPECT_FALSE(read_whole_file("Nope/b.txt", data, reason));
    EXPECT_EQ(reason, "folder not found");
    EXPECT_FALSE(read_whole_file("Face", data, reason));
    EXPECT_EQ(reason, "is a folder");
}

TEST(WriteWholeFile, ReplacesCompletelyAndLeavesNoTemporaryFile) {
    TempFolder dir;
    write_file("Face/content.txt", "old old old\r\n");
    std::filesystem::permissions("Face/content.txt", std::filesystem::perms(0640));
    std::string reason;
    ASSERT_TRUE(write_whole_file("Face/content.txt", "new\r\n", reason)) << reason;
    EXPECT_EQ(test::read_file("Face/content.txt"), "new\r\n");
    EXPECT_EQ(std::filesystem::status("Face/content.txt").permissions(),
              std::filesystem::perms(0640));
    EXPECT_FALSE(write_whole_file("Missing/content.txt", "x", reason));
    EXPECT_EQ(reason, "folder not found");
    EXPECT_FALSE(write_whole_file("Face", "x", reason));
    EXPECT_EQ(reason, "is a folder");
    int files = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(".")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace cvx
