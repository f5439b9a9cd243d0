/*
 * Copies a folder tree in two layers: copy_tree walks the source and recreates its entries, and
 * copy_folder_whole runs it on a staging folder that is renamed at the end. Failures travel as
 * error codes until copy_folder_whole words them. Staging sits in the target's parent because a
 * rename cannot cross file systems.
 */
#include "folder_copy.h"

#include <string>

#include "file.h"
#include "path_text.h"
#include "process_detail.h"

namespace cvx::files {

namespace fs = std::filesystem;

std::error_code copy_tree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        // For from /a, to /b and entry /a/x/y this gives /b/x/y. A folder is visited before its
        // contents, so the parent already exists.
        const fs::path destination = to / it->path().lexically_relative(from);
        if (it->is_directory(ec))
            fs::create_directory(destination, ec);
        else if (!ec)
            fs::copy_file(it->path(), destination, ec);
        if (ec) return ec;
    }
    return ec;
}

std::string copy_folder_whole(const fs::path& from, const fs::path& target) {
    std::error_code ec;
    const fs::path parent = target.parent_path();
    fs::create_directories(parent, ec);
    if (ec) return "cannot make the folder " + from_fs_path(parent) + ": " + ec.message();
    fs::path staging;
    for (unsigned attempt = 0;; ++attempt) {
        staging = parent / ("." + from_fs_path(target.filename()) + "-" +
                            std::to_string(detail::process_id()) + "-" + std::to_string(attempt));
        // False without an error means the name is taken, so the next number is tried.
        if (fs::create_directory(staging, ec)) break;
        if (ec || attempt > 100)
            return "cannot make a folder in " + from_fs_path(parent) + ": " +
                   (ec ? ec.message() : std::string("too many leftovers"));
    }
    std::string failed;
    if (const std::error_code copied = copy_tree(from, staging)) {
        failed = copied.message();
    } else if (const Error e = put_folder_in_place(from_fs_path(staging), from_fs_path(target))) {
        failed = system_message(e);
    }
    if (failed.empty()) return {};
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    return "cannot copy " + from_fs_path(from) + " there: " + failed;
}

}  // namespace cvx::files
