// The console tools on Windows: GetLastError numbers onto the failure table (most
// are the table's numbers already) and the program's name.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>

#include "failure.h"
#include "file_io.h"

namespace cvx {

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

std::int64_t file_size(File& file, const Where& where) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(reinterpret_cast<HANDLE>(file.native()), &size))
        check_os_error(static_cast<files::Error>(GetLastError()), where);
    return static_cast<std::int64_t>(size.QuadPart);
}

// The name of the program's own file as Windows knows it (argv[0] is whatever the
// starting program chose to pass), else argv[0]'s.
std::string executable_name(const char* argv0) {
    char buffer[MAX_PATH + 1];
    const DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    if (n > 0 && n < MAX_PATH) return module_name_from_path(std::string_view(buffer, n));
    return module_name_from_path(argv0 ? argv0 : "");
}

}  // namespace cvx
