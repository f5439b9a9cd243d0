#pragma once
// This program's process id, for names that must differ between programs running
// at the same moment (file_posix.cpp, file_win32.cpp). Not part of the folder's
// interface.

#include <cstdint>

namespace cvx::files::detail {

std::uint64_t process_id();

}  // namespace cvx::files::detail
