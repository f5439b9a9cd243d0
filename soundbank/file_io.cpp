// The operating-system side of the console tools' file operations: POSIX calls, or
// Win32 calls on Windows. Error numbers are mapped onto the failure table here and
// nowhere else.

#include "file_io.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>
#include <utility>

#include "failure.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>  // renameat2
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace cvx {

struct FileAccess {
    static std::intptr_t& native(File& file) { return file.native_; }
    static File adopt(std::intptr_t native) {
        File file;
        file.native_ = native;
        return file;
    }
};

namespace {

// A name with a NUL inside would silently open another file.
void check_name(const std::string& path, const Where& where) {
    if (path.empty() || path.find('\0') != std::string::npos) fail_io(kErrorInvalidFilename, where);
}

unsigned long long temp_counter = 0;

}  // namespace

#ifdef _WIN32
// ---------------------------------------------------------------------------
// Windows: Win32 calls; GetLastError numbers are the table's numbers already.

namespace {

HANDLE handle_of(File& file) {
    return reinterpret_cast<HANDLE>(FileAccess::native(file));
}

[[noreturn]] void fail_last_error(const Where& where) {
    fail_io(table_error_number(static_cast<int>(GetLastError())), where);
}

// The name as a wide string in the ANSI code page; long names go through the
// "\\?\" form so that they are not cut at 260 characters.
std::wstring wide_path(const std::string& path, const Where& where) {
    check_name(path, where);
    const int n = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    if (n <= 0) fail_io(kErrorInvalidFilename, where);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), n);
    if (wide.size() < MAX_PATH - 12 || wide.rfind(L"\\\\?\\", 0) == 0) return wide;

    const DWORD full_len = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (full_len == 0) fail_last_error(where);
    std::wstring full(full_len, L'\0');
    const DWORD got = GetFullPathNameW(wide.c_str(), full_len, full.data(), nullptr);
    if (got == 0 || got >= full_len) fail_last_error(where);
    full.resize(got);
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

File open_handle(const std::string& path, DWORD access, DWORD disposition, const Where& where) {
    const std::wstring wide = wide_path(path, where);
    HANDLE h = CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) fail_last_error(where);
    return FileAccess::adopt(reinterpret_cast<std::intptr_t>(h));
}

}  // namespace

File::~File() {
    if (is_open()) CloseHandle(reinterpret_cast<HANDLE>(native_));
}

int table_error_number(int os_error) {
    switch (os_error) {
        case ERROR_INVALID_NAME:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_DIRECTORY:
            return kErrorInvalidFilename;
        case ERROR_WRITE_PROTECT:
            return kErrorAccessDenied;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return kErrorDiskFull;
        default:
            return os_error;
    }
}

File open_for_reading(const std::string& path, const Where& where) {
    return open_handle(path, GENERIC_READ, OPEN_EXISTING, where);
}

File create_for_writing(const std::string& path, const Where& where) {
    return open_handle(path, GENERIC_WRITE, CREATE_ALWAYS, where);
}

bool check_writable_if_present(const std::string& path, const Where& where) {
    const std::wstring wide = wide_path(path, where);
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return false;
        fail_io(table_error_number(static_cast<int>(error)), where);
    }
    CloseHandle(h);
    return true;
}

std::size_t read_up_to(File& file, void* buffer, std::size_t count, const Where& where) {
    auto* p = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(handle_of(file), p + done, chunk, &got, nullptr)) fail_last_error(where);
        if (got == 0) break;
        done += got;
    }
    return done;
}

void seek_to(File& file, std::int64_t offset, const Where& where) {
    if (offset < 0) fail_io(kErrorReadBeyondEnd, where);
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    if (!SetFilePointerEx(handle_of(file), distance, nullptr, FILE_BEGIN)) fail_last_error(where);
}

void read_exact_at(File& file, void* buffer, std::size_t count, std::int64_t offset,
                   const Where& where) {
    seek_to(file, offset, where);
    read_exact(file, buffer, count, where);
}

void write_all(File& file, const void* buffer, std::size_t count, const Where& where) {
    const auto* p = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(handle_of(file), p + done, chunk, &put, nullptr)) fail_last_error(where);
        if (put == 0) fail_io(kErrorDiskFull, where);
        done += put;
    }
}

