// The file operations on Windows, with Win32 calls.

#include "file.h"

#include <algorithm>
#include <utility>

#include "process_detail.h"
#include "win32_detail.h"

namespace cvx::files {

namespace detail {

// Converts a path for the wide Win32 calls and leaves short ones as they are. The functions here
// that take a path go through it, so the rules for names stay the same for all of them.
Error wide_path(const std::string& path, std::wstring& wide) {
    if (path.empty() || path.find('\0') != std::string::npos) return ERROR_INVALID_NAME;
    wide = widen(path);
    if (wide.empty()) return ERROR_INVALID_NAME;
    // MAX_PATH is 260, so up to 247 characters pass unchanged and 248 or more get the prefix. The
    // 12 leaves room for the 8.3 file name that Windows reserves when it makes a folder. A path
    // that already has the prefix must not get it twice.
    if (wide.size() < MAX_PATH - 12 || wide.rfind(L"\\\\?\\", 0) == 0) return 0;

    // The prefix turns off the handling of relative names, ".." and forward slashes, so the path
    // has to be made absolute first. Asked without a buffer, the call counts the closing NUL; the
    // second call does not. For C:\a that is 5, then 4, hence the resize.
    const DWORD full_length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (full_length == 0) return last_error();
    std::wstring full(full_length, L'\0');
    const DWORD got = GetFullPathNameW(wide.c_str(), full_length, full.data(), nullptr);
    if (got == 0 || got >= full_length) return last_error();
    full.resize(got);
    // C:\data\x becomes \\?\C:\data\x. A network path loses its two leading backslashes, so
    // \\server\share\x becomes \\?\UNC\server\share\x.
    wide = full.rfind(L"\\\\", 0) == 0 ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
    return 0;
}

}  // namespace detail

namespace {

using detail::handle_of;
using detail::last_error;

Error open_handle(const std::string& path, DWORD access, DWORD disposition, File& file) {
    std::wstring wide;
    if (Error e = detail::wide_path(path, wide)) return e;
    // Others may read and write the file meanwhile, but without FILE_SHARE_DELETE they cannot
    // delete or rename it while this handle is open.
    HANDLE h = CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed open leaves the caller's `file` as it was. INVALID_HANDLE_VALUE is -1, the same
    // value with which File marks itself as not open.
    if (h == INVALID_HANDLE_VALUE) return last_error();
    file = File::adopt(reinterpret_cast<std::intptr_t>(h));
    return 0;
}

}  // namespace

File::~File() {
    if (is_open()) CloseHandle(reinterpret_cast<HANDLE>(native_));
}

Error open_for_reading(const std::string& path, File& file) {
    return open_handle(path, GENERIC_READ, OPEN_EXISTING, file);
}

Error create_for_writing(const std::string& path, File& file) {
    // CREATE_ALWAYS makes a new file or empties the existing one, and fails on one with the
    // read-only attribute.
    return open_handle(path, GENERIC_WRITE, CREATE_ALWAYS, file);
}

Error open_for_overwrite(const std::string& path, File& file, std::int64_t& previous_size) {
    previous_size = 0;
    return create_for_writing(path, file);
}

// open_for_overwrite has already emptied the file here, so no old bytes can lie behind the new
// ones.
Error cut_at_position(File&, std::int64_t) { return 0; }

Error File::read_up_to(void* buffer, std::size_t count, std::size_t& got) {
    auto* p = static_cast<unsigned char*>(buffer);
    got = 0;
    while (got < count) {
        // ReadFile takes a 32-bit count, so the limit is applied before the cast. A plain cast
        // would turn 4 GiB into 0, which would look like the end of the file.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - got, 1u << 30));
        DWORD n = 0;
        if (!ReadFile(handle_of(*this), p + got, chunk, &n, nullptr)) return last_error();
        if (n == 0) break;
        got += n;
    }
    return 0;
}

Error File::seek_to(std::int64_t offset) {
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    if (!SetFilePointerEx(handle_of(*this), distance, nullptr, FILE_BEGIN)) return last_error();
    return 0;
}

Error File::read_up_to_at(void* buffer, std::size_t count, std::int64_t offset, std::size_t& got) {
    got = 0;
    // Unlike the POSIX version this moves the file's own position, which ends up behind the bytes
    // read. Code that mixes it with read_up_to or write_all must seek again.
    if (Error e = seek_to(offset)) return e;
    return read_up_to(buffer, count, got);
}

Error File::write_all(const void* buffer, std::size_t count) {
    const auto* p = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(handle_of(*this), p + done, chunk, &put, nullptr)) return last_error();
        // A successful call that took nothing would otherwise repeat forever.
        if (put == 0) return ERROR_DISK_FULL;
        done += put;
    }
    return 0;
}

Error File::sync() {
    // Needs a handle opened with write access.
    if (!FlushFileBuffers(handle_of(*this))) return last_error();
    return 0;
}

void File::start_write_back() noexcept {}

Error File::close() {
    // The handle is given up before it is closed, so the destructor does not close it again even
    // when CloseHandle fails.
    HANDLE h = reinterpret_cast<HANDLE>(release());
    if (!CloseHandle(h)) return last_error();
    return 0;
}

// Windows keeps the copy through the program's own buffer.
Error copy_in_kernel(File&, std::int64_t, std::size_t, File&, std::size_t& copied) {
    copied = 0;
    // This is the one error that cannot_copy_in_kernel accepts, so callers turn to their own
    // buffer with nothing copied.
    return ERROR_NOT_SUPPORTED;
}

bool cannot_copy_in_kernel(Error error) { return error == ERROR_NOT_SUPPORTED; }

bool leads_to_device(const std::string& path) {
    std::wstring wide;
    if (detail::wide_path(path, wide) != 0) return false;
    // Access 0 asks for neither reading nor writing, which is enough to learn the type.
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened too; it is then reported as not a device.
    HANDLE h = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool device = GetFileType(h) == FILE_TYPE_CHAR;
    CloseHandle(h);
    return device;
}

void remove_quietly(const std::string& path) noexcept {
    std::wstring wide;
    if (!path.empty() && detail::wide_path(path, wide) == 0) DeleteFileW(wide.c_str());
}

Error put_folder_in_place(const std::string& staging, const std::string& target) {
    std::wstring from, to;
    if (Error e = detail::wide_path(staging, from)) return e;
    if (Error e = detail::wide_path(target, to)) return e;
    // Without MOVEFILE_REPLACE_EXISTING an existing target is never replaced.
    if (!MoveFileExW(from.c_str(), to.c_str(), 0)) return detail::last_error();
    return 0;
}

namespace detail {

std::uint64_t process_id() { return GetCurrentProcessId(); }

}  // namespace detail

std::string system_message(Error error) {
    char* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // `text`, hence the cast and the LocalFree. Inserts are ignored because no arguments are
    // passed for them.
    const DWORD n = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(error), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = n > 0 ? std::string(text, n) : "error " + std::to_string(error);
    if (text) LocalFree(text);
    // System texts end in a full stop and a line break: "Access is denied.\r\n" becomes "Access is
    // denied", ready to stand inside a longer message.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

ErrorKind error_kind(Error error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ErrorKind::NotFound;
        case ERROR_DIRECTORY:
            return ErrorKind::IsFolder;
        // Opening a folder as a file also ends here, since Windows refuses it with
        // ERROR_ACCESS_DENIED.
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return ErrorKind::AccessDenied;
        default:
            return ErrorKind::Other;
    }
}

}  // namespace cvx::files
