/*
 * Writes skins to files or standard output, and holds the checks and preparations a command makes
 * before writing. Paths are converted with files::to_fs_path for the filesystem calls, which
 * report trouble through an error code instead of throwing. Functions that take both a path and a
 * shown text work on the first and use the second in messages.
 */
#include "skin_output.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "catalogue/ascii_case.h"
#include "files/message_text.h"
#include "files/path_text.h"
#include "files/save_file.h"
#include "files/standard_output.h"
#include "skin/picture.h"
#include "status/result.h"

namespace cvx::cli {

namespace {

Status write_standard_output(const SkinCanvas& canvas) {
    constexpr const char* kCannot = "Cannot write the skin to standard output: ";
    // The whole picture is encoded before the first byte goes out, so a failed encoding writes
    // nothing.
    const Result<QByteArray> bmp = encode_bmp(canvas.image());
    if (!bmp) return Status::failure(kCannot + bmp.status().reason());
    const files::Error error = files::write_standard_output(
        std::string_view(bmp.value().constData(), static_cast<std::size_t>(bmp.value().size())));
    if (error != 0) return Status::failure(kCannot + std::string(std::strerror(error)));
    return Status::success();
}

}  // namespace

Status write_skin(const SkinCanvas& canvas, const std::string& path, const std::string& shown) {
    if (path == "-") return write_standard_output(canvas);
    const Status saved = save_picture(canvas.image(), path, skin_format_for(path));
    if (!saved) return Status::failure(FileAction::Write, shown, saved.reason());
    return Status::success();
}

PictureFormat skin_format_for(const std::string& path) {
    static constexpr std::string_view kPng = ".png";
    // Without this test the subtraction below would wrap for a short name such as "a.b". For
    // "Skin.PNG" the tail starts at 8 - 4 = 4 and is ".PNG", which gives PNG.
    if (path.size() < kPng.size()) return PictureFormat::Bmp;
    return equal_ignoring_ascii_case(std::string_view(path).substr(path.size() - kPng.size()), kPng)
               ? PictureFormat::Png
               : PictureFormat::Bmp;
}

bool standard_output_is_terminal() { return ::isatty(STDOUT_FILENO) != 0; }

bool file_in_the_way(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path at = files::to_fs_path(path);
    // symlink_status looks at the link itself, so a link that leads nowhere counts as in the way.
    // is_directory follows the link, so one that leads to a folder does not.
    if (!std::filesystem::exists(std::filesystem::symlink_status(at, ec))) return false;
    return !std::filesystem::is_directory(at, ec);
}

std::string in_the_way(const std::string& shown) {
    return files::quoted_text(shown) +
           " exists already. Nothing has been written; --overwrite writes over existing files.";
}

Status not_a_skin_to_replace(const std::string& path, const std::string& shown) {
    std::error_code ec;
    // This status follows links, so a link is judged by its target, and one that leads nowhere
    // passes as nothing to protect.
    const std::filesystem::file_status status = std::filesystem::status(files::to_fs_path(path), ec);
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) return Status::success();
    const Result<QImage> picture = load_picture(path);
    if (picture) return Status::success();
    return Status::failure(shown + " exists and cannot be read as a picture (" + picture.status().reason() +
                           "), so it is never written over");
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    // When either path does not exist the answer is false, so an output not yet made matches
    // nothing.
    return std::filesystem::equivalent(files::to_fs_path(a), files::to_fs_path(b), ec) && !ec;
}

void sweep_stale_temporaries(const std::vector<std::string>& targets) {
    files::remove_stale_temporaries(targets, "save");
}

Status make_output_folder(const std::string& path, const std::string& given) {
    std::error_code ec;
    const std::filesystem::path folder = files::to_fs_path(path);
    if (std::filesystem::is_directory(folder, ec)) return Status::success();
    // create_directories sets `ec` afresh, so an error left by the folder test above does not
    // count as a failure.
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return Status::failure("Cannot make the output folder " + files::quoted_text(given) + ": " +
                               ec.message());
    return Status::success();
}

}  // namespace cvx::cli
