// SaveFile on a real file system: what commit() leaves, what a dropped SaveFile
// leaves, names at the file-name limit, symbolic links, refused targets, write
// failures, two files committed together, and the sweep of stale temporaries.

#include "files/save_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "test_support/child_process.h"
#include "test_support/faults.h"
#include "test_support/temp_dir.h"

namespace cvx::files {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::TempDir;
using test::write_file;

Error save(const std::string& target, const std::string& content) {
    SaveFile file;
    if (Error e = file.open(target)) return e;
    if (Error e = file.write(content)) return e;
    return file.commit();
}

mode_t mode_of(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

mode_t current_umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

TEST(SaveFile, CommitReplacesWholeAndDroppingLeavesTheTargetUntouched) {
    struct Case {
        const char* name;
        const char* before;  // nullptr: no file yet
        bool commit;
    };
    const Case cases[] = {
        {"new file, committed", nullptr, true},
        {"new file, dropped", nullptr, false},
        {"longer file replaced by a shorter one", "a much longer previous content\r\n", true},
        {"existing file, dropped", "previous", false},
        {"empty file replaced", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path target = dir / "content.txt";
        if (c.before) write_file(target, c.before);
        const auto before = test::file_tree(dir.path());
        {
            SaveFile file;
            ASSERT_EQ(file.open(target.string()), 0);
            EXPECT_EQ(file.target_path(), target.string());
            EXPECT_TRUE(fs::exists(file.temporary_path()));
            EXPECT_EQ(fs::path(file.temporary_path()).parent_path(), dir.path()) << "beside the target";
            ASSERT_EQ(file.write("new\r\n"), 0);
            EXPECT_EQ(test::file_tree(dir.path()).count("content.txt"), c.before ? 1u : 0u)
                << "the target waits for commit";
            if (c.commit) {
                ASSERT_EQ(file.commit(), 0);
                EXPECT_EQ(file.temporary_path(), "");
            }
        }
        if (c.commit) {
            EXPECT_EQ(test::file_tree(dir.path()),
                      (std::map<std::string, std::string>{{"content.txt", "new\r\n"}}));
        } else {
            EXPECT_EQ(test::file_tree(dir.path()), before);
        }
    }
}

TEST(SaveFile, NewFileTakesTheUmaskAndAReplacedOneKeepsItsPermissions) {
    TempDir dir;
    ASSERT_EQ(save((dir / "new").string(), "x"), 0);
    EXPECT_EQ(mode_of(dir / "new"), 0666 & ~current_umask());

    for (mode_t mode : {0600, 0640, 0664, 0755, 0200}) {
        SCOPED_TRACE(mode);
        write_file(dir / "kept", "old");
        fs::permissions(dir / "kept", fs::perms(mode));
        ASSERT_EQ(save((dir / "kept").string(), "new"), 0);
        EXPECT_EQ(mode_of(dir / "kept"), mode);
    }
}

// The temporary file's name does not grow with the target's: a target at the
// file-name limit (and one just below it) is written and replaced.
TEST(SaveFile, NamesAtTheFileNameLimit) {
    TempDir dir;
    const long longest = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 20);
    for (long length : {longest, longest - 1, longest - 10}) {
        SCOPED_TRACE(length);
        const fs::path target = dir / std::string(static_cast<std::size_t>(length), 'n');
        SaveFile file;
        ASSERT_EQ(file.open(target.string()), 0);
        EXPECT_LE(fs::path(file.temporary_path()).filename().string().size(), 20u);
        ASSERT_EQ(file.write("first"), 0);
        ASSERT_EQ(file.commit(), 0);
        ASSERT_EQ(save(target.string(), "second"), 0);
        EXPECT_EQ(read_file(target), "second");
        fs::remove(target);
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
    // One byte more is refused by the system, and nothing is left.
    const fs::path too_long = dir / std::string(static_cast<std::size_t>(longest + 1), 'n');
    EXPECT_EQ(save(too_long.string(), "x"), ENAMETOOLONG);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// A target that is a symbolic link is written through: the link stays a link and
// the file it leads to gets the content (made where the link leads nowhere). The
// temporary file lies beside that file, so nothing is left beside the link.
TEST(SaveFile, WritesThroughSymbolicLinks) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> make;  // makes "skins/skin.bmp" a link
        const char* written;                       // the file that gets the content
    };
    const Case cases[] = {
        {"relative link to a file beside it",
         [](const TempDir& d) {
             write_file(d / "skins/real.bmp", "old");
             fs::create_symlink("real.bmp", d / "skins/skin.bmp");
         },
         "skins/real.bmp"},
        {"absolute link into another folder",
         [](const TempDir& d) {
             write_file(d / "store/real.bmp", "old");
             fs::create_symlink(d / "store/real.bmp", d / "skins/skin.bmp");
         },
         "store/real.bmp"},
        {"relative link into another folder",
         [](const TempDir& d) {
             write_file(d / "store/real.bmp", "old");
             fs::create_symlink("../store/real.bmp", d / "skins/skin.bmp");
         },
         "store/real.bmp"},
        {"chain of two links",
         [](const TempDir& d) {
             write_file(d / "store/real.bmp", "old");
             fs::create_symlink("../store/hop.bmp", d / "skins/skin.bmp");
             fs::create_symlink("real.bmp", d / "store/hop.bmp");
         },
         "store/real.bmp"},
        {"link leading nowhere",
         [](const TempDir& d) { fs::create_symlink("../store/new.bmp", d / "skins/skin.bmp"); },
         "store/new.bmp"},
        {"link to a link leading nowhere",
         [](const TempDir& d) {
             fs::create_symlink("../store/hop.bmp", d / "skins/skin.bmp");
             fs::create_symlink("new.bmp", d / "store/hop.bmp");
         },
         "store/new.bmp"},
        {"link to a folder on the way",
         [](const TempDir& d) {
             write_file(d / "store/skin.bmp", "old");
             fs::remove(d / "skins");
             fs::create_directory_symlink("store", d / "skins");
         },
         "store/skin.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directories(dir / "skins");
        fs::create_directories(dir / "store");
        c.make(dir);
        auto expected = test::file_tree(dir.path());
        expected[c.written] = "new skin";

        ASSERT_EQ(save((dir / "skins/skin.bmp").string(), "new skin"), 0);
        EXPECT_TRUE(fs::is_symlink(dir / "skins/skin.bmp") || fs::is_symlink(dir / "skins"));
        EXPECT_EQ(read_file(dir / "skins/skin.bmp"), "new skin");
        EXPECT_EQ(test::file_tree(dir.path()), expected);
    }
}

TEST(SaveFile, LinksThatLoopAreRefused) {
    TempDir dir;
    fs::create_symlink("b", dir / "a");
    fs::create_symlink("a", dir / "b");
    const auto before = test::file_tree(dir.path());
    EXPECT_EQ(save((dir / "a").string(), "x"), ELOOP);
    EXPECT_EQ(test::file_tree(dir.path()), before);
}

// A target that cannot be replaced is refused by open(), before anything is
// written; the folder stays exactly as it was.
TEST(SaveFile, RefusesWhatMayNotBeReplaced) {
    struct Case {
        const char* name;
        std::function<bool(const TempDir&)> make;  // false: cannot be made here
        const char* target;
        std::vector<int> errors;  // any of these
    };
    const Case cases[] = {
        {"a folder",
         [](const TempDir& d) {
             fs::create_directory(d / "t");
             return true;
         },
         "t",
         {EISDIR}},
        {"a link to a folder",
         [](const TempDir& d) {
             fs::create_directory(d / "f");
             fs::create_symlink("f", d / "t");
             return true;
         },
         "t",
         {EISDIR}},
        {"a named pipe",
         [](const TempDir& d) { return ::mkfifo((d / "t").c_str(), 0666) == 0; },
         "t",
         {EINVAL}},
        {"a file without write permission (also for root)",
         [](const TempDir& d) {
             write_file(d / "t", "kept");
             fs::permissions(d / "t", fs::perms(0444));
             return true;
         },
         "t",
         {EACCES}},
        {"an immutable file",
         [](const TempDir& d) {
             write_file(d / "t", "kept");
             return test::set_immutable(d / "t", true);
         },
         "t",
         {EPERM}},
        {"a missing folder", [](const TempDir&) { return true; }, "missing/t", {ENOENT}},
        {"a path through a file",
         [](const TempDir& d) {
             write_file(d / "f", "kept");
             return true;
         },
         "f/t",
         {ENOTDIR}},
        {"a folder that may not be written",
         [](const TempDir& d) {
             write_file(d / "locked/t", "kept");
             if (test::running_as_root()) return test::set_immutable(d / "locked", true);
             fs::permissions(d / "locked", fs::perms(0555));
             return true;
         },
         "locked/t",
         {EACCES, EPERM}},
    };
    std::string not_set_up;  // rows that this machine cannot set up
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (!c.make(dir)) {
            not_set_up += std::string(not_set_up.empty() ? "" : ", ") + c.name;
            continue;
        }
        const auto before = test::file_tree(dir.path());
        SaveFile file;
        const Error e = file.open((dir / c.target).string());
        EXPECT_NE(std::find(c.errors.begin(), c.errors.end(), e), c.errors.end()) << std::strerror(e);
        EXPECT_EQ(test::file_tree(dir.path()), before);
        std::error_code ignored;  // lets the folder be removed after a non-root run
        fs::permissions(dir / "locked", fs::perms(0755), ignored);
    }
    if (!not_set_up.empty()) GTEST_SKIP() << "cannot be set up here: " << not_set_up;
}

TEST(SaveFile, InvalidNamesAreRefused) {
    for (const std::string& name : {std::string(), std::string("a\0b", 3)}) {
        SaveFile file;
        EXPECT_EQ(file.open(name), EINVAL);
    }
}

// A write that fails part-way (a file-size limit at many sizes, a full small file
// system) is reported; once dropped, the target is as it was and nothing is left.
TEST(SaveFile, WriteFailuresLeaveTheTargetAndNoTemporaryFile) {
    const std::string content(20000, 'c');
    {
        SCOPED_TRACE("file-size limit");
        TempDir dir;
        write_file(dir / "t", "previous");
        const auto before = test::file_tree(dir.path());
        for (std::uint64_t limit : {1, 4096, 10000, 19999}) {
            SCOPED_TRACE(limit);
            Error e = 0;
            {
                test::FileSizeLimit l(limit);
                e = save((dir / "t").string(), content);
            }
            EXPECT_EQ(e, EFBIG);
            EXPECT_EQ(test::file_tree(dir.path()), before);
        }
        test::FileSizeLimit l(content.size());
        EXPECT_EQ(save((dir / "t").string(), content), 0);
    }
    {
        SCOPED_TRACE("full file system");
        TempDir dir;
        test::SmallFileSystem small(dir / "small", 64 * 1024);
        if (!small.mounted()) GTEST_SKIP() << "this process may not mount a tmpfs";
        write_file(dir / "small/t", "previous");
        const auto before = test::file_tree(dir / "small");
        EXPECT_EQ(save((dir / "small/t").string(), std::string(200000, 'c')), ENOSPC);
        EXPECT_EQ(test::file_tree(dir / "small"), before);
    }
}

// Both files are put in place, or neither: when the second cannot replace its
// target (here a mount point, which cannot be renamed over, or an immutable file),
// the first gets back exactly what it was, a new first file goes again, and no
// temporary or backup file is left.
TEST(CommitTogether, BothOrNeither) {
    struct Case {
        const char* name;
        bool first_exists;
        bool second_fails;
        bool immutable_instead_of_mount;
    };
    const Case cases[] = {
        {"both new", false, false, false},
        {"both replaced", true, false, false},
        {"second is a mount point, first replaced", true, true, false},
        {"second is a mount point, first new", false, true, false},
        {"second is immutable, first replaced", true, true, true},
    };
    std::string not_set_up;  // rows that this machine cannot set up
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directories(dir / "bank");
        if (c.first_exists) write_file(dir / "bank/sfx.RAW", "old samples");
        write_file(dir / "bank/sfx.SDT", "old index");
        write_file(dir / "mounted", "old index");
        const auto before = test::file_tree(dir / "bank");

        auto commit_pair = [&] {
            SaveFile raw("bank"), sdt("bank");
            if (raw.open((dir / "bank/sfx.RAW").string()) || sdt.open((dir / "bank/sfx.SDT").string()))
                return -1;
            if (raw.write("new samples") || sdt.write("new index")) return -1;
            if (c.second_fails && c.immutable_instead_of_mount &&
                !test::set_immutable(dir / "bank/sfx.SDT", true))
                return -2;
            return commit_together(raw, sdt);
        };
        int result;
        if (c.second_fails && !c.immutable_instead_of_mount) {
            test::ChildOptions options;
            options.bind = {(dir / "mounted").string(), (dir / "bank/sfx.SDT").string()};
            result = test::ChildProcess::run_function(commit_pair, options).wait().exit_code;
            if (result == test::kNoMountNamespace) {
                not_set_up += std::string(not_set_up.empty() ? "" : ", ") + c.name + " (no mount namespace)";
                continue;
            }
        } else {
            result = commit_pair();
            if (result == -2) {
                not_set_up += std::string(not_set_up.empty() ? "" : ", ") + c.name + " (no immutable files)";
                continue;
            }
        }
        test::set_immutable(dir / "bank/sfx.SDT", false);
        if (c.second_fails) {
            EXPECT_EQ(result, c.immutable_instead_of_mount ? EPERM : EBUSY);
            EXPECT_EQ(test::file_tree(dir / "bank"), before);
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(
                test::file_tree(dir / "bank"),
                (std::map<std::string, std::string>{{"sfx.RAW", "new samples"}, {"sfx.SDT", "new index"}}));
        }
    }
    if (!not_set_up.empty()) GTEST_SKIP() << "cannot be set up here: " << not_set_up;
}

TEST(TemporaryNames, RecogniseOnlyTheirOwnPattern) {
    struct Case {
        const char* name;
        bool bank;
    };
    const Case cases[] = {
        {".cvx-bank-0a1b2c3d", true},
        {".cvx-bank-zzzzzzzz", true},
        {".cvx-bank-0a1b2c3", false},
        {".cvx-bank-0a1b2c3de", false},
        {".cvx-bank-0A1B2C3D", false},
        {".cvx-save-0a1b2c3d", false},
        {".cvx-bank-0a1b2c3d.x", false},
        {"cvx-bank-0a1b2c3d", false},
        {".cvx-bank0a1b2c3d0", false},
        {"sfx.SDT", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_temporary_name(c.name, "bank"), c.bank) << c.name;

    for (const char* kind : {"bank", "save"}) {
        SaveFile file(kind);
        TempDir dir;
        ASSERT_EQ(file.open((dir / "target").string()), 0);
        const std::string name = fs::path(file.temporary_path()).filename().string();
        EXPECT_TRUE(is_temporary_name(name, kind)) << name;
        EXPECT_FALSE(is_temporary_name(name, kind == std::string("bank") ? "save" : "bank")) << name;
    }
}

// The sweep removes the stale temporary files of its kind beside the target
// (through a symbolic link, beside the file it leads to) and nothing else: not
// those of another kind, not names that only look alike, not a folder or a link,
// and not one that a SaveFile of this or another process holds.
TEST(TemporaryNames, SweepRemovesOnlyStaleOnesOfItsKind) {
    TempDir dir;
    fs::create_directories(dir / "bank");
    fs::create_directories(dir / "store");
    write_file(dir / "store/sfx.SDT", "index");
    fs::create_symlink("../store/sfx.SDT", dir / "bank/sfx.SDT");
    const std::vector<std::string> stale = {".cvx-bank-0a1b2c3d", ".cvx-bank-zzzzzzzz"};
    for (const std::string& name : stale) write_file(dir / "store" / name, "left by a killed run");
    const std::vector<std::string> kept = {".cvx-save-0a1b2c3d", ".cvx-bank-0a1b2c3", ".cvx-bank-0A1B2C3D",
                                           "sfx.RAW"};
    for (const std::string& name : kept) write_file(dir / "store" / name, "not ours to remove");
    fs::create_directory(dir / "store/.cvx-bank-folder00");
    fs::create_symlink("sfx.RAW", dir / "store/.cvx-bank-link0000");
    write_file(dir / "bank/.cvx-bank-besidelnk", "beside the link, not beside the file");

    SaveFile held_here("bank");
    ASSERT_EQ(held_here.open((dir / "store/sfx.SDT").string()), 0);
    ASSERT_EQ(held_here.write("being written"), 0);
    // Another process holding one: it signals through a pipe once it has opened its
    // SaveFile, and waits until the pipe's other end closes.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const std::string other_target = (dir / "store/sfx.RAW").string();
    test::ChildProcess holder = test::ChildProcess::run_function([&] {
        ::close(ready[0]);
        ::close(release[1]);
        SaveFile held("bank");
        if (held.open(other_target) != 0) return 1;
        char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) return 2;
        (void)::read(release[0], &byte, 1);
        return 0;
    });
    ::close(ready[1]);
    ::close(release[0]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const auto names_before = test::list_names(dir / "store");

    // Two targets in the same folder: it is swept once.
    EXPECT_EQ(
        remove_stale_temporaries({(dir / "bank/sfx.SDT").string(), (dir / "store/sfx.RAW").string()}, "bank"),
        static_cast<int>(stale.size()));

    auto expected = names_before;
    for (const std::string& name : stale) expected.erase(name);
    EXPECT_EQ(test::list_names(dir / "store"), expected);
    EXPECT_TRUE(fs::exists(dir / "bank/.cvx-bank-besidelnk"));
    EXPECT_TRUE(fs::exists(held_here.temporary_path()));
    ::close(release[1]);
    EXPECT_EQ(holder.wait().exit_code, 0);
    ::close(ready[0]);
}

}  // namespace
}  // namespace cvx::files
