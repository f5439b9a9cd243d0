#pragma once
// Reading and writing picture files.

#include <QImage>
#include <string>

#include "catalogue/status.h"

namespace cvx {

struct PictureResult {
    QImage image;        // Format_RGB32 on success, null on failure
    std::string reason;  // why reading failed; empty on success

    bool ok() const { return !image.isNull(); }
};

// Reads a BMP (uncompressed, RLE8 or RLE4), GIF or JPEG file at `path`, taken
// literally (catalogue paths go through resolve_path first). The format is decided
// by the content, never by the name. The picture keeps its own size and comes back
// as opaque RGB32 (palettes expanded). Each failure has its own reason: "file not
// found", "folder not found", "is a folder", "permission denied", "empty file",
// "not a BMP, GIF or JPEG picture", "picture data ends early (truncated file)",
// "damaged picture: ...". Data that ends early is a failure even where Qt's readers
// would hand back a filled-in picture; a closing marker alone (the GIF trailer, the
// RLE end-of-bitmap code, the JPEG end-of-image marker) may be missing when all the
// data before it is there, and a JPEG may hold stray bytes between its segments.
// The pixels of a GIF's transparent colour keep their palette colour.
PictureResult load_picture(const std::string& path);

// The same checks and decoding on bytes already in memory.
PictureResult decode_picture(const QByteArray& data);

struct BmpBytes {
    QByteArray bytes;    // the whole BMP file on success
    std::string reason;  // why encoding failed; empty on success

    bool ok() const { return reason.empty(); }
};

// The pixels per metre that every written picture states (96 dots per inch, what
// the editor has always written into its BMP files), so that the same pixels give
// the same bytes from every program.
inline constexpr int kPixelsPerMetre = 3780;

// `image` as the bytes of an uncompressed 24-bit BMP file (what save_bmp writes),
// for writers that are no file of their own, such as standard output. The header
// states kPixelsPerMetre, whatever the image says.
BmpBytes encode_bmp(const QImage& image);

// Writes `image` as an uncompressed 24-bit BMP at `path` exactly as given, whatever
// its extension, replacing an existing file only once the new one is complete.
// Fails naming the path and the reason.
Status save_bmp(const QImage& image, const std::string& path);

// A width x height RGB32 image holding the rectangle (x, y, width, height) of
// `source` copied pixel for pixel to (0, 0). Pixels of the rectangle that lie
// outside `source` are black.
QImage copy_rectangle(const QImage& source, int x, int y, int width, int height);

}  // namespace cvx
