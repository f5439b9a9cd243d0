#pragma once
// An open file and the few operations on it that every program needs. Each
// operation returns the operating system's error number (errno on POSIX,
// GetLastError() on Windows), or 0 when it succeeded; turning a number into a
// message is left to each program, which has its own words for it.
//
// Paths are byte strings used as given (on Windows in the program's path encoding,
// path_text.h, with names longer than MAX_PATH reached through the "\\?\" form). An empty path, or
// one with a NUL byte inside (which would name another file), is an invalid name.
// POSIX and Win32 live in file_posix.cpp and file_win32.cpp.

#include <cstddef>
#include <cstdint>
#include <string>

namespace cvx::files {

// The operating system's number for a failed file operation; 0 is success.
using Error = int;

// An open file: a descriptor, or a HANDLE on Windows. Closed quietly when dropped
// without close().
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool is_open() const { return native_ != -1; }
    std::intptr_t native() const { return native_; }

    // Takes over an open descriptor or HANDLE.
    static File adopt(std::intptr_t native);
    // Gives the descriptor or HANDLE up without closing it.
    std::intptr_t release();

    // Up to `count` bytes into `buffer`; `got` is fewer than `count` only at the
    // end of the file.
    [[nodiscard]] Error read_up_to(void* buffer, std::size_t count, std::size_t& got);
    // Up to `count` bytes from byte `offset` on (`offset` >= 0); fewer only at the end.
    [[nodiscard]] Error read_up_to_at(void* buffer, std::size_t count, std::int64_t offset, std::size_t& got);
    // Moves to byte `offset` (>= 0) from the start.
    [[nodiscard]] Error seek_to(std::int64_t offset);
    // All `count` bytes. A file system that takes none of them reports a full disk
    // (ENOSPC, ERROR_DISK_FULL).
    [[nodiscard]] Error write_all(const void* buffer, std::size_t count);
    // Waits until the file's data is on the disk.
    [[nodiscard]] Error sync();
    // Starts writing the file's data to the disk and returns without waiting, so
    // that a later sync() has little left to wait for. Only a hint: it reports
    // nothing, and where the system has no such call it does nothing.
    void start_write_back() noexcept;
    // Closes the file; it is closed (not open) afterwards whatever the result.
    [[nodiscard]] Error close();

private:
    std::intptr_t native_ = -1;
};

// Opens an existing file for reading only; others may go on reading and writing
// it. A folder is refused (EISDIR, or ERROR_ACCESS_DENIED as Windows itself says).
[[nodiscard]] Error open_for_reading(const std::string& path, File& file);

// Creates a file for writing in place, or empties an existing one. A file without
// any write permission is read-only and refused, also for root, as Windows refuses
// a file with the read-only attribute. A symbolic link to nothing gets its target
// created.
[[nodiscard]] Error create_for_writing(const std::string& path, File& file);

// Opens a file for writing over its bytes in place, creating it when missing: an
// existing file keeps its bytes until they are written over (`previous_size` says
// how many it had; cut_at_position ends it behind the new ones), so rewriting a
// file of the same size frees and allocates nothing. A symbolic link to a device is
// written through; any other symbolic link is replaced by a new file, so a link
// never leads the write elsewhere. Read-only files and folders are refused as by
// create_for_writing. On Windows the file is emptied at once (previous_size 0).
[[nodiscard]] Error open_for_overwrite(const std::string& path, File& file, std::int64_t& previous_size);

// Ends a file opened by open_for_overwrite at its current position where old bytes
// are left behind it.
[[nodiscard]] Error cut_at_position(File& file, std::int64_t previous_size);

// Copies bytes `offset` to `offset + count` of the regular file `from` to the
// current position of `to` inside the kernel, without passing them through this
// program (copy_file_range on Linux), and moves `to` on by as many. `copied` says
// how many: all `count`, or fewer when a failure stopped the copy or `from` was
// cut short while it ran (what was copied stays). A `from` that does not hold the
// whole range when the copy starts copies nothing and succeeds with `copied` 0, as
// a read at its end delivers nothing. Where the system cannot copy between the
// two files so (other file systems, a source that is not a regular file, no such
// call, and always on Windows) the error is one for which cannot_copy_in_kernel()
// holds: copy the rest another way.
[[nodiscard]] Error copy_in_kernel(File& from, std::int64_t offset, std::size_t count, File& to,
                                   std::size_t& copied);
bool cannot_copy_in_kernel(Error error);

// True when `path` is, or is a symbolic link to, a device (such as /dev/null or
// /dev/full) rather than a file or a folder: there is no file to keep safe there.
bool leads_to_device(const std::string& path);

// Removes a file, ignoring any failure (for cleaning up after one).
void remove_quietly(const std::string& path) noexcept;

// Gives the complete folder `staging` the name `target` in one step, so that no one
// ever sees a half-filled `target`. A `target` that exists and holds anything is
// kept, and the call fails (ENOTEMPTY or EEXIST; ERROR_ALREADY_EXISTS on Windows).
[[nodiscard]] Error put_folder_in_place(const std::string& staging, const std::string& target);

// The operating system's own description of an error number.
std::string system_message(Error error);

// Error kinds that programs word alike on every system.
enum class ErrorKind {
    NotFound,      // the file or a folder on its way does not exist
    IsFolder,      // a folder where a file was expected
    AccessDenied,  // the user may not do this
    Other,
};
ErrorKind error_kind(Error error);

}  // namespace cvx::files
