/*
 * Runs a rewrite under injected faults and compares the file tree it leaves with two reference
 * trees. The three checks first call rewrite_states, which records the trees before and after a
 * run without faults, then take from largest_written the size that places the limits, the filler
 * or the kill points. A folder is prepared afresh for each faulty run, so no run sees what another
 * left. Differences are reported through gtest expectations; the return values only say whether
 * the disk check ran and how many kills came early.
 */
#include "rewrite_faults.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <optional>
#include <set>
#include <system_error>

#include "child_process.h"
#include "faults.h"
#include "files/save_file.h"
#include "temp_dir.h"

namespace cvx::test {

namespace {

// The size of the largest file that a complete rewrite writes (new or changed).
std::uintmax_t largest_written(const RewriteStates& states) {
    // Stays 0 when the rewrite adds and changes nothing, which the file-size check refuses by its
    // assertion on largest.
    std::uintmax_t largest = 0;
    for (const auto& [name, content] : states.after) {
        const auto old = states.before.find(name);
        // A file with the same bytes in both trees is passed over even if it is the biggest, since
        // a limit just below its size need not stop the rewrite. With a 5000-byte file unchanged
        // and a new one of 300 bytes the result is 300.
        if (old == states.before.end() || old->second != content)
            largest = std::max<std::uintmax_t>(largest, content.size());
    }
    return largest;
}

// The largest regular file below `root` that the state `known` does not name.
std::optional<std::uintmax_t> largest_new_file_below(const fs::path& root,
                                                     const std::map<std::string, std::string>& known) {
    std::optional<std::uintmax_t> largest;
    std::error_code ec;
    // The child changes this tree while it is walked, so errors go to error codes: a failed step
    // ends the walk, and a file that vanishes before its size is read is passed over.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Without this the old file about to be replaced would pass for growth.
        if (known.count(it->path().lexically_relative(root).string())) continue;
        std::error_code size_ec;
        if (!it->is_regular_file(size_ec)) continue;
        const auto size = it->file_size(size_ec);
        if (!size_ec && (!largest || size > *largest)) largest = size;
    }
    return largest;
}

std::string state_of(const std::map<std::string, std::string>& tree, const std::string& name) {
    const auto it = tree.find(name);
    // The marker makes absence a state to compare, distinct from an empty file, which gives an
    // empty string.
    return it == tree.end() ? std::string("<absent>") : it->second;
}

}  // namespace

RewriteStates rewrite_states(const RewriteCase& c) {
    TempDir dir;
    RewriteStates states;
    c.prepare(dir.path());
    states.before = file_tree(dir.path());
    // An expectation, because gtest's fatal assertions need a function returning void; the states
    // are returned even after a failure.
    EXPECT_TRUE(c.rewrite(dir.path())) << c.name << ": the rewrite fails without any fault";
    states.after = file_tree(dir.path());
    return states;
}

