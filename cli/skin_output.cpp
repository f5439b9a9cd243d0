#include "skin_output.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "files/path_text.h"
#include "files/save_file.h"
#include "skin/composition.h"
#include "skin/picture.h"

namespace cvx::cli {

namespace {

std::string write_standard_output(const SkinCanvas& canvas) {
    const EncodedPicture bmp = encode_bmp(canvas.image());
    if (!bmp.ok()) return "Cannot write the skin to standard output: " + bmp.reason;
    const char* p = bmp.bytes.constData();
    std::size_t left = static_cast<std::size_t>(bmp.bytes.size());
    while (left > 0) {
        const ssize_t put = ::write(STDOUT_FILENO, p, left);
        if (put < 0) {
            if (errno == EINTR) continue;
            return std::string("Cannot write the skin to standard output: ") + std::strerror(errno);
        }
        p += put;
        left -= static_cast<std::size_t>(put);
    }
    return {};
}

}  // namespace

std::string cannot_write(const std::string& shown, const std::string& reason) {
    return "Cannot write \"" + shown + "\": " + reason;
}

std::string write_skin(const SkinCanvas& canvas, const std::string& path, const std::string& shown) {
    if (path == "-") return write_standard_output(canvas);
    const Status saved = save_skin(canvas, path);
    return saved ? std::string() : cannot_write(shown, saved.reason());
}

bool file_in_the_way(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path at = files::to_fs_path(path);
    if (!std::filesystem::exists(std::filesystem::symlink_status(at, ec))) return false;
    return !std::filesystem::is_directory(at, ec);
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(files::to_fs_path(a), files::to_fs_path(b), ec) && !ec;
}

void sweep_stale_temporaries(const std::vector<std::string>& targets) {
    files::remove_stale_temporaries(targets, "save");
}

std::string make_output_folder(const std::string& path, const std::string& given) {
    std::error_code ec;
    const std::filesystem::path folder = files::to_fs_path(path);
    if (std::filesystem::is_directory(folder, ec)) return {};
    std::filesystem::create_directories(folder, ec);
    if (ec) return "Cannot make the output folder \"" + given + "\": " + ec.message();
    return {};
}

}  // namespace cvx::cli
