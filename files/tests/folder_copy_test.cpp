// A folder copied whole: every folder and file below the source, under the
// target's name, or nothing at all with the step that failed and why.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "files/folder_copy.h"
#include "test_support/temp_dir.h"

namespace cvx::files {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A small catalogue-like tree: nested folders, an empty one, a name with a space,
// bytes that are no text.
void make_source(const fs::path& source) {
    test::write_file(source / "Face/content.txt", "normal\r\nangry\r\n");
    // The length of 9 keeps the three bytes after GIF89a; taken from the literal alone, the string
    // would end at the zero byte.
    test::write_file(source / "Face/normal.gif", std::string("GIF89a\0\x01\xff", 9));
    test::write_file(source / "JacketAc/belt alpha.gif", "alpha");
    test::write_file(source / "deep/er/still/file", "x");
    // No file lies in this folder, so a copy that went by files alone would miss it.
    fs::create_directories(source / "empty");
}

// The names beside `target` in its folder: nothing but the target once done.
std::set<std::string> beside(const fs::path& folder) { return test::list_names(folder); }

// Each row gets a fresh folder and notes the names beside the target and the target's own tree
// before the copy. Afterwards a made copy may add the target's name and nothing more, while a
// refused one must leave both as noted.
TEST(CopyFolderWhole, MakesTheCopyOrLeavesNothingAndSaysWhy) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> prepare;
        std::string target;         // below the test's folder
        std::string reason_starts;  // empty: the copy is made
        // Looked for anywhere in the reason, and only in rows where reason_starts is not empty.
        std::string reason_holds;
    };
    // The copy runs in this same process, so leftovers prepared with this id can collide with its
    // own names: for process 42 the first is data/.catalogue-42-0.
    const std::string pid = std::to_string(::getpid());
    const Case cases[] = {
        {"the folders on the way are made", [](const TempDir&) {}, "data/corvatex/catalogue", "", ""},
        {"a free name in an existing folder", [](const TempDir& d) { fs::create_directories(d / "data"); },
         "data/catalogue", "", ""},
        {"a leftover of the same name is stepped over",
         [pid](const TempDir& d) { fs::create_directories(d / ("data/.catalogue-" + pid + "-0")); },
         "data/catalogue", "", ""},
        {"a folder that holds something keeps it",
         [](const TempDir& d) { test::write_file(d / "data/catalogue/Face/content.txt", "theirs\r\n"); },
         "data/catalogue", "cannot copy ", " there: "},
        {"a file where a folder on the way should be",
         [](const TempDir& d) { test::write_file(d / "data", "a file"); }, "data/corvatex/catalogue",
         "cannot make the folder ", "data/corvatex: "},
        {"no free name for the copy",
         [pid](const TempDir& d) {
             // Takes the numbers 0 to 101, 102 names in all, so that the copy runs out of names to
             // try and has to give up.
             for (int i = 0; i <= 101; ++i)
                 fs::create_directories(d / ("data/.catalogue-" + pid + "-" + std::to_string(i)));
         },
         "data/catalogue", "cannot make a folder in ", "data: too many leftovers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        make_source(dir / "source");
        c.prepare(dir);
        const fs::path target = dir / c.target;
        const fs::path parent = target.parent_path();
        // In the rows with data/corvatex on the way the parent is not there yet, so an empty set
        // stands for it.
        const auto parent_before = fs::is_directory(parent) ? beside(parent) : std::set<std::string>{};
        const auto target_before =
            fs::is_directory(target) ? test::file_tree(target) : std::map<std::string, std::string>{};

        const std::string reason = copy_folder_whole(dir / "source", target);

        if (c.reason_starts.empty()) {
            EXPECT_EQ(reason, "");
            EXPECT_EQ(test::file_tree(target), test::file_tree(dir / "source"));
            // With a leftover .catalogue-42-0 prepared, both it and catalogue are expected: the
            // copy must neither remove a folder it did not make nor leave one of its own.
            std::set<std::string> expected = parent_before;
            expected.insert(target.filename().string());
            EXPECT_EQ(beside(parent), expected) << "nothing else is left beside the copy";
            continue;
        }
        // rfind with position 0 can match only at the very start, so this asks whether the reason
        // begins with the text.
        EXPECT_EQ(reason.rfind(c.reason_starts, 0), 0u) << reason;
        EXPECT_NE(reason.find(c.reason_holds), std::string::npos) << reason;
        // Where a file blocks the way the parent was never made, and there is nothing to list.
        if (fs::is_directory(parent)) {
            EXPECT_EQ(beside(parent), parent_before) << "no half-made copy is left";
        }
        // Among the refused rows only the one with "theirs" in content.txt gets here; that file
        // must come through unchanged, with nothing from the source added beside it.
        if (!target_before.empty()) {
            EXPECT_EQ(test::file_tree(target), target_before);
        }
    }
}

TEST(CopyFolderWhole, AMissingSourceIsNamedAndLeavesNothing) {
    TempDir dir;
    const std::string reason = copy_folder_whole(dir / "missing", dir / "data/catalogue");
    EXPECT_EQ(reason.rfind("cannot copy " + (dir / "missing").string() + " there: ", 0), 0u) << reason;
    EXPECT_FALSE(fs::exists(dir / "data/catalogue"));
    // The target being absent is not enough: a half-made copy under another name in data would
    // show up here.
    EXPECT_EQ(beside(dir / "data"), std::set<std::string>{});
}

// copy_tree stops at the first entry it cannot copy and gives its error; what was
// copied before stays.
TEST(CopyTree, CopiesEverythingBelowTheSourceAndStopsAtTheFirstFailure) {
    TempDir dir;
    make_source(dir / "source");
    fs::create_directories(dir / "copy");
    // A std::error_code converts to true when it holds an error, so false means that everything
    // was copied.
    EXPECT_FALSE(copy_tree(dir / "source", dir / "copy"));
    EXPECT_EQ(test::file_tree(dir / "copy"), test::file_tree(dir / "source"));

    fs::create_directories(dir / "again");
    // The source has a file of this same name, so the copy meets a name already taken and must
    // report it, not overwrite it.
    test::write_file(dir / "again/Face/content.txt", "theirs");
    const std::error_code failed = copy_tree(dir / "source", dir / "again");
    EXPECT_EQ(failed, std::errc::file_exists) << failed.message();
    EXPECT_EQ(test::read_file(dir / "again/Face/content.txt"), "theirs");
}

}  // namespace
}  // namespace cvx::files
