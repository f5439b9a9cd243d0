// The file operations on POSIX systems.

#include "file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "posix_detail.h"
#include "process_detail.h"

namespace cvx::files {

namespace {

int fd_of(const File& file) { return static_cast<int>(file.native()); }

// Per read or write call; Linux moves at most about 2 GiB in one.
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;

// Calls `read_some(at, n, done)` (read or pread of at most n bytes to `at`, `done`
// bytes in) until `count` bytes are in or the file ends.
template <typename ReadSome>
Error read_until_end(void* buffer, std::size_t count, std::size_t& got, ReadSome read_some) {
    // On failure `got` still counts the bytes that arrived before it. A count of 3 GiB takes at
    // least three calls, since each asks for at most 1 GiB.
    auto* p = static_cast<unsigned char*>(buffer);
    got = 0;
    while (got < count) {
        const ssize_t n = read_some(p + got, std::min(count - got, kMaxChunk), got);
        if (n < 0) {
            // A signal arrived before any byte was moved, so the same range is asked for again.
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

namespace detail {

// c_str() ends at the first NUL for the system, so a name with one inside would open a shorter
// path.
bool invalid_name(const std::string& path) { return path.empty() || path.find('\0') != std::string::npos; }

// Tests the mode bits instead of relying on open(), which lets root write regardless. Mode 0444
// has none of the three write bits and counts as read-only; 0644 has the owner's bit and does not.
// Devices and folders never count.
bool read_only_file(const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace detail

File::~File() {
    if (is_open()) ::close(static_cast<int>(native_));
}

Error open_for_reading(const std::string& path, File& file) {
    if (detail::invalid_name(path)) return EINVAL;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    // From here the descriptor has an owner, so each early return below closes it. The caller's
    // `file` is replaced only after the checks have passed.
    File opened = File::adopt(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    // open() accepts a folder for reading, and only a later read would fail, so it is refused
    // here.
    if (S_ISDIR(st.st_mode)) return EISDIR;
    file = std::move(opened);
    return 0;
}

Error create_for_writing(const std::string& path, File& file) {
    if (detail::invalid_name(path)) return EINVAL;
    for (;;) {
        // Most names are new: one call creates the file.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            file = File::adopt(fd);
            return 0;
        }
        // Starts over with the exclusive create, as the name may have appeared or gone meanwhile.
        if (errno == EINTR) continue;
        // O_EXCL does not follow a symbolic link in the last place, so EEXIST also stands for a
        // link, even one that leads to nothing.
        if (errno != EEXIST) return errno;

        // An existing name is emptied, unless it is a read-only file.
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0 && errno == EINTR) continue;
        if (fd < 0 && errno == ENOENT) {
            // A symbolic link to nothing: create its target, as replacing would.
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (fd < 0) return errno;
            file = File::adopt(fd);
            return 0;
        }
        if (fd < 0) return errno;
        // The open above leaves out O_TRUNC on purpose: a read-only file that root managed to open
        // must be refused with its bytes intact.
        File opened = File::adopt(fd);
        struct stat st {};
        if (::fstat(fd, &st) != 0) return errno;
        if (detail::read_only_file(st)) return EACCES;
        if (S_ISDIR(st.st_mode)) return EISDIR;
        // Only a regular file has a length to cut; ftruncate on a device such as /dev/null would
        // fail and spoil a valid write.
        if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) return errno;
        file = std::move(opened);
        return 0;
    }
}

namespace {

// O_NOCTTY keeps a terminal opened by name from becoming the controlling terminal. The mode 0666
// matters only when `flags` has O_CREAT, and the umask narrows it.
int open_retrying(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The device that a symbolic link `path` leads to, opened for writing; -1 when it
// leads to anything else (a file, a folder, nothing).
int open_linked_device(const std::string& path) {
    const int fd = open_retrying(path, O_WRONLY);
    if (fd < 0) return -1;
    struct stat st {};
    // Pipes pass this test too, as anything that is neither a regular file nor a folder does. The
    // caller owns the returned descriptor.
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return fd;
    ::close(fd);
    return -1;
}

}  // namespace

bool leads_to_device(const std::string& path) {
    // stat follows links, so a link is judged by what it leads to. A name that cannot be examined
    // gives false.
    struct stat st {};
    return !detail::invalid_name(path) && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
           !S_ISDIR(st.st_mode);
}

Error open_for_overwrite(const std::string& path, File& file, std::int64_t& previous_size) {
    previous_size = 0;
    if (detail::invalid_name(path)) return EINVAL;
    int fd = open_retrying(path, O_WRONLY | O_CREAT | O_NOFOLLOW);
    // O_NOFOLLOW makes open() fail with ELOOP when the last part of the path is a symbolic link.
    if (fd < 0 && errno == ELOOP) {
        // A symbolic link.
        fd = open_linked_device(path);
        if (fd >= 0) {
            // previous_size stays 0 here, so cut_at_position returns before it tries to seek or
            // cut a device.
            file = File::adopt(fd);
            return 0;
        }
        // unlink removes the link itself and leaves its target alone. ENOENT means the link has
        // already gone, which serves as well. The O_EXCL open that follows fails if the name has
        // been taken again in between.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
        fd = open_retrying(path, O_WRONLY | O_CREAT | O_EXCL);
    }
    if (fd < 0) return errno;
    File opened = File::adopt(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    if (detail::read_only_file(st)) return EACCES;
    // Something other than a regular file has no old bytes to cut, so it keeps 0.
    if (S_ISREG(st.st_mode)) previous_size = st.st_size;
    file = std::move(opened);
    return 0;
}

Error cut_at_position(File& file, std::int64_t previous_size) {
    if (previous_size == 0) return 0;  // a new or empty file: nothing old behind
    const off_t position = ::lseek(fd_of(file), 0, SEEK_CUR);
    if (position < 0) return errno;
    // With 100 old bytes and 60 written, the position is 60 and the file is cut to 60. With 100 or
    // more written nothing old is left and no call is made. The position must therefore still be
    // at the end of the new bytes.
    if (previous_size > position && ::ftruncate(fd_of(file), position) != 0) return errno;
    return 0;
}

Error File::read_up_to(void* buffer, std::size_t count, std::size_t& got) {
    return read_until_end(
        buffer, count, got,
        [fd = fd_of(*this)](unsigned char* at, std::size_t n, std::size_t) { return ::read(fd, at, n); });
}

Error File::read_up_to_at(void* buffer, std::size_t count, std::int64_t offset, std::size_t& got) {
    return read_until_end(
        buffer, count, got, [fd = fd_of(*this), offset](unsigned char* at, std::size_t n, std::size_t done) {
            // pread leaves the file's own position alone. `done` moves the offset on after a short
            // read: from offset 1000, if 300 bytes came, the next call reads at 1300.
            return ::pread(fd, at, n, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        });
}

Error File::seek_to(std::int64_t offset) {
    if (::lseek(fd_of(*this), static_cast<off_t>(offset), SEEK_SET) < 0) return errno;
    return 0;
}

Error File::write_all(const void* buffer, std::size_t count) {
    const auto* p = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        // A write may take fewer bytes than asked, so the loop goes on from `done`. After an error
        // the bytes already written stay in the file, and the caller is not told how many.
        const ssize_t put = ::write(fd_of(*this), p + done, std::min(count - done, kMaxChunk));
        if (put < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // Without this return, a file system that keeps taking nothing would hold the loop
        // forever.
        if (put == 0) return ENOSPC;
        done += static_cast<std::size_t>(put);
    }
    return 0;
}

Error File::sync() {
#ifdef __linux__
    // The data and the size; other metadata (times) need not wait.
    if (::fdatasync(fd_of(*this)) != 0) return errno;
#else
    if (::fsync(fd_of(*this)) != 0) return errno;
#endif
    return 0;
}

void File::start_write_back() noexcept {
#ifdef __linux__
    (void)::sync_file_range(fd_of(*this), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

Error File::close() {
    // release() comes first, so the destructor finds the file not open and cannot close the same
    // number a second time, when it might already belong to another file.
    const int fd = static_cast<int>(release());
    // After EINTR the descriptor is closed on Linux; retrying could close another.
    if (::close(fd) != 0 && errno != EINTR) return errno;
    return 0;
}

Error copy_in_kernel(File& from, std::int64_t offset, std::size_t count, File& to, std::size_t& copied) {
    copied = 0;
#ifdef __linux__
    struct stat st {};
    if (::fstat(fd_of(from), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode) || offset < 0) return EINVAL;
    // The first test keeps the difference from going negative before it is cast to unsigned. For
    // 100 bytes and offset 40, a count of 60 goes ahead, while 61 returns with `copied` 0.
    if (st.st_size < offset || static_cast<std::uint64_t>(st.st_size - offset) < count) return 0;
    loff_t at = static_cast<loff_t>(offset);
    while (copied < count) {
        // The kernel advances `at` and leaves the position of `from` alone; the null pointer makes
        // it use and advance the position of `to`.
        const ssize_t n =
            ::copy_file_range(fd_of(from), &at, fd_of(to), nullptr, std::min(count - copied, kMaxChunk), 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;  // `from` was cut short meanwhile
        copied += static_cast<std::size_t>(n);
    }
    return 0;
#else
    (void)from, (void)offset, (void)count, (void)to;
    return ENOSYS;
#endif
}

bool cannot_copy_in_kernel(Error error) {
    // EINVAL is also what copy_in_kernel itself gives for a source that is not a regular file.
    // Bytes may have been copied before the error, so another method has to start behind `copied`.
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
}

void remove_quietly(const std::string& path) noexcept {
    if (!path.empty()) ::unlink(path.c_str());
}

Error put_folder_in_place(const std::string& staging, const std::string& target) {
    // Both folders must be on one file system, as rename fails with EXDEV otherwise.
    if (detail::invalid_name(staging) || detail::invalid_name(target)) return EINVAL;
    // rename(2) replaces only an empty folder; one that holds anything stays.
    if (::rename(staging.c_str(), target.c_str()) != 0) return errno;
    return 0;
}

namespace detail {

std::uint64_t process_id() { return static_cast<std::uint64_t>(::getpid()); }

}  // namespace detail

std::string system_message(Error error) { return std::strerror(error); }

ErrorKind error_kind(Error error) {
    switch (error) {
        case ENOENT:
        // ENOTDIR means a part on the way is not a folder, so nothing can exist below it.
        case ENOTDIR:
            return ErrorKind::NotFound;
        case EISDIR:
            return ErrorKind::IsFolder;
        case EACCES:
        case EPERM:
            return ErrorKind::AccessDenied;
        default:
            return ErrorKind::Other;
    }
}

}  // namespace cvx::files
