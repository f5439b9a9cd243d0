#pragma once
// The faults that the rewrite tests inject from outside the code under test: a
// limit on the size of the files a process may write, a small file system that
// fills up, and a kill (SIGKILL) at many points of a run.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "child_process.h"

namespace cvx::test {

// Lowers the largest file size this process may write to `bytes` for its
// lifetime: a write beyond it fails with EFBIG ("File too large") instead of
// ending the process, as a full disk would fail it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    std::uint64_t previous_ = 0;
};

// A tmpfs of `size` bytes mounted at `at` (made if missing) for the object's
// lifetime, when this process may mount one (root); writes that do not fit fail
// with ENOSPC.
class SmallFileSystem {
public:
    SmallFileSystem(const std::filesystem::path& at, std::uint64_t size);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
};

// Where a kill lands in a run: as soon as the run's progress (for instance the
// size of the file it is writing) reaches `progress`, or after `delay` from its
// start when `progress` is empty.
struct KillPoint {
    std::optional<std::uintmax_t> progress;
    std::chrono::microseconds delay{0};

    std::string describe() const;
};

// Points at the given fractions of `total` (0 means "as soon as there is any
// progress at all") and after the given delays.
std::vector<KillPoint> kill_points(std::uintmax_t total, const std::vector<double>& fractions,
                                   const std::vector<int>& delays_us);

// Waits for `point` in the run of `child`, then kills it with SIGKILL and reaps
// it. `progress` tells how far the run is (nothing before it has begun). Returns
// how the child ended: killed (128 + SIGKILL), or its own exit code when it ended
// first.
int kill_at(ChildProcess& child, const KillPoint& point,
            const std::function<std::optional<std::uintmax_t>()>& progress);

// The size of the largest file in `folder` whose name is not in `known` (the files
// that a run writes besides the ones that were there), or nothing when there is none.
std::optional<std::uintmax_t> largest_new_file(const std::filesystem::path& folder,
                                               const std::set<std::string>& known);

}  // namespace cvx::test
