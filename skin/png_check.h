#pragma once
// Whether PNG data holds a whole, undamaged picture. Qt's PNG reader does fail on
// cut or damaged data, but only with a general "unable to read", and libpng's own
// complaint goes to standard error; it also fails on a PNG whose closing IEND chunk
// alone is missing, though every pixel is there, and passes libpng's warnings about
// damaged side chunks (texts, colour profiles) on to standard error. So
// load_picture asks this first, and gives Qt only the chunks it needs, read from
// start to end by this check.

#include <cstddef>
#include <string>

#include "status/status.h"

namespace cvx {

// Runs the data through libpng's decoder, row by row into one scratch row (no
// picture is made), and on to the end chunk. Succeeds when every row of the
// picture is there and undamaged (the data may end after the last of them); a
// failure names no file, only the reason: "picture data ends early (truncated
// file)" when the data ends before, and "damaged picture: " with the reason for
// data libpng refuses (a chunk whose checksum does not match, bad image data, a
// missing chunk) and for a pixel that names a colour past the palette.
Status check_png(const unsigned char* data, std::size_t size);

// The PNG signature, the IHDR, PLTE and IDAT chunks of `data` up to the first
// chunk that is incomplete, and an IEND chunk: what a reader needs for the pixels.
// The chunks that only tell about the picture (texts, colour profiles, its
// transparent colours, which are ignored) are left out.
std::string png_pixel_chunks(const unsigned char* data, std::size_t size);

}  // namespace cvx
