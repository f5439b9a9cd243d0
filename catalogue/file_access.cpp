#include "file_access.h"

#include <system_error>

#include "files/path_text.h"
#include "files/whole_file.h"

namespace cvx {

namespace fs = std::filesystem;

namespace {

// The reason shared by reading and writing, or an empty text for the caller's own.
std::string common_reason(const fs::path& path, files::Error error) {
    std::error_code ec;
    switch (files::error_kind(error)) {
        case files::ErrorKind::NotFound: {
            const fs::path parent = path.parent_path();
            if (!parent.empty() && !fs::is_directory(parent, ec)) return "folder not found";
            return "file not found";
        }
        case files::ErrorKind::IsFolder:
            return "is a folder";
        case files::ErrorKind::AccessDenied:
            if (fs::is_directory(path, ec)) return "is a folder";
            return "permission denied";
        case files::ErrorKind::Other:
            break;
    }
    return {};
}

}  // namespace

std::string read_failure_reason(const fs::path& path, files::Error error) {
    std::string reason = common_reason(path, error);
    return reason.empty() ? files::system_message(error) : reason;
}

std::string write_failure_reason(const fs::path& path, files::Error error) {
    std::string reason = common_reason(path, error);
    if (!reason.empty()) return reason;
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) return "not a regular file";
    return "write error: " + files::system_message(error);
}

bool read_whole_file(const fs::path& path, std::string& data, std::string& reason) {
    if (files::Error e = files::read_whole_file(files::from_fs_path(path), data)) {
        reason = read_failure_reason(path, e);
        return false;
    }
    return true;
}

bool write_whole_file(const fs::path& path, std::string_view data, std::string& reason) {
    if (files::Error e = files::write_whole_file(files::from_fs_path(path), data)) {
        reason = write_failure_reason(path, e);
        return false;
    }
    return true;
}

std::string read_failure_reason(const std::string& path, files::Error error) {
    return read_failure_reason(files::to_fs_path(path), error);
}

std::string write_failure_reason(const std::string& path, files::Error error) {
    return write_failure_reason(files::to_fs_path(path), error);
}

bool read_whole_file(const std::string& path, std::string& data, std::string& reason) {
    return read_whole_file(files::to_fs_path(path), data, reason);
}

bool write_whole_file(const std::string& path, std::string_view data, std::string& reason) {
    return write_whole_file(files::to_fs_path(path), data, reason);
}

}  // namespace cvx
