#pragma once
// One harness for the fault-injection tests of every file rewrite (a skin saved,
// a list file rewritten, a part picture written): the rewrite runs in this process
// (or a forked copy of it) while its writes fail at many file-size limits, while
// its file system is full, and while it is killed at many points. What must hold:
// - a reported failure leaves every file below the root exactly as it was, and no
//   temporary file;
// - a kill leaves each file either as it was or as a complete rewrite leaves it,
//   never cut short, and nothing else but temporary files named as SaveFile names
//   them (a killed program cannot remove them).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace cvx::test {

struct RewriteCase {
    const char* name;
    // Makes the state before the rewrite below `root` (which exists and is empty).
    std::function<void(const std::filesystem::path& root)> prepare;
    // Runs the rewrite below `root`; true when it reports success.
    std::function<bool(const std::filesystem::path& root)> rewrite;
};

// The file trees (file_tree) before and after a complete rewrite of `c`, made in a
// temporary folder of its own.
struct RewriteStates {
    std::map<std::string, std::string> before, after;
};
RewriteStates rewrite_states(const RewriteCase& c);

// Runs the rewrite with the file size limited to each of `limits` (every one
// below what it needs), then with no limit below the largest file it writes.
void expect_file_size_limits_fail_cleanly(const RewriteCase& c, const std::vector<double>& fractions);

// Runs the rewrite on a small file system that lacks room for half of what it
// writes. Skipped (false) where this process may not mount one.
bool expect_full_disk_fails_cleanly(const RewriteCase& c);

// Runs the rewrite in a forked copy of this process and kills it at points keyed
// to the growth of its temporary file (fractions of the largest file written) and
// at fixed delays. Returns how many kills landed before the rewrite was complete.
int expect_kills_leave_whole_files(const RewriteCase& c, const std::vector<double>& fractions,
                                   const std::vector<int>& delays_us);

}  // namespace cvx::test
