/*
 * Reads pictures from disk through load_picture, resolving catalogue paths against the catalogue
 * first.
 */
#include "picture_source.h"

namespace cvx {

Result<QImage> FilePictureSource::catalogue_picture(const std::string& catalogue_path) {
    const std::filesystem::path shown = catalogue_.resolve(catalogue_path);
    Result<QImage> picture = load_picture((catalogue_.root() / shown).string());
    // load_picture's failure names the joined path, so only its reason is kept.
    if (!picture) return Status::failure(FileAction::Read, shown.string(), picture.status().reason());
    return picture;
}

Result<QImage> FilePictureSource::file_picture(const std::string& path) { return load_picture(path); }

}  // namespace cvx
