#pragma once
// Helpers shared by the Win32 files of this folder (not part of its interface).

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "file.h"

namespace cvx::files::detail {

// `path` as a wide string, read in the program's path encoding (path_text.h);
// names that reach MAX_PATH go through the "\\?\" form so that they are not cut
// at 260 characters. 0, or the error of an invalid name.
Error wide_path(const std::string& path, std::wstring& wide);

// Text in the program's path encoding to UTF-16 and back (empty when it cannot be).
std::wstring widen(const std::string& text);
std::string narrow(const std::wstring& wide);

inline HANDLE handle_of(const File& file) { return reinterpret_cast<HANDLE>(file.native()); }

inline Error last_error() { return static_cast<Error>(GetLastError()); }

}  // namespace cvx::files::detail
