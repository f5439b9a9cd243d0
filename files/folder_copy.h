#pragma once
// Copying a whole folder so that no one ever sees half of it: the copy is made
// under a name of its own beside the target and then takes the target's name in
// one step (put_folder_in_place, file.h). Built on std::filesystem, whose error
// texts the failures carry; only the process id that keeps two programs' copies
// apart comes from the system (file_posix.cpp, file_win32.cpp).

#include <filesystem>
#include <string>
#include <system_error>

namespace cvx::files {

// Copies the folders and files below `from` into the existing, empty folder `to`,
// one entry at a time; stops at the first failure and gives its error (what was
// copied up to then stays). std::filesystem::copy's recursive form is not used: under
// Wine it failed with "File exists" for a folder it had just made.
std::error_code copy_tree(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes `target`, which does not exist yet, a copy of the folder `from`, whole or
// not at all. The missing folders on the way to it are made; the copy is filled in
// a fresh folder beside it, "." and the target's name, "-", this program's process
// id, "-" and a number, which then takes the target's name. Gives an empty string
// when the copy is in place, otherwise what failed, where and why:
//   cannot make the folder <parent>: <reason>
//   cannot make a folder in <parent>: <reason>          ("too many leftovers" after 100 names)
//   cannot copy <from> there: <reason>
// and nothing of the copy is left behind. A `target` that another program put in
// place meanwhile stays as that program made it (the reason is then that of the
// refused rename).
std::string copy_folder_whole(const std::filesystem::path& from, const std::filesystem::path& target);

}  // namespace cvx::files
