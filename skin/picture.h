#pragma once
// Reading and writing picture files.

#include <QImage>
#include <string>

#include "status/result.h"
#include "status/status.h"

namespace cvx {

// Reads a BMP (uncompressed, RLE8 or RLE4), GIF, JPEG or PNG file at `path`, taken
// literally (catalogue paths are resolved by a Catalogue first). The format is decided
// by the content, never by the name. The picture keeps its own size and comes back
// as opaque RGB32 (opaque_rgb: palettes expanded, any alpha ignored), never null. A
// failure names `path` as read, and each has its own reason: "file not found",
// "folder not found", "is a folder",
// "permission denied", "empty file", "not a BMP, GIF, JPEG or PNG picture",
// "picture data ends early (truncated file)", "damaged picture: ...". Data that ends
// early is a failure even where Qt's readers would hand back a filled-in picture; a
// closing marker alone (the GIF trailer, the RLE end-of-bitmap code, the JPEG
// end-of-image marker, the PNG IEND chunk) may be missing when all the data before
// it is there, and a JPEG may hold stray bytes between its segments.
Result<QImage> load_picture(const std::string& path);

// The same checks and decoding on bytes already in memory; a failure names no file.
Result<QImage> decode_picture(const QByteArray& data);

// `picture` as opaque RGB32, one rule for every picture however it came (a file,
// the clipboard): palettes are expanded, and an alpha channel is ignored, each
// pixel keeping the colour stored for it. So a GIF's transparent colour and the
// transparent pixels of a PNG show the colour they hold, never a blend.
QImage opaque_rgb(const QImage& picture);

// The pixels per metre that every written picture states (96 dots per inch, what
// the editor has always written into its BMP files), so that the same pixels give
// the same bytes from every program.
inline constexpr int kPixelsPerMetre = 3780;

enum class PictureFormat {
    Bmp,  // uncompressed 24-bit BMP, what the game reads
    Png,  // 8-bit RGB PNG without alpha
};

// `image` as the bytes of a picture file in `format` (what save_picture writes),
// for writers that are no file of their own, such as standard output. The image's
// own pixels per metre, colour space and texts are not written. A failure (a null
// image, an encoder's error) names no file.
Result<QByteArray> encode_picture(const QImage& image, PictureFormat format);
inline Result<QByteArray> encode_bmp(const QImage& image) {
    return encode_picture(image, PictureFormat::Bmp);
}

// Writes `image` as a picture file in `format` at `path` exactly as given, whatever
// its extension, replacing an existing file only once the new one is complete.
// Fails naming the path and the reason.
Status save_picture(const QImage& image, const std::string& path, PictureFormat format);
// save_picture as an uncompressed 24-bit BMP.
inline Status save_bmp(const QImage& image, const std::string& path) {
    return save_picture(image, path, PictureFormat::Bmp);
}

// A width x height RGB32 image holding the rectangle (x, y, width, height) of
// `source` copied pixel for pixel to (0, 0). Pixels of the rectangle that lie
// outside `source` are black.
QImage copy_rectangle(const QImage& source, int x, int y, int width, int height);

}  // namespace cvx
