/*
 * Turns the file layer's error numbers into the reasons shown in messages, and wraps whole-file
 * reading and writing in `Result` and `Status`. The overloads taking a filesystem path do the
 * work; those taking a string convert it and call them. Reasons are found after the failure by
 * looking at the file system again, so they describe what is there at that moment.
 */
#include "file_access.h"

#include <optional>
#include <system_error>

#include "files/path_text.h"
#include "files/whole_file.h"

namespace cvx {

namespace fs = std::filesystem;

namespace {

// The reason shared by reading and writing; none where each gives its own.
std::optional<std::string> common_reason(const fs::path& path, files::Error error) {
    // With an error code the queries below do not throw; a query that fails counts as "not a
    // folder".
    std::error_code ec;
    switch (files::error_kind(error)) {
        case files::ErrorKind::NotFound: {
            // For "Face/normal.gif" without a folder "Face" the answer is "folder not found". A
            // bare file name has an empty parent, meaning the working folder, so it goes straight
            // to "file not found".
            const fs::path parent = path.parent_path();
            if (!parent.empty() && !fs::is_directory(parent, ec)) return "folder not found";
            return "file not found";
        }
        case files::ErrorKind::IsFolder:
            return "is a folder";
        case files::ErrorKind::AccessDenied:
            // Windows reports access denied when a folder is opened as a file, so this is checked
            // before permissions are blamed.
            if (fs::is_directory(path, ec)) return "is a folder";
            return "permission denied";
        case files::ErrorKind::Other:
            break;
    }
    return std::nullopt;
}

}  // namespace

std::string read_failure_reason(const fs::path& path, files::Error error) {
    return common_reason(path, error).value_or(files::system_message(error));
}

std::string write_failure_reason(const fs::path& path, files::Error error) {
    if (std::optional<std::string> reason = common_reason(path, error)) return *reason;
    std::error_code ec;
    // Reached only when no common reason applied; it catches things such as devices and pipes.
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) return "not a regular file";
    return "write error: " + files::system_message(error);
}

Result<std::string> read_whole_file(const fs::path& path) {
    std::string data;
    if (files::Error e = files::read_whole_file(files::from_fs_path(path), data))
        return Status::failure(FileAction::Read, files::from_fs_path(path), read_failure_reason(path, e));
    return data;
}

Status write_whole_file(const fs::path& path, std::string_view data) {
    if (files::Error e = files::write_whole_file(files::from_fs_path(path), data))
        return Status::failure(FileAction::Write, files::from_fs_path(path), write_failure_reason(path, e));
    return Status::success();
}

std::string read_failure_reason(const std::string& path, files::Error error) {
    return read_failure_reason(files::to_fs_path(path), error);
}

std::string write_failure_reason(const std::string& path, files::Error error) {
    return write_failure_reason(files::to_fs_path(path), error);
}

// The path as given names a failure; the operation itself goes through the
// filesystem form, as every path of the catalogue does.
Result<std::string> read_whole_file(const std::string& path) {
    Result<std::string> read = read_whole_file(files::to_fs_path(path));
    // Only the reason is taken over; the inner status names the converted path, which may be
    // spelled differently from `path`.
    if (!read) return Status::failure(FileAction::Read, path, read.status().reason());
    return read;
}

Status write_whole_file(const std::string& path, std::string_view data) {
    if (Status written = write_whole_file(files::to_fs_path(path), data); !written)
        return Status::failure(FileAction::Write, path, written.reason());
    return Status::success();
}

}  // namespace cvx
