#pragma once
// "Load skin" and "Save skin": a whole skin picture into the canvas and the lists,
// and the canvas into a file.

#include <QImage>
#include <string>

#include "editing/part_lists.h"
#include "skin/picture_source.h"
#include "skin/skin_canvas.h"
#include "status/status.h"

namespace cvx {

// Reads the picture at `path` (taken literally) and sets it as the whole canvas;
// then the six base lists show "<loaded skin>" and the accessory lists are disabled.
// A picture that cannot be read changes nothing.
Status load_skin(PartLists& lists, SkinCanvas& canvas, const std::string& path, PictureSource& pictures);
// What load_skin does once it has the picture: sets it as the whole canvas, the six
// base lists show "<loaded skin>" and the accessory lists are disabled.
void load_skin_picture(PartLists& lists, SkinCanvas& canvas, const QImage& picture);

// Writes the canvas as an uncompressed 24-bit BMP at `path` exactly as given.
Status save_skin(const SkinCanvas& canvas, const std::string& path);

}  // namespace cvx
