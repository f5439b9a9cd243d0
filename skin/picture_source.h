#pragma once
// Where composition gets its pictures from. The editor reads every picture afresh
// for each paint (FilePictureSource); a program that composes many skins in one
// run, with the catalogue taken as unchanging, may keep them (CachedPictureSource).

#include <string>

#include "catalogue/catalogue.h"
#include "picture.h"
#include "status/result.h"

namespace cvx {

// A source's pictures come as load_picture reads them. A failure names the file
// as messages name it, with load_picture's reason.
class PictureSource {
public:
    virtual ~PictureSource() = default;

    // The picture at `catalogue_path` ("Face\\normal.gif") of the source's
    // catalogue; a failure names the path resolved under the catalogue's root,
    // relative to it ("face/normal.gif").
    virtual Result<QImage> catalogue_picture(const std::string& catalogue_path) = 0;
    // The picture at `path` taken literally (a skin file); a failure names `path`.
    virtual Result<QImage> file_picture(const std::string& path) = 0;
};

// Reads every picture from its file at each call and keeps nothing.
class FilePictureSource : public PictureSource {
public:
    explicit FilePictureSource(Catalogue catalogue) : catalogue_(std::move(catalogue)) {}

    Result<QImage> catalogue_picture(const std::string& catalogue_path) override;
    Result<QImage> file_picture(const std::string& path) override;

private:
    Catalogue catalogue_;
};

}  // namespace cvx