void close_file(File& file, const Where& where) {
    HANDLE h = handle_of(file);
    FileAccess::native(file) = -1;
    if (!CloseHandle(h)) fail_last_error(where);
}

void sync_to_disk(File& file, const Where& where) {
    if (!FlushFileBuffers(handle_of(file))) fail_last_error(where);
}

File create_temporary_beside(const std::string& target, std::string& temp_path, const Where& where) {
    const unsigned long process = GetCurrentProcessId();
    for (int attempt = 0;; ++attempt) {
        temp_path = target + ".~" + std::to_string(process) + "-" + std::to_string(temp_counter++);
        const std::wstring wide = wide_path(temp_path, where);
        HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) return FileAccess::adopt(reinterpret_cast<std::intptr_t>(h));
        const DWORD error = GetLastError();
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt > 100) {
            temp_path.clear();
            fail_io(table_error_number(static_cast<int>(error)), where);
        }
    }
}

bool replace_file(const std::string& from, const std::string& to, const Where& where) {
    const std::wstring wide_from = wide_path(from, where);
    const std::wstring wide_to = wide_path(to, where);
    if (!MoveFileExW(wide_from.c_str(), wide_to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        fail_last_error(where);
    return false;
}

void exchange_back(const std::string&, const std::string&) noexcept {}

void remove_file_quietly(const std::string& path) noexcept {
    try {
        const std::wstring wide = wide_path(path, Where::current());
        DeleteFileW(wide.c_str());
    } catch (...) {
    }
}

std::string executable_name(const char* argv0) {
    char buffer[MAX_PATH + 1];
    const DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (n > 0 && n < MAX_PATH) return module_name_from_path(std::string_view(buffer, n));
    return module_name_from_path(argv0 ? argv0 : "");
}

void write_to_stdout(std::string_view bytes) {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

#else
// ---------------------------------------------------------------------------
// POSIX.

namespace {

int fd_of(File& file) { return static_cast<int>(FileAccess::native(file)); }

[[noreturn]] void fail_errno(const Where& where) { fail_io(table_error_number(errno), where); }

// Reading or writing a folder is refused as on Windows ("File access denied").
void refuse_folder(int fd, const Where& where) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        close(fd);
        fail_io(table_error_number(error), where);
    }
    if (S_ISDIR(st.st_mode)) {
        close(fd);
        fail_io(kErrorAccessDenied, where);
    }
}

File open_fd(const std::string& path, int flags, const Where& where) {
    check_name(path, where);
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) fail_errno(where);
    refuse_folder(fd, where);
    return FileAccess::adopt(fd);
}

// Per read or write call; Linux moves at most about 2 GiB in one.
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;

}  // namespace

File::~File() {
    if (is_open()) ::close(static_cast<int>(native_));
}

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

File open_for_reading(const std::string& path, const Where& where) {
    return open_fd(path, O_RDONLY, where);
}

// A file without any write permission bit is read-only, for root as well: it is
// refused as Windows refuses a file with the read-only attribute.
static bool read_only_file(const struct stat& st) {
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

File create_for_writing(const std::string& path, const Where& where) {
    check_name(path, where);
    for (;;) {
        // Most names are new: one call creates the file.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return FileAccess::adopt(fd);
        if (errno == EINTR) continue;
        if (errno != EEXIST) fail_errno(where);

        // An existing name is emptied, unless it is a read-only file.
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0 && errno == EINTR) continue;
        if (fd < 0 && errno == ENOENT) {
            // A symbolic link to nothing: create its target, as replacing would.
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (fd < 0) fail_errno(where);
            return FileAccess::adopt(fd);
        }
        if (fd < 0) fail_errno(where);
        File file = FileAccess::adopt(fd);
        struct stat st {};
        if (::fstat(fd, &st) != 0) fail_errno(where);
        if (read_only_file(st)) fail_io(kErrorAccessDenied, where);
        if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) fail_errno(where);
        return file;
    }
}

bool check_writable_if_present(const std::string& path, const Where& where) {
    check_name(path, where);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return false;
        fail_errno(where);
    }
    if (S_ISDIR(st.st_mode) || read_only_file(st)) fail_io(kErrorAccessDenied, where);
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) fail_errno(where);
    ::close(fd);
    return true;
}