void expect_file_size_limits_fail_cleanly(const RewriteCase& c, const std::vector<double>& fractions) {
    SCOPED_TRACE(c.name);
    const RewriteStates states = rewrite_states(c);
    const std::uintmax_t largest = largest_written(states);
    // From 2 upward both 1 and largest - 1 lie below the need, and the bounds given to clamp are
    // in order. With largest 1000, a fraction of 0.5 gives 500, 0 gives 1 and 1.0 gives 999.
    ASSERT_GT(largest, 1u);
    std::vector<std::uintmax_t> limits = {1, largest - 1};
    for (double f : fractions)
        limits.push_back(
            std::clamp<std::uintmax_t>(static_cast<std::uintmax_t>(f * largest), 1, largest - 1));
    for (std::uintmax_t limit : limits) {
        SCOPED_TRACE("file-size limit " + std::to_string(limit) + " of " + std::to_string(largest));
        TempDir dir;
        c.prepare(dir.path());
        bool ok = true;
        {
            FileSizeLimit l(limit);
            ok = c.rewrite(dir.path());
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(file_tree(dir.path()), states.before);
    }
    // The counter-check: at exactly the largest size the rewrite must succeed, which shows that
    // the failures above came from the limit.
    TempDir dir;
    c.prepare(dir.path());
    bool ok = false;
    {
        FileSizeLimit l(largest);
        ok = c.rewrite(dir.path());
    }
    EXPECT_TRUE(ok) << "with room for the largest file";
    EXPECT_EQ(file_tree(dir.path()), states.after);
}

bool expect_full_disk_fails_cleanly(const RewriteCase& c) {
    SCOPED_TRACE(c.name);
    const RewriteStates states = rewrite_states(c);
    const std::uintmax_t largest = largest_written(states);
    std::uintmax_t before_bytes = 0;
    // Each entry counts 4096 bytes beyond its content: files of 100 and 5000 bytes make 13292.
    // With a largest written file of 10000 bytes the file system is then asked for 1101868 bytes.
    for (const auto& [name, content] : states.before) before_bytes += content.size() + 4096;

    TempDir outside;
    // Declared after outside and so destroyed before it, ahead of the removal of the folder that
    // holds its path.
    SmallFileSystem small(outside / "small", before_bytes + 4 * largest + (1 << 20));
    if (!small.mounted()) return false;
    // The case gets a folder of its own, so that the filler beside it stays out of
    // file_tree(root).
    const fs::path root = outside / "small/root";
    fs::create_directory(root);
    c.prepare(root);
    // A filler file takes all the room but half of the largest file.
    struct statvfs st {};
    // Measured after prepare, so that the files already there are not counted as free room.
    EXPECT_EQ(::statvfs(root.c_str(), &st), 0);
    const std::uintmax_t free_bytes = static_cast<std::uintmax_t>(st.f_bavail) * st.f_frsize;
    // Rounded down to whole 4096-byte steps: a largest file of 10000 bytes leaves 4096 free, one
    // below 8192 leaves nothing.
    const std::uintmax_t leave = largest / 2 / 4096 * 4096;
    EXPECT_GT(free_bytes, leave);
    write_file(outside / "small/filler", std::string((free_bytes - leave) / 4096 * 4096, 'f'));

    EXPECT_FALSE(c.rewrite(root));
    EXPECT_EQ(file_tree(root), states.before);
    return true;
}

int expect_kills_leave_whole_files(const RewriteCase& c, const std::vector<double>& fractions,
                                   const std::vector<int>& delays_us) {
    SCOPED_TRACE(c.name);
    const RewriteStates states = rewrite_states(c);
    int killed_before_complete = 0;
    for (const KillPoint& point : kill_points(largest_written(states), fractions, delays_us)) {
        SCOPED_TRACE(point.describe());
        TempDir dir;
        c.prepare(dir.path());
        ChildOptions options;
        options.capture_output = false;
        // The forked copy cannot set a variable of this process, so the rewrite's answer travels
        // as its exit code.
        ChildProcess run =
            ChildProcess::run_function([&c, &dir] { return c.rewrite(dir.path()) ? 0 : 1; }, options);
        const int status =
            kill_at(run, point, [&] { return largest_new_file_below(dir.path(), states.before); });
        // A fast rewrite may end before its kill comes; its exit code must then be 0.
        if (status != 128 + SIGKILL) {
            EXPECT_EQ(status, 0) << "the rewrite ended without being killed, and failed";
        }

        const auto now = file_tree(dir.path());
        std::set<std::string> names;
        using Tree = std::map<std::string, std::string>;
        // Names from all three trees are needed: now alone would hide a lost file, and the two
        // reference trees alone would hide a stray one.
        for (const Tree* tree : std::initializer_list<const Tree*>{&states.before, &states.after, &now})
            for (const auto& entry : *tree) names.insert(entry.first);
        for (const std::string& name : names) {
            const std::string file_name = fs::path(name).filename().string();
            if (files::is_temporary_name(file_name, "save") && !states.after.count(name)) {
                EXPECT_EQ(status, 128 + SIGKILL) << "only a killed rewrite leaves " << name;
                continue;
            }
            // A lost file reads "<absent>" and matches neither state if it stands in both; a stray
            // one has content where both states read "<absent>".
            const std::string current = state_of(now, name);
            EXPECT_TRUE(current == state_of(states.before, name) || current == state_of(states.after, name))
                << name << " is neither as it was nor as the rewrite leaves it (" << current.size()
                << " bytes)";
        }
        // A kill that lands after the last change finds states.after already reached and is not
        // counted.
        if (status == 128 + SIGKILL && now != states.after) ++killed_before_complete;
    }
    return killed_before_complete;
}

}  // namespace cvx::test
