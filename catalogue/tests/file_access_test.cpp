// Whole-file reads and rewrites of the catalogue's files and the reasons their
// failures give.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "catalogue/file_access.h"
#include "temp_folder.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::write_file;

struct FailureCase {
    const char* name;
    std::function<void()> make;
    const char* path;
    const char* reason;
    bool needs_user = false;  // root passes permission checks
};

TEST(ReadWholeFile, ReasonsForEachFailure) {
    const FailureCase cases[] = {
        {"missing file", [] {}, "Face/b.txt", "file not found"},
        {"missing folder", [] {}, "Nope/b.txt", "folder not found"},
        {"a file on the way", [] {}, "Face/a.txt/b.txt", "folder not found"},
        {"a folder", [] {}, "Face", "is a folder"},
        {"no read permission", [] { fs::permissions("Face/a.txt", fs::perms::none); }, "Face/a.txt",
         "permission denied", true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_user && ::geteuid() == 0) continue;
        TempFolder dir;
        write_file("Face/a.txt", "abc");
        c.make();
        std::string data = "stale", reason;
        EXPECT_FALSE(read_whole_file(std::string(c.path), data, reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(data, "");
    }
    TempFolder dir;
    write_file("Face/a.txt", "abc");
    std::string data, reason;
    ASSERT_TRUE(read_whole_file(std::string("Face/a.txt"), data, reason)) << reason;
    EXPECT_EQ(data, "abc");
}

TEST(WriteWholeFile, ReplacesCompletelyAndLeavesNoTemporaryFile) {
    TempFolder dir;
    write_file("Face/content.txt", "old old old\r\n");
    fs::permissions("Face/content.txt", fs::perms(0640));
    std::string reason;
    ASSERT_TRUE(write_whole_file(std::string("Face/content.txt"), "new\r\n", reason)) << reason;
    EXPECT_EQ(test::read_file("Face/content.txt"), "new\r\n");
    EXPECT_EQ(fs::status("Face/content.txt").permissions(), fs::perms(0640));
    int files = 0;
    for (auto& e : fs::recursive_directory_iterator(".")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(WriteWholeFile, ReasonsForEachFailureAndNothingWritten) {
    const FailureCase cases[] = {
        {"missing folder", [] {}, "Missing/content.txt", "folder not found"},
        {"a folder", [] {}, "Face", "is a folder"},
        {"a read-only file", [] { fs::permissions("Face/content.txt", fs::perms(0444)); }, "Face/content.txt",
         "permission denied"},
        {"a named pipe", [] { ASSERT_EQ(::mkfifo("Face/pipe", 0666), 0); }, "Face/pipe",
         "not a regular file"},
        {"a folder that may not be written", [] { fs::permissions("Face", fs::perms(0555)); },
         "Face/content.txt", "permission denied", true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_user && ::geteuid() == 0) continue;
        TempFolder dir;
        write_file("Face/content.txt", "old\r\n");
        c.make();
        std::string reason;
        EXPECT_FALSE(write_whole_file(std::string(c.path), "new\r\n", reason));
        EXPECT_EQ(reason, c.reason);
        fs::permissions("Face", fs::perms(0755));
        EXPECT_EQ(test::read_file("Face/content.txt"), "old\r\n");
        std::size_t entries = 0;
        for (auto it = fs::directory_iterator("Face"); it != fs::directory_iterator(); ++it) ++entries;
        EXPECT_EQ(entries, fs::exists(fs::symlink_status("Face/pipe")) ? 2u : 1u)
            << "a temporary file is left";
    }
}

}  // namespace
}  // namespace cvx
