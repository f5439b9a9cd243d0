#pragma once
// Where composition gets its pictures from. The editor reads every picture afresh
// for each paint (FilePictureSource); a program that composes many skins in one
// run, with the catalogue taken as unchanging, may keep them (CachedPictureSource).

#include <string>

#include "catalogue/catalogue.h"
#include "picture.h"

namespace cvx {

// A picture and the file it was read from, as a message names it.
struct SourcedPicture {
    std::string file;
    PictureResult picture;

    bool ok() const { return picture.ok(); }
};

class PictureSource {
public:
    virtual ~PictureSource() = default;

    // The picture at `catalogue_path` ("Face\\normal.gif") of the source's
    // catalogue; `file` is the path resolved under the catalogue's root, relative
    // to it, as messages name it.
    virtual SourcedPicture catalogue_picture(const std::string& catalogue_path) = 0;
    // The picture at `path` taken literally (a skin file); `file` is `path`.
    virtual SourcedPicture file_picture(const std::string& path) = 0;
};

// Reads every picture from its file at each call and keeps nothing.
class FilePictureSource : public PictureSource {
public:
    explicit FilePictureSource(Catalogue catalogue) : catalogue_(std::move(catalogue)) {}

    SourcedPicture catalogue_picture(const std::string& catalogue_path) override;
    SourcedPicture file_picture(const std::string& path) override;

private:
    Catalogue catalogue_;
};

}  // namespace cvx
