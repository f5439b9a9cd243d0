// The console tools on POSIX systems: errno onto the failure table and the
// program's name.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

std::int64_t file_size(File& file, const Where& where) {
    struct stat st {};
    if (::fstat(static_cast<int>(file.native()), &st) != 0) check_os_error(errno, where);
    return static_cast<std::int64_t>(st.st_size);
}

std::string executable_name(const char* argv0) { return module_name_from_path(argv0 ? argv0 : ""); }

}  // namespace cvx
