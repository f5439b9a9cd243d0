// The console tools on POSIX systems: errno onto the failure table, writing a
// file over in place, the program's name and standard output.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "failure.h"
#include "file_io.h"

namespace cvx {

int table_error_number(int os_error) {
    switch (os_error) {
        case ENOENT:
            return kErrorFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
        case ELOOP:
        case EILSEQ:
            return kErrorInvalidFilename;
        case EMFILE:
        case ENFILE:
            return kErrorTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return kErrorAccessDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kErrorDiskFull;
        case EIO:
            // errno 5 would read "File access denied"; report Windows' number for
            // a device I/O error instead.
            return 1117;
        default:
            return os_error;
    }
}

namespace {

int open_retrying(const std::string& name, int flags) {
    int fd;
    do {
        fd = ::open(name.c_str(), flags | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The device that a symbolic link `name` leads to, opened for writing; -1 when it
// leads to anything else (a file, a folder, nothing).
int open_linked_device(const std::string& name) {
    const int fd = open_retrying(name, O_WRONLY);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return fd;
    ::close(fd);
    return -1;
}

}  // namespace

files::Error open_overwriting(const std::string& name, File& file, std::int64_t& previous_size) {
    previous_size = 0;
    if (name.empty() || name.find('\0') != std::string::npos) return EINVAL;
    int fd = open_retrying(name, O_WRONLY | O_CREAT | O_NOFOLLOW);
    if (fd < 0 && errno == ELOOP) {
        // A symbolic link.
        fd = open_linked_device(name);
        if (fd >= 0) {
            file = File::adopt(fd);
            return 0;
        }
        if (::unlink(name.c_str()) != 0 && errno != ENOENT) return errno;
        fd = open_retrying(name, O_WRONLY | O_CREAT | O_EXCL);
    }
    if (fd < 0) return errno;
    File opened = File::adopt(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    if (S_ISREG(st.st_mode)) {
        // Without any write permission a file is read-only, for root as well.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
        previous_size = st.st_size;
    }
    file = std::move(opened);
    return 0;
}

files::Error cut_at_position(File& file, std::int64_t previous_size) {
    const int fd = static_cast<int>(file.native());
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (position < 0) return errno;
    // Only where old bytes are left behind the new ones.
    if (previous_size > position && ::ftruncate(fd, position) != 0) return errno;
    return 0;
}

std::string executable_name(const char* argv0) { return module_name_from_path(argv0 ? argv0 : ""); }

void write_to_stdout(std::string_view bytes) {
    std::fflush(stdout);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        done += static_cast<std::size_t>(put);
    }
}

}  // namespace cvx
