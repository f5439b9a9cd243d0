// The steps of SaveFile on POSIX systems: rename(2), and on Linux renameat2(2)
// with RENAME_EXCHANGE to keep a replaced file reachable until both files of a
// pair are in place.

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // rename, renameat2
#include <vector>

#include "interrupt_cleanup.h"
#include "posix_detail.h"
#include "save_detail.h"
#include "save_file.h"

namespace cvx::files::detail {

namespace {

// Symbolic links followed before giving up, as the kernel does (ELOOP).
constexpr int kMaxLinks = 40;

bool exchange_unsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

}  // namespace

Error not_open_error() { return EBADF; }

Error resolve_target(const std::string& target, std::string& resolved) {
    if (invalid_name(target)) return EINVAL;
    std::string path = target;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return errno;
            break;  // a new file (or a link leading nowhere: its target is created)
        }
        if (!S_ISLNK(st.st_mode)) break;
        if (links == kMaxLinks) return ELOOP;
        std::vector<char> text(static_cast<std::size_t>(st.st_size > 4096 ? st.st_size : 4096) + 1);
        const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) == text.size()) return ENAMETOOLONG;  // changed meanwhile
        const std::string link(text.data(), static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : folder_of(path) + link;
    }
    resolved = path;
    return 0;
}

Error check_replaceable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    if (read_only_file(st)) return EACCES;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    return 0;
}

bool has_read_only_attribute(const std::string&) { return false; }

Error check_folder_writable(const std::string& folder) {
    // The effective user's rights, as open() and rename() use them; for root only a
    // read-only file system or an immutable folder refuses.
    if (::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return errno;
    return 0;
}

Error create_temporary(const std::string& target, std::string_view kind, std::string& temporary, File& file,
                       int& interrupt_slot) {
    struct stat target_stat {};
    const bool existed = ::stat(target.c_str(), &target_stat) == 0;
    const std::string folder = folder_of(target);
    for (int attempt = 0;; ++attempt) {
        const std::string candidate = folder + temporary_name(kind);
        // Noted first: a signal between the two steps finds no file, or ours.
        interrupt_slot = note_temporary(candidate);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int error = errno;
            forget_temporary(interrupt_slot);
            interrupt_slot = -1;
            if (error == EINTR || (error == EEXIST && attempt < 100)) continue;
            return error;
        }
        File created = File::adopt(fd);
        // Held until the file is in place or removed: a sweep takes only files it
        // can lock. A file system without locks keeps its files from every sweep.
        (void)::flock(fd, LOCK_EX | LOCK_NB);
        if (existed) {
            // Owner first: changing it clears the set-user-ID and set-group-ID bits.
            if (target_stat.st_uid != ::geteuid() || target_stat.st_gid != ::getegid())
                (void)::fchown(fd, target_stat.st_uid, target_stat.st_gid);
            (void)::fchmod(fd, target_stat.st_mode & 07777);
        }
        temporary = candidate;
        file = std::move(created);
        return 0;
    }
}

Error prepare_to_place(File&) { return 0; }

Error put_in_place(const std::string& temporary, const std::string& target, std::string_view kind,
                   bool keep_previous, Placement& placed) {
    placed = Placement{};
    if (!keep_previous) {
        if (::rename(temporary.c_str(), target.c_str()) != 0) return errno;
        return 0;
    }
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    // The previous file moves to the temporary name in the same step.
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        placed = {true, temporary};
        return 0;
    }
    if (errno != ENOENT && !exchange_unsupported(errno)) return errno;
#endif
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) return errno;
        if (::rename(temporary.c_str(), target.c_str()) != 0) return errno;
        return 0;  // nothing was there before
    }
    // No exchange on this file system: a second name (a hard link) keeps the
    // previous file. Where there are no hard links either, it cannot be kept.
    std::string previous;
    for (int attempt = 0; attempt < 100; ++attempt) {
        previous = folder_of(target) + temporary_name(kind);
        if (::link(target.c_str(), previous.c_str()) == 0) break;
        const bool taken = errno == EEXIST;
        previous.clear();
        if (!taken) break;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        remove_quietly(previous);
        return error;
    }
    placed = {true, previous};
    return 0;
}

void take_back(const std::string& temporary, const std::string& target, const Placement& placed) noexcept {
    if (placed.previous == temporary) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
#endif
        ::unlink(temporary.c_str());
    } else if (!placed.previous.empty()) {
        ::rename(placed.previous.c_str(), target.c_str());
    } else if (!placed.target_existed) {
        ::unlink(target.c_str());
    }
}

void drop_previous(const Placement& placed) noexcept { remove_quietly(placed.previous); }

// The folder is not synced: after a power cut it names the old file or the new
// one, each complete, and a sync per file would double the cost of saving many.
void finish_placing(File& file) noexcept {
    File closing = std::move(file);
    (void)closing.close();
}

int sweep_folder(const std::string& folder, std::string_view kind) noexcept {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return 0;
    const int dir_fd = ::dirfd(dir);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!is_temporary_name(entry->d_name, kind)) continue;
        const int fd = ::openat(dir_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // A lock held by a running program keeps its file.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlinkat(dir_fd, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

}  // namespace cvx::files::detail
