/*
 * Answers from the kept results and asks files_source_ only on a miss, counting each such read.
 */
#include "cached_picture_source.h"

namespace cvx {

Result<QImage> CachedPictureSource::catalogue_picture(const std::string& catalogue_path) {
    auto found = catalogue_.find(catalogue_path);
    if (found == catalogue_.end()) {
        ++files_read_;
        found = catalogue_.emplace(catalogue_path, files_source_.catalogue_picture(catalogue_path)).first;
    }
    return found->second;
}

Result<QImage> CachedPictureSource::file_picture(const std::string& path) {
    for (auto it = files_.begin(); it != files_.end(); ++it) {
        if (it->path == path) {
            // Moves the entry to the front without copying it, which keeps the list in order of
            // use.
            files_.splice(files_.begin(), files_, it);
            return files_.front().picture;
        }
    }
    ++files_read_;
    files_.push_front(KeptFile{path, files_source_.file_picture(path)});
    // The 17th distinct path pushes out the one unused longest.
    if (files_.size() > kFilesKept) files_.pop_back();
    return files_.front().picture;
}

}  // namespace cvx
