#include "picture_source.h"

namespace cvx {

SourcedPicture FilePictureSource::catalogue_picture(const std::string& catalogue_path) {
    const std::filesystem::path shown = catalogue_.resolve(catalogue_path);
    return {shown.string(), load_picture((catalogue_.root() / shown).string())};
}

SourcedPicture FilePictureSource::file_picture(const std::string& path) { return {path, load_picture(path)}; }

}  // namespace cvx
