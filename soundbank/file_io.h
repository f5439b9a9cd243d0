#pragma once
// File operations of the console tools, over the file layer of files/. Each one
// either succeeds or throws the ToolFailure of its call site (the `where`
// argument, filled in by the caller's line) with the error number of the failure
// table. The mapping from the operating system's numbers onto the table is in
// file_io_posix.cpp and file_io_win32.cpp.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/file.h"
#include "files/save_file.h"
#include "source_location.h"

namespace cvx {

using Where = std::source_location;

// An open file; closed quietly when dropped without close_file.
using File = files::File;

// Fails with the table's number for an operating-system error number, unless it
// is 0.
void check_os_error(files::Error error, const Where& where = Where::current());

// Opens an existing file for reading only; others may go on reading and writing it.
File open_for_reading(const std::string& path, const Where& where = Where::current());

// Creates a file for writing, or empties an existing one (a read-only one fails).
File create_for_writing(const std::string& path, const Where& where = Where::current());

// A file opened to be written over in place: `previous_size` is the length it had
// (0 for a new file).
struct OverwrittenFile {
    File file;
    std::int64_t previous_size = 0;
};

// Opens `name` for writing with one call, creating it when it is new. An existing
// file is not emptied first: it is written over from its start, and
// end_at_position() cuts what is left of its old bytes (on ext4 emptying a file
// makes its close push the new data to the disk at once). A read-only file or a
// folder is refused. A symbolic link is never written through to a file: it is
// replaced by a new file of its own (the file it leads to, in this folder or any
// other, is left alone); only a link to a device such as /dev/null is written
// through. On Windows the file is emptied as it opens.
OverwrittenFile open_for_overwrite(const std::string& name, const Where& where = Where::current());

// Ends the file at the current position when it was longer before, so that it
// holds exactly what was written since it was opened.
void end_at_position(OverwrittenFile& file, const Where& where = Where::current());

// Opens `file` to rewrite `target` safely (files/save_file.h): a target that may
// not be written fails here, before anything is written.
void open_for_rewrite(files::SaveFile& file, const std::string& target,
                      const Where& where = Where::current());

// Up to `count` bytes; fewer only at the end of the file, 0 there.
std::size_t read_up_to(File& file, void* buffer, std::size_t count, const Where& where = Where::current());

// Up to `count` bytes from byte `offset` on (`offset` >= 0); fewer only at the end
// of the file.
std::size_t read_up_to_at(File& file, void* buffer, std::size_t count, std::int64_t offset,
                          const Where& where = Where::current());

// Exactly `count` bytes, or error 100.
void read_exact(File& file, void* buffer, std::size_t count, const Where& where = Where::current());

// Moves to byte `offset` from the start; a negative offset is error 100.
void seek_to(File& file, std::int64_t offset, const Where& where = Where::current());

// Exactly `count` bytes from byte `offset` on (a move and a read in one call), or
// error 100; a negative offset is error 100 as well.
void read_exact_at(File& file, void* buffer, std::size_t count, std::int64_t offset,
                   const Where& where = Where::current());

// All `count` bytes, or error 101 when the file system takes fewer.
void write_all(File& file, const void* buffer, std::size_t count, const Where& where = Where::current());

void close_file(File& file, const Where& where = Where::current());

// The file's length in bytes.
std::int64_t file_size(File& file, const Where& where = Where::current());

// A buffer of exactly `size` bytes, uninitialised, or the "Out of memory" failure.
std::unique_ptr<unsigned char[]> allocate_sample(std::size_t size, const Where& where = Where::current());

// The running executable's file name without its folder.
std::string executable_name(const char* argv0);

// The failure-table number for an operating-system error number (errno on POSIX,
// GetLastError on Windows).
int table_error_number(int os_error);

}  // namespace cvx
