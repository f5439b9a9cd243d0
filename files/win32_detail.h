#pragma once
// Helpers shared by the Win32 files of this folder (not part of its interface).

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "file.h"

namespace cvx::files::detail {

// `path` as a wide string in the ANSI code page; names that reach MAX_PATH go
// through the "\\?\" form so that they are not cut at 260 characters. 0, or the
// error of an invalid name.
Error wide_path(const std::string& path, std::wstring& wide);

inline HANDLE handle_of(const File& file) { return reinterpret_cast<HANDLE>(file.native()); }

inline Error last_error() { return static_cast<Error>(GetLastError()); }

}  // namespace cvx::files::detail
