// The console tools' file operations over files/, failing with the report of
// their call site.

#include "file_io.h"

#include <new>

#include "failure.h"

namespace cvx {

// The wrappers below must hand on their own `where`. Left to its default it would be the line in
// this file, and every failed open or read would report the wrapper's site instead of the
// caller's.
void check_os_error(files::Error error, const Where& where) {
    if (error != 0) fail_io(table_error_number(error), where);
}

File open_for_reading(const std::string& path, const Where& where) {
    File file;
    check_os_error(files::open_for_reading(path, file), where);
    return file;
}

File create_for_writing(const std::string& path, const Where& where) {
    File file;
    check_os_error(files::create_for_writing(path, file), where);
    return file;
}

OverwrittenFile open_for_overwrite(const std::string& name, const Where& where) {
    OverwrittenFile opened;
    check_os_error(files::open_for_overwrite(name, opened.file, opened.previous_size), where);
    return opened;
}

// Relies on `previous_size` as open_for_overwrite set it: with 5000 old bytes and 1200 written,
// the file ends at 1200.
void end_at_position(OverwrittenFile& file, const Where& where) {
    check_os_error(files::cut_at_position(file.file, file.previous_size), where);
}

void open_for_rewrite(files::SaveFile& file, const std::string& target, const Where& where) {
    check_os_error(file.open(target), where);
}

// A short count is no failure here; callers that need all the bytes compare it themselves, as
// read_exact does.
std::size_t read_up_to(File& file, void* buffer, std::size_t count, const Where& where) {
    std::size_t got = 0;
    check_os_error(file.read_up_to(buffer, count, got), where);
    return got;
}

std::size_t read_up_to_at(File& file, void* buffer, std::size_t count, std::int64_t offset,
                          const Where& where) {
    std::size_t got = 0;
    check_os_error(file.read_up_to_at(buffer, count, offset, got), where);
    return got;
}

void read_exact(File& file, void* buffer, std::size_t count, const Where& where) {
    if (read_up_to(file, buffer, count, where) != count) fail_io(kErrorReadBeyondEnd, where);
}

void seek_to(File& file, std::int64_t offset, const Where& where) {
    // Checked before the system is asked, so a negative offset gives error 100 and not whatever
    // number the system would return.
    if (offset < 0) fail_io(kErrorReadBeyondEnd, where);
    check_os_error(file.seek_to(offset), where);
}

void read_exact_at(File& file, void* buffer, std::size_t count, std::int64_t offset, const Where& where) {
    if (offset < 0) fail_io(kErrorReadBeyondEnd, where);
    std::size_t got = 0;
    check_os_error(file.read_up_to_at(buffer, count, offset, got), where);
    // Asking for 100 bytes at offset 950 of a 1000-byte file gets 50 and fails, by which time the
    // buffer already holds those 50.
    if (got != count) fail_io(kErrorReadBeyondEnd, where);
}

void write_all(File& file, const void* buffer, std::size_t count, const Where& where) {
    check_os_error(file.write_all(buffer, count), where);
}

// An error that shows only at the close is reported only this way, since a File that is merely
// dropped closes quietly.
void close_file(File& file, const Where& where) { check_os_error(file.close(), where); }

std::unique_ptr<unsigned char[]> allocate_sample(std::size_t size, const Where& where) {
    // The nothrow form returns null, so the failure carries the caller's site; a bad_alloc could
    // get as far as run_tool_to_end and be reported from there. A size of 0 still yields a
    // non-null pointer and does not count as a failure.
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size]);
    if (!buffer) fail_out_of_memory(where);
    return buffer;
}

}  // namespace cvx
