#pragma once
// Helpers shared by the POSIX files of this folder (not part of its interface).

#include <sys/stat.h>

#include <string>

namespace cvx::files::detail {

// An empty name, or one with a NUL byte inside (which would name another file).
bool invalid_name(const std::string& path);

// A regular file without any write permission bit: read-only, for root as well,
// as Windows treats a file with the read-only attribute.
bool read_only_file(const struct stat& st);

}  // namespace cvx::files::detail
