// SaveFile's Windows code (ReplaceFileW through a backup, MoveFileExW for a new
// target, delete sharing as the lock of a running program) under Wine, through
// save_file_probe.exe, in a temporary folder reached through Wine's drive Z:.
// The fault Wine lets a test make: another program holding a target open without
// delete sharing, so that it cannot be replaced.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"
#include "wine_runner.h"

namespace cvx::test {
namespace {

const std::string kProbe = cvx::test::wine::windows_program("save_file_probe.exe");

// The probe's "result N" as N; -1 when it printed something else.
int probe(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), kProbe);
    const cvx::test::wine::Result r = cvx::test::wine::run(args, dir.path(), 60);
    const auto lines = cvx::test::wine::lines(r.out);
    if (r.exit_code != 0 || lines.size() != 1 || lines[0].rfind("result ", 0) != 0) {
        ADD_FAILURE() << "probe " << args[1] << ": exit " << r.exit_code << ", output: " << r.out;
        return -1;
    }
    return std::stoi(lines[0].substr(7));
}

TEST(SaveFileUnderWine, CommitReplacesAndDroppingLeavesTheTarget) {
    struct Case {
        const char* name;
        std::string target;
        const char* before;  // nullptr: no file yet
        const char* command;
    };
    const std::string long_name = std::string(250, 'n') + ".txt";  // 254 characters
    const Case cases[] = {
        {"new file, committed", "skin.bmp", nullptr, "save"},
        {"existing file, committed", "skin.bmp", "previous", "save"},
        {"existing file, dropped", "skin.bmp", "previous", "drop"},
        {"new file, dropped", "skin.bmp", nullptr, "drop"},
        {"a name at the file-name limit", long_name, "previous", "save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.before) write_file(dir / c.target, c.before);
        EXPECT_EQ(probe(dir, {c.command, c.target, "new content"}), 0);
        const bool committed = std::string(c.command) == "save";
        if (committed || c.before) {
            EXPECT_EQ(list_names(dir.path()), (std::set<std::string>{c.target}));
            EXPECT_EQ(read_file(dir / c.target), committed ? "new content" : c.before);
        } else {
            EXPECT_TRUE(list_names(dir.path()).empty());
        }
    }
}

TEST(SaveFileUnderWine, ReadOnlyTargetIsRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    write_file(dir / "skin.bmp", "previous");
    ASSERT_EQ(probe(dir, {"read-only", "skin.bmp"}), 0);
    EXPECT_EQ(probe(dir, {"save", "skin.bmp", "new content"}), 5);  // ERROR_ACCESS_DENIED
    EXPECT_EQ(read_file(dir / "skin.bmp"), "previous");
    EXPECT_EQ(list_names(dir.path()), (std::set<std::string>{"skin.bmp"}));
}

// Two files as one: when the second (or the first) is held open by another program
// without delete sharing, neither is replaced; the first one, already put in place,
// gets its previous content back, and no temporary or backup file is left.
TEST(SaveFileUnderWine, PairIsBothOrNeither) {
    struct Case {
        const char* name;
        bool exist;
        const char* held;  // nullptr: nothing held
    };
    const Case cases[] = {
        {"both new", false, nullptr},
        {"both replaced", true, nullptr},
        {"second held open", true, "sfx.SDT"},
        {"first held open", true, "sfx.RAW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.exist) {
            write_file(dir / "sfx.RAW", "old samples");
            write_file(dir / "sfx.SDT", "old index");
        }
        int result = -1;
        if (c.held) {
            cvx::test::wine::Holder holder(dir.path(), "hold", c.held);
            ASSERT_TRUE(holder.ready());
            result = probe(dir, {"pair", "sfx.RAW", "new samples", "sfx.SDT", "new index"});
        } else {
            result = probe(dir, {"pair", "sfx.RAW", "new samples", "sfx.SDT", "new index"});
        }
        EXPECT_EQ(list_names(dir.path()), (std::set<std::string>{"sfx.RAW", "sfx.SDT"}));
        if (c.held) {
            EXPECT_NE(result, 0);
            EXPECT_EQ(read_file(dir / "sfx.RAW"), "old samples");
            EXPECT_EQ(read_file(dir / "sfx.SDT"), "old index");
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(read_file(dir / "sfx.RAW"), "new samples");
            EXPECT_EQ(read_file(dir / "sfx.SDT"), "new index");
        }
    }
}

// The sweep removes stale temporary files of its kind and keeps the one that a
// running program holds open, those of another kind and look-alikes.
TEST(SaveFileUnderWine, SweepKeepsTheFilesOfARunStillGoing) {
    TempDir dir;
    write_file(dir / "sfx.SDT", "index");
    for (const char* name : {".cvx-bank-0a1b2c3d", ".cvx-bank-zz99zz99"}) write_file(dir / name, "stale");
    for (const char* name : {".cvx-save-0a1b2c3d", ".cvx-bank-0a1b2c3"}) write_file(dir / name, "kept");
    cvx::test::wine::Holder holder(dir.path(), "hold-temporary", "sfx.RAW");
    ASSERT_TRUE(holder.ready());
    std::set<std::string> expected = list_names(dir.path());
    expected.erase(".cvx-bank-0a1b2c3d");
    expected.erase(".cvx-bank-zz99zz99");

    const cvx::test::wine::Result r =
        cvx::test::wine::run({kProbe, "sweep", "sfx.SDT", "bank"}, dir.path(), 60);
    EXPECT_EQ(cvx::test::wine::lines(r.out), (std::vector<std::string>{"removed 2"})) << r.out;
    EXPECT_EQ(list_names(dir.path()), expected);
    holder.release();
    // The holder's SaveFile, dropped, removed its own temporary file.
    EXPECT_EQ(list_names(dir.path()),
              (std::set<std::string>{"sfx.SDT", ".cvx-save-0a1b2c3d", ".cvx-bank-0a1b2c3"}));
}

}  // namespace
}  // namespace cvx::test
