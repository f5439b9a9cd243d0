#pragma once
// Where composition gets its pictures from. The editor reads every picture afresh
// for each paint (file_picture_source); a program that composes many skins in one
// run, with the catalogue taken as unchanging, may keep them (CachedPictureSource).

#include <string>

#include "skin/picture.h"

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

    // The catalogue picture at `catalogue_path` ("Face\\normal.gif"), found as
    // path_resolution.h says; `file` is the resolved path.
    virtual SourcedPicture catalogue_picture(const std::string& catalogue_path) = 0;
    // The picture at `path` taken literally (a skin file); `file` is `path`.
    virtual SourcedPicture file_picture(const std::string& path) = 0;
};

// Reads every picture from its file at each call and keeps nothing.
PictureSource& file_picture_source();

}  // namespace cvx
