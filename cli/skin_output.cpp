#include "skin_output.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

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
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    return !(::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void sweep_stale_temporaries(const std::vector<std::string>& targets) {
    files::remove_stale_temporaries(targets, "save");
}

std::string make_output_folder(const std::string& path, const std::string& given) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return {};
    std::filesystem::create_directories(path, ec);
    if (ec) return "Cannot make the output folder \"" + given + "\": " + ec.message();
    return {};
}

}  // namespace cvx::cli
