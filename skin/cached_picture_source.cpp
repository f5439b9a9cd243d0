#include "cached_picture_source.h"

namespace cvx {

SourcedPicture CachedPictureSource::catalogue_picture(const std::string& catalogue_path) {
    auto found = catalogue_.find(catalogue_path);
    if (found == catalogue_.end()) {
        ++files_read_;
        found = catalogue_.emplace(catalogue_path, files_source_.catalogue_picture(catalogue_path)).first;
    }
    return found->second;
}

SourcedPicture CachedPictureSource::file_picture(const std::string& path) {
    for (auto it = files_.begin(); it != files_.end(); ++it) {
        if (it->file == path) {
            files_.splice(files_.begin(), files_, it);
            return files_.front();
        }
    }
    ++files_read_;
    files_.push_front(files_source_.file_picture(path));
    if (files_.size() > kFilesKept) files_.pop_back();
    return files_.front();
}

}  // namespace cvx
