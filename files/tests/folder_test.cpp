// A folder filled under another name takes its final name whole, and never over a
// folder that holds something.

#include <gtest/gtest.h>

#include <filesystem>

#include "files/file.h"
#include "test_support/temp_dir.h"

namespace cvx::files {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The staged file and the one already at the target share the name list.txt, so reading it back
// tells which folder now holds the name: "new" after a move, "old" after a refusal.
TEST(PutFolderInPlace, TakesAFreeOrEmptyNameAndKeepsAFullFolder) {
    struct Case {
        const char* what;
        bool target_exists;
        bool target_holds_a_file;
        bool moved;
    } cases[] = {
        {"no folder of that name", false, false, true},
        {"an empty folder of that name", true, false, true},
        {"a folder with a file in it", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        test::write_file(dir / "staging/list.txt", "new");
        if (c.target_exists) fs::create_directories(dir / "target");
        if (c.target_holds_a_file) test::write_file(dir / "target/list.txt", "old");

        const Error error = put_folder_in_place((dir / "staging").string(), (dir / "target").string());
        // Comparing two booleans covers both directions: an unexpected error fails the row, and so
        // does a move that should have been refused.
        EXPECT_EQ(error == 0, c.moved) << system_message(error);
        EXPECT_EQ(test::read_file(dir / "target/list.txt"), c.moved ? "new" : "old");
        // A move takes the staging name away; after a refusal the staged folder must still be
        // there.
        EXPECT_EQ(fs::exists(dir / "staging"), !c.moved);
    }
}

}  // namespace
}  // namespace cvx::files
