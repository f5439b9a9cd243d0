#pragma once
// A PictureSource that reads each picture once and hands out the same picture (a
// shared, never copied QImage) afterwards, failures included: for runs that compose
// many skins from a catalogue that does not change meanwhile.
//
// Catalogue pictures are kept by their catalogue path for the whole run: a
// catalogue holds a bounded set of them, and a cache hit costs no path resolution.
// Skin files are kept by path, the most recently used `kFilesKept` of them, so a
// run over many different skins does not keep them all in memory.

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "picture_source.h"

namespace cvx {

class CachedPictureSource : public PictureSource {
public:
    static constexpr std::size_t kFilesKept = 16;

    explicit CachedPictureSource(Catalogue catalogue) : files_source_(std::move(catalogue)) {}

    Result<QImage> catalogue_picture(const std::string& catalogue_path) override;
    Result<QImage> file_picture(const std::string& path) override;

    // How many times a file was read: one per distinct picture while it is kept.
    int files_read() const { return files_read_; }

private:
    // A skin file kept, by the path it was read from.
    struct KeptFile {
        std::string path;
        Result<QImage> picture;
    };

    FilePictureSource files_source_;
    std::unordered_map<std::string, Result<QImage>> catalogue_;
    std::list<KeptFile> files_;  // most recently used first
    int files_read_ = 0;
};

}  // namespace cvx
