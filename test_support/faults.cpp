/*
 * Makes runs fail from outside: by a file size limit or a small mounted file system, each undone
 * by its object's destructor, or by a kill at a chosen moment. kill_points() lists such moments,
 * kill_at() waits for one and strikes, and largest_new_file() can serve as its measure of
 * progress.
 */
#include "faults.h"

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <stdexcept>
#include <system_error>
#include <thread>

namespace cvx::test {

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    rlimit lim{};
    ::getrlimit(RLIMIT_FSIZE, &lim);
    previous_ = lim.rlim_cur;
    // Only the soft limit changes; the hard one stays, so the destructor can raise the soft one
    // again without special rights.
    lim.rlim_cur = static_cast<rlim_t>(bytes);
    if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) throw std::runtime_error("setrlimit(RLIMIT_FSIZE) failed");
}

FileSizeLimit::~FileSizeLimit() {
    rlimit lim{};
    ::getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = static_cast<rlim_t>(previous_);
    ::setrlimit(RLIMIT_FSIZE, &lim);
}

SmallFileSystem::SmallFileSystem(const std::filesystem::path& at, std::uint64_t size) : at_(at) {
    std::filesystem::create_directories(at_);
    const std::string options = "size=" + std::to_string(size);
    // A refused mount does not throw; the caller must ask mounted() before relying on the size.
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
    // The lazy unmount succeeds even while files in it are still open.
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
}

std::string KillPoint::describe() const {
    if (progress) return "kill at progress " + std::to_string(*progress);
    return "kill after " + std::to_string(delay.count()) + " us";
}

std::vector<KillPoint> kill_points(std::uintmax_t total, const std::vector<double>& fractions,
                                   const std::vector<int>& delays_us) {
    std::vector<KillPoint> points;
    // Fractions are cut to whole units: 0.5 of 1001 gives 500.
    for (double f : fractions)
        points.push_back({static_cast<std::uintmax_t>(f * static_cast<double>(total)), {}});
    for (int us : delays_us) points.push_back({std::nullopt, std::chrono::microseconds(us)});
    return points;
}

int kill_at(ChildProcess& child, const KillPoint& point,
            const std::function<std::optional<std::uintmax_t>()>& progress) {
    if (point.progress) {
        auto reached = [&] {
            const auto now = progress();
            // No value means that nothing has begun, so a point at 0 still waits for the first
            // value.
            return now && *now >= *point.progress;
        };
        while (!reached() && child.running()) std::this_thread::sleep_for(std::chrono::microseconds(50));
    } else {
        std::this_thread::sleep_for(point.delay);
    }
    // A child that ended first is not yet reaped, so the signal changes nothing and wait() returns
    // its own exit code.
    child.kill(SIGKILL);
    return child.wait().exit_code;
}

std::optional<std::uintmax_t> largest_new_file(const std::filesystem::path& folder,
                                               const std::set<std::string>& known) {
    std::optional<std::uintmax_t> largest;
    std::error_code ec;
    // The error codes keep a folder that is missing or changes during the run from throwing; the
    // walk just stops.
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (known.count(it->path().filename().string())) continue;
        std::error_code size_ec;
        const auto size = std::filesystem::file_size(it->path(), size_ec);
        if (size_ec) continue;  // gone meanwhile, or not a file
        if (!largest || size > *largest) largest = size;
    }
    return largest;
}

}  // namespace cvx::test
