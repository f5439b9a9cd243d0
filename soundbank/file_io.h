#pragma once
// File operations of the console tools. Each one either succeeds or throws the
// ToolFailure of its call site (the `where` argument, filled in by the caller's
// line) with the error number of the failure table. Everything that differs
// between operating systems lives in file_io.cpp.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>

namespace cvx {

using Where = std::source_location;

// An open file; closed quietly when dropped without close_file.
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool is_open() const;

private:
    friend struct FileAccess;
    std::intptr_t native_ = -1;  // a descriptor, or a HANDLE on Windows
};

// Opens an existing file for reading only; others may go on reading and writing it.
File open_for_reading(const std::string& path, const Where& where = Where::current());

// Creates a file for writing, or empties an existing one.
File create_for_writing(const std::string& path, const Where& where = Where::current());

// Checks that an existing file may be written (opening it for writing without
// changing it). Returns false when there is no such file.
bool check_writable_if_present(const std::string& path, const Where& where = Where::current());

// Up to `count` bytes; fewer only at the end of the file, 0 there.
std::size_t read_up_to(File& file, void* buffer, std::size_t count,
                       const Where& where = Where::current());

// Exactly `count` bytes, or error 100.
void read_exact(File& file, void* buffer, std::size_t count,
                const Where& where = Where::current());

// Moves to byte `offset` from the start; a negative offset is error 100.
void seek_to(File& file, std::int64_t offset, const Where& where = Where::current());

// Exactly `count` bytes from byte `offset` on (a move and a read in one call), or
// error 100; a negative offset is error 100 as well.
void read_exact_at(File& file, void* buffer, std::size_t count, std::int64_t offset,
                   const Where& where = Where::current());

// All `count` bytes, or error 101 when the file system takes fewer.
void write_all(File& file, const void* buffer, std::size_t count,
               const Where& where = Where::current());

void close_file(File& file, const Where& where = Where::current());

// Waits until the file's data is on the disk (before it replaces another file).
void sync_to_disk(File& file, const Where& where = Where::current());

// A new file beside `target` ("<target>.~<process>-<n>") for writing. When `target`
// exists, the new file gets its permissions.
File create_temporary_beside(const std::string& target, std::string& temp_path,
                             const Where& where = Where::current());

// Puts the file `from` in the place of `to`, replacing it in one step. Returns true
// when the two were exchanged, so that the previous `to` now lies at `from` (and
// exchange_back can undo the step); false when `to` did not exist or the file
// system cannot exchange files, and `from` is gone.
bool replace_file(const std::string& from, const std::string& to,
                  const Where& where = Where::current());

// Undoes an exchanging replace_file: `to` gets its previous content back and `from`
// its new one. Best effort, for stopping after a later failure.
void exchange_back(const std::string& from, const std::string& to) noexcept;

// Best effort, for cleaning up after a failure.
void remove_file_quietly(const std::string& path) noexcept;

// A buffer of exactly `size` bytes, uninitialised, or the "Out of memory" failure.
std::unique_ptr<unsigned char[]> allocate_sample(std::size_t size,
                                                 const Where& where = Where::current());

// The running executable's file name without its folder.
std::string executable_name(const char* argv0);

// Writes bytes to standard output unchanged (no newline translation) and flushes.
void write_to_stdout(std::string_view bytes);

// The failure-table number for an operating-system error number (errno on POSIX,
// GetLastError on Windows).
int table_error_number(int os_error);

}  // namespace cvx
