// Whole-file reads and rewrites of the catalogue's files and the reasons their
// failures give. Permission rows run as an unprivileged user (root passes
// permission checks).

#include "catalogue/file_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "test_support/child_process.h"
#include "test_support/temp_dir.h"

namespace cvx::test {
namespace {

namespace fs = std::filesystem;

// One failing access. The test first writes its standard file, then make changes the folder it is
// given, and path, relative to that folder, is read or written. The text of reason must match
// exactly.
struct FailureCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* path;
    const char* reason;
    bool as_user = false;  // checked as a user without root's rights
};

// `operation` in `dir`, as an unprivileged user when the case asks for it; its reason.
std::string reason_of(const FailureCase& c, const TempDir& dir,
                      const std::function<std::string(const fs::path&)>& operation) {
    const fs::path path = dir / c.path;
    if (!c.as_user) return operation(path);
    // The other user needs to pass through the temporary folder, or the refusal would come from
    // here and not from the file or folder the case is about.
    fs::permissions(dir.path(), fs::perms(0755));
    return run_unprivileged([&] { return operation(path); });
}

TEST(ReadWholeFile, ReasonsForEachFailure) {
    // Face/a.txt/b.txt uses a file as if it were a folder, which is told in the same words as a
    // folder that does not exist.
    const FailureCase cases[] = {
        {"missing file", [](const fs::path&) {}, "Face/b.txt", "file not found"},
        {"missing folder", [](const fs::path&) {}, "Nope/b.txt", "folder not found"},
        {"a file on the way", [](const fs::path&) {}, "Face/a.txt/b.txt", "folder not found"},
        {"a folder", [](const fs::path&) {}, "Face", "is a folder"},
        {"no read permission", [](const fs::path& d) { fs::permissions(d / "Face/a.txt", fs::perms::none); },
         "Face/a.txt", "permission denied", true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each row, because make may change permissions that would spoil the
        // next one.
        TempDir dir;
        write_file(dir / "Face/a.txt", "abc");
        // Set explicitly, so that the umask does not decide whether the other user can reach the
        // file.
        fs::permissions(dir / "Face", fs::perms(0755));
        c.make(dir.path());
        // A success is turned into text as well, so a read that should have failed shows up as a
        // mismatch with the expected reason.
        const std::string reason = reason_of(c, dir, [](const fs::path& path) {
            const Result<std::string> read = read_whole_file(path);
            if (read) return std::string("read");
            // The failure names the file read (this may run in a child process:
            // the result carries every check).
            if (read.status().file() != path.string() || read.status().action() != FileAction::Read)
                return "not told as reading the file: " + read.message();
            return read.status().reason();
        });
        EXPECT_EQ(reason, c.reason);
    }
    TempDir dir;
    write_file(dir / "Face/a.txt", "abc");
    const Result<std::string> read = read_whole_file(dir / "Face/a.txt");
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(read.value(), "abc");
}

TEST(WriteWholeFile, ReplacesCompletelyAndLeavesNoTemporaryFile) {
    TempDir dir;
    // The old content is longer than the new, so leftover bytes of an incomplete replacement would
    // show.
    write_file(dir / "Face/content.txt", "old old old\r\n");
    fs::permissions(dir / "Face/content.txt", fs::perms(0640));
    const Status written = write_whole_file(dir / "Face/content.txt", "new\r\n");
    ASSERT_TRUE(written) << written.message();
    EXPECT_EQ(read_file(dir / "Face/content.txt"), "new\r\n");
    // The rewritten file must still have the mode set above, whatever the default for new files
    // is.
    EXPECT_EQ(fs::status(dir / "Face/content.txt").permissions(), fs::perms(0640));
    EXPECT_EQ(list_names(dir / "Face"), std::set<std::string>{"content.txt"});
}

TEST(WriteWholeFile, ReasonsForEachFailureAndNothingWritten) {
    // The read-only row runs without as_user: the write must be refused even where the system
    // would let root through. The pipe must be refused for its type, as opening one for writing
    // waits until a reader comes.
    const FailureCase cases[] = {
        {"missing folder", [](const fs::path&) {}, "Missing/content.txt", "folder not found"},
        {"a folder", [](const fs::path&) {}, "Face", "is a folder"},
        {"a read-only file",
         [](const fs::path& d) { fs::permissions(d / "Face/content.txt", fs::perms(0444)); },
         "Face/content.txt", "permission denied"},
        {"a named pipe", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "Face/pipe").c_str(), 0666), 0); },
         "Face/pipe", "not a regular file"},
        {"a folder that may not be written",
         [](const fs::path& d) {
             // The file itself may be written by everybody, so the refusal can only come from the
             // folder, which takes no new entries.
             fs::permissions(d / "Face/content.txt", fs::perms(0666));
             fs::permissions(d / "Face", fs::perms(0555));
         },
         "Face/content.txt", "permission denied", true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_file(dir / "Face/content.txt", "old\r\n");
        fs::permissions(dir / "Face", fs::perms(0755));
        c.make(dir.path());
        const std::string reason = reason_of(c, dir, [](const fs::path& path) {
            const Status written = write_whole_file(path, "new\r\n");
            if (written) return std::string("written");
            if (written.file() != path.string() || written.action() != FileAction::Write)
                return "not told as writing the file: " + written.message();
            return written.reason();
        });
        EXPECT_EQ(reason, c.reason);
        // Deleting entries needs write permission on their folder, so the 0555 of the last row is
        // undone here.
        fs::permissions(dir / "Face", fs::perms(0755));
        // This holds for each row, also for those whose path names something other than this file.
        EXPECT_EQ(read_file(dir / "Face/content.txt"), "old\r\n");
        // The one row that makes a pipe leaves two names in the folder, the others only
        // content.txt; any further name is a leftover.
        const bool pipe = fs::exists(fs::symlink_status(dir / "Face/pipe"));
        EXPECT_EQ(list_names(dir / "Face").size(), pipe ? 2u : 1u) << "a temporary file is left";
    }
}

}  // namespace
}  // namespace cvx::test
