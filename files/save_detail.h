#pragma once
// The steps of SaveFile that differ between systems (save_file_posix.cpp and
// save_file_win32.cpp); save_file.cpp puts them together. Not part of the folder's
// interface.

#include <string>
#include <string_view>

#include "file.h"

namespace cvx::files::detail {

// The error of committing a SaveFile that is not open.
Error not_open_error();

// A fresh temporary name of `kind`: ".cvx-<kind>-" and eight random characters.
std::string temporary_name(std::string_view kind);

// The folder part of `path` with its separator ("" for a bare name).
std::string folder_of(const std::string& path);

// `target` with symbolic links followed to the file they name, which need not exist.
Error resolve_target(const std::string& target, std::string& resolved);

// 0 when `path` does not exist or is a regular file that may be written.
Error check_replaceable(const std::string& path);

// True when `path` is a file with the read-only attribute (Windows only; false on
// POSIX, where a file without write permission is what check_replaceable refuses).
bool has_read_only_attribute(const std::string& path);

// 0 when a new file may be made in `folder` ("" is the working folder) and renamed
// there, found without making one.
Error check_folder_writable(const std::string& folder);

// Creates a new temporary file of `kind` beside `target`, locked for this program,
// with the target's permissions when it exists. Where signals may end the program,
// its name is noted for removal (interrupt_cleanup.h) before the file exists, so
// that no moment is left in which it exists unnoted; `interrupt_slot` gives the
// place of that note (-1 for none).
Error create_temporary(const std::string& target, std::string_view kind, std::string& temporary, File& file,
                       int& interrupt_slot);

// Makes the written temporary file ready to be moved: POSIX keeps it open (and
// locked) until it is in place; Windows must close it first.
Error prepare_to_place(File& file);

// Where the target's previous content lies once the new file has taken its place.
struct Placement {
    bool target_existed = false;
    std::string previous;  // empty when it is gone for good, or there was none
};

// Puts `temporary` in place of `target`. With `keep_previous` the previous content
// stays reachable (Placement) until drop_previous or take_back.
Error put_in_place(const std::string& temporary, const std::string& target, std::string_view kind,
                   bool keep_previous, Placement& placed);

// Gives `target` its previous content back (or removes it when it was new) and
// removes what is left of the new file.
void take_back(const std::string& temporary, const std::string& target, const Placement& placed) noexcept;

// Removes the previous content for good.
void drop_previous(const Placement& placed) noexcept;

// After the file is in place: closes it, releasing the lock.
void finish_placing(File& file) noexcept;

// Removes the stale temporaries of `kind` in `folder` ("" is the working folder).
int sweep_folder(const std::string& folder, std::string_view kind) noexcept;

}  // namespace cvx::files::detail