std::size_t read_up_to(File& file, void* buffer, std::size_t count, const Where& where) {
    auto* p = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd_of(file), p + done, std::min(count - done, kMaxChunk));
        if (got < 0) {
            if (errno == EINTR) continue;
            fail_errno(where);
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void seek_to(File& file, std::int64_t offset, const Where& where) {
    if (offset < 0) fail_io(kErrorReadBeyondEnd, where);
    if (::lseek(fd_of(file), static_cast<off_t>(offset), SEEK_SET) < 0) fail_errno(where);
}

void read_exact_at(File& file, void* buffer, std::size_t count, std::int64_t offset,
                   const Where& where) {
    if (offset < 0) fail_io(kErrorReadBeyondEnd, where);
    auto* p = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd_of(file), p + done, std::min(count - done, kMaxChunk),
                                    static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0) {
            if (errno == EINTR) continue;
            fail_errno(where);
        }
        if (got == 0) fail_io(kErrorReadBeyondEnd, where);
        done += static_cast<std::size_t>(got);
    }
}

void write_all(File& file, const void* buffer, std::size_t count, const Where& where) {
    const auto* p = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(fd_of(file), p + done, std::min(count - done, kMaxChunk));
        if (put < 0) {
            if (errno == EINTR) continue;
            fail_errno(where);
        }
        if (put == 0) fail_io(kErrorDiskFull, where);
        done += static_cast<std::size_t>(put);
    }
}

void close_file(File& file, const Where& where) {
    const int fd = fd_of(file);
    FileAccess::native(file) = -1;
    if (::close(fd) != 0 && errno != EINTR) fail_errno(where);
}

void sync_to_disk(File& file, const Where& where) {
#ifdef __linux__
    const int result = ::fdatasync(fd_of(file));
#else
    const int result = ::fsync(fd_of(file));
#endif
    if (result != 0) fail_errno(where);
}

File create_temporary_beside(const std::string& target, std::string& temp_path, const Where& where) {
    check_name(target, where);
    struct stat target_stat {};
    const bool keep_mode = ::stat(target.c_str(), &target_stat) == 0 && S_ISREG(target_stat.st_mode);
    const long process = static_cast<long>(::getpid());
    for (int attempt = 0;; ++attempt) {
        temp_path = target + ".~" + std::to_string(process) + "-" + std::to_string(temp_counter++);
        const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            File file = FileAccess::adopt(fd);
            if (keep_mode) (void)::fchmod(fd, target_stat.st_mode & 07777);
            return file;
        }
        const int error = errno;
        if (error == EINTR) continue;
        if (error != EEXIST || attempt > 100) {
            temp_path.clear();
            fail_io(table_error_number(error), where);
        }
    }
}

bool replace_file(const std::string& from, const std::string& to, const Where& where) {
    check_name(from, where);
    check_name(to, where);
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    // Exchanging keeps the previous file at `from` until the caller drops it, so
    // that a failure in a later step can still put it back.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) return true;
    if (errno != ENOENT && errno != EINVAL && errno != ENOSYS) fail_errno(where);
#endif
    if (::rename(from.c_str(), to.c_str()) != 0) fail_errno(where);
    return false;
}

void exchange_back(const std::string& from, const std::string& to) noexcept {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE);
#else
    (void)from;
    (void)to;
#endif
}

void remove_file_quietly(const std::string& path) noexcept {
    if (!path.empty()) ::unlink(path.c_str());
}

std::string executable_name(const char* argv0) {
    return module_name_from_path(argv0 ? argv0 : "");
}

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

#endif

// ---------------------------------------------------------------------------
// Shared by both.

File::File(File&& other) noexcept : native_(std::exchange(other.native_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        File dropped(std::move(*this));
        native_ = std::exchange(other.native_, -1);
    }
    return *this;
}

bool File::is_open() const { return native_ != -1; }

void read_exact(File& file, void* buffer, std::size_t count, const Where& where) {
    if (read_up_to(file, buffer, count, where) != count) fail_io(kErrorReadBeyondEnd, where);
}

std::unique_ptr<unsigned char[]> allocate_sample(std::size_t size, const Where& where) {
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size]);
    if (!buffer) fail_out_of_memory(where);
    return buffer;
}

}  // namespace cvx
