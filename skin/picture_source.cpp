#include "picture_source.h"

#include "catalogue/path_resolution.h"

namespace cvx {

namespace {

class FilePictureSource : public PictureSource {
public:
    SourcedPicture catalogue_picture(const std::string& catalogue_path) override {
        return file_picture(resolve_path(catalogue_path).string());
    }
    SourcedPicture file_picture(const std::string& path) override { return {path, load_picture(path)}; }
};

}  // namespace

PictureSource& file_picture_source() {
    static FilePictureSource source;
    return source;
}

}  // namespace cvx
