#include "picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <cstdint>

#include "bytes/little_endian.h"
#include "catalogue/file_access.h"
#include "jpeg_check.h"
#include "png_check.h"
#include "skin_canvas.h"

namespace cvx {

namespace {

constexpr const char* kTruncated = "picture data ends early (truncated file)";
constexpr const char* kNotPicture = "not a BMP, GIF, JPEG or PNG picture";

Status truncated() { return Status::failure(kTruncated); }

// Qt's BMP reader fills rows it could not read with whatever memory held, and
// reports success. So the data must be long enough for every row the header
// announces: the row bytes for uncompressed pictures, the whole run-length stream
// (up to its end-of-bitmap code or its last row) for RLE8 and RLE4.
// Succeeds when the data is complete.
Status check_bmp(const unsigned char* d, std::size_t n) {
    if (n < 18) return truncated();
    const std::uint32_t offset = read_le32(d + 10);
    const std::uint32_t header = read_le32(d + 14);
    if (n < 14ull + header || header < 12)
        return header < 12 ? Status::failure("damaged picture: bad BMP header") : truncated();
    std::int64_t width, height;
    std::uint32_t bits, compression = 0;
    if (header == 12) {
        width = read_le16(d + 18);
        height = static_cast<std::int16_t>(read_le16(d + 20));
        bits = read_le16(d + 24);
    } else {
        if (header < 16) return Status::failure("damaged picture: bad BMP header");
        width = static_cast<std::int32_t>(read_le32(d + 18));
        height = static_cast<std::int32_t>(read_le32(d + 22));
        bits = read_le16(d + 28);
        if (header >= 20) compression = read_le32(d + 30);
    }
    if (width <= 0 || height == 0) return Status::failure("damaged picture: bad BMP size");
    const std::int64_t rows = height < 0 ? -height : height;
    if (offset > n) return truncated();

    if (compression == 1 || compression == 2) {  // RLE8, RLE4
        // Every code must also stay inside the picture: Qt's reader clips a run
        // that passes the end of a row or a delta that leaves the picture without
        // failing, and shows a different picture than the data describes.
        constexpr const char* kOutside = "damaged picture: run-length data outside the picture";
        const bool rle4 = compression == 2;
        std::size_t p = offset;
        std::int64_t row = 0, x = 0;
        for (;;) {
            if (row >= rows) {
                // Every row is there: only an end of line or the end of bitmap may follow.
                if (p + 2 > n || (d[p] == 0 && (d[p + 1] == 0 || d[p + 1] == 1))) return Status::success();
                return Status::failure(kOutside);
            }
            if (p + 2 > n) return truncated();
            const unsigned first = d[p], second = d[p + 1];
            p += 2;
            if (first != 0) {  // encoded run: count, value
                x += first;
                if (x > width) return Status::failure(kOutside);
                continue;
            }
            if (second == 0) {  // end of line
                ++row;
                x = 0;
            } else if (second == 1) {  // end of bitmap
                return Status::success();
            } else if (second == 2) {  // delta: dx, dy
                if (p + 2 > n) return truncated();
                x += d[p];
                row += d[p + 1];
                p += 2;
                if (x > width || row >= rows) return Status::failure(kOutside);
            } else {  // absolute run of `second` pixels, padded to a 16-bit boundary
                x += second;
                if (x > width) return Status::failure(kOutside);
                std::size_t bytes = rle4 ? (second + 1) / 2 : second;
                bytes = (bytes + 1) & ~std::size_t(1);
                if (p + bytes > n) return truncated();
                p += bytes;
            }
        }
    }
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
    if (static_cast<std::uint64_t>(offset) + stride * static_cast<std::uint64_t>(rows) > n)
        return truncated();
    return Status::success();
}

// Qt's GIF reader gives a pixel whose index lies past the colour table a colour of
// its own instead of failing. Every index that the LZW stream puts out is a literal
// code read at some point (table entries only repeat earlier output), so walking the
// codes and checking the literals finds such pixels without building the picture.
// `image` starts at the LZW minimum code size and holds the image's sub-blocks.
// A picture without any colour table is not checked (readers use a default one).
Status check_gif_indexes(const unsigned char* image, std::size_t n, unsigned colours) {
    if (colours == 0 || n == 0) return Status::success();
    const unsigned min_size = image[0];
    if (min_size < 2 || min_size > 8) return Status::failure("damaged picture: bad GIF code size");
    const unsigned clear = 1u << min_size, end = clear + 1;
    unsigned size = min_size + 1, next = clear + 2;
    bool have_previous = false;
    std::uint32_t bits = 0;
    unsigned bit_count = 0;
    std::size_t p = 1, block_left = 0;
    for (;;) {
        while (bit_count < size) {
            if (block_left == 0) {
                if (p >= n || image[p] == 0) return Status::success();  // data ends without an end code
                block_left = image[p++];
            }
            if (p >= n) return Status::success();
            bits |= static_cast<std::uint32_t>(image[p++]) << bit_count;
            bit_count += 8;
            --block_left;
        }
        const unsigned code = bits & ((1u << size) - 1);
        bits >>= size;
        bit_count -= size;
        if (code == clear) {
            size = min_size + 1;
            next = clear + 2;
            have_previous = false;
            continue;
        }
        if (code == end) return Status::success();
        if (code < clear && code >= colours)
            return Status::failure("damaged picture: a pixel names a colour past the GIF colour table");
        if (!have_previous) {
            have_previous = true;
            continue;
        }
        if (code > next) return Status::failure("damaged picture: bad GIF code");
        if (next < 4096) {
            ++next;
            if (next == (1u << size) && size < 12) ++size;
        }
    }
}

// Qt's GIF reader hands back a filled-in picture when the data stops in the middle.
// Walk the block structure up to the end of the first image's data.
Status check_gif(const unsigned char* d, std::size_t n) {
    if (n < 13) return truncated();
    std::size_t p = 13;
    if (d[10] & 0x80) p += 3u * (2u << (d[10] & 7));
    auto skip_sub_blocks = [&]() -> bool {
        for (;;) {
            if (p >= n) return false;
            const unsigned len = d[p++];
            if (len == 0) return true;
            p += len;
        }
    };
    for (;;) {
        if (p >= n) return truncated();
        const unsigned char block = d[p++];
        if (block == 0x21) {  // extension: label, sub-blocks
            if (p >= n) return truncated();
            ++p;
            if (!skip_sub_blocks()) return truncated();
        } else if (block == 0x2C) {  // image descriptor
            if (p + 9 > n) return truncated();
            if (read_le16(d + p + 4) == 0 || read_le16(d + p + 6) == 0)
                return Status::failure("damaged picture: the GIF image has no width or no height");
            const unsigned char packed = d[p + 8];
            p += 9;
            if (packed & 0x80) p += 3u * (2u << (packed & 7));
            if (p >= n) return truncated();
            const unsigned colours = (packed & 0x80)  ? (2u << (packed & 7))
                                     : (d[10] & 0x80) ? (2u << (d[10] & 7))
                                                      : 0u;
            const std::size_t data_start = p;
            ++p;  // LZW minimum code size
            if (!skip_sub_blocks()) return truncated();
            return check_gif_indexes(d + data_start, p - data_start, colours);
        } else if (block == 0x3B) {
            return Status::failure("damaged picture: the GIF file holds no image");
        } else {
            return Status::failure("damaged picture: unknown GIF block");
        }
    }
}

// Reads the picture that `reader` was set up on; the data has passed its format's check.
Result<QImage> read_checked(QImageReader& reader) {
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return Status::failure("damaged picture: " + reader.errorString().toStdString());
    // Qt's BMP reader keeps the palette's own length and paints an index past it
    // with a colour the file never gave.
    if (image.format() == QImage::Format_Indexed8) {
        const int colours = image.colorCount();
        for (int y = 0; y < image.height(); ++y) {
            const uchar* row = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x) {
                if (row[x] >= colours)
                    return Status::failure("damaged picture: a pixel names a colour past the palette");
            }
        }
    }
    QImage rgb = opaque_rgb(image);
    if (rgb.isNull()) return Status::failure("not enough memory for the picture");
    return rgb;
}

Result<QImage> read_png(const QByteArray& data) {
    const auto* d = reinterpret_cast<const unsigned char*>(data.constData());
    const std::size_t n = static_cast<std::size_t>(data.size());
    if (Status checked = check_png(d, n); !checked) return checked;
    // Qt reads only the chunks that hold the pixels, which pass the check in their
    // turn: a last image chunk cut short after the last row fails here.
    QByteArray pixels = QByteArray::fromStdString(png_pixel_chunks(d, n));
    if (!check_png(reinterpret_cast<const unsigned char*>(pixels.constData()),
                   static_cast<std::size_t>(pixels.size())))
        return truncated();
    QBuffer buffer(&pixels);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return read_checked(reader);
}

}  // namespace

Result<QImage> decode_picture(const QByteArray& data) {
    if (data.isEmpty()) return Status::failure("empty file");
    QByteArray bytes = data;  // shared, not copied
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);  // no file name: the format comes from the content
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    const auto* d = reinterpret_cast<const unsigned char*>(data.constData());
    const std::size_t n = static_cast<std::size_t>(data.size());
    Status checked;
    if (format == "bmp") {
        checked = check_bmp(d, n);
    } else if (format == "gif") {
        checked = check_gif(d, n);
    } else if (format == "jpeg" || format == "jpg") {
        checked = check_jpeg(d, n);
    } else if (format == "png") {
        return read_png(data);
    } else {
        return Status::failure(kNotPicture);
    }
    if (!checked) return checked;
    return read_checked(reader);
}

QImage opaque_rgb(const QImage& picture) {
    if (picture.isNull() || picture.format() == QImage::Format_RGB32) return picture;
    if (!picture.hasAlphaChannel()) return picture.convertToFormat(QImage::Format_RGB32);
    // Through ARGB32, whose colours are not premultiplied by their alpha: every
    // pixel keeps the colour stored for it, whatever its alpha.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) row[x] |= 0xff000000u;
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

Result<QImage> load_picture(const std::string& path) {
    const Result<std::string> data = read_whole_file(path);
    if (!data) return data.status();
    Result<QImage> picture = decode_picture(
        QByteArray::fromRawData(data.value().data(), static_cast<qsizetype>(data.value().size())));
    if (!picture) return Status::failure(FileAction::Read, path, picture.status().reason());
    return picture;
}

Result<QByteArray> encode_picture(const QImage& image, PictureFormat format) {
    if (image.isNull()) return Status::failure("no picture to write");
    const QImage rgb = opaque_rgb(image);
    // A view of the pixels alone: the writers would take the image's pixels per
    // metre (which Qt sets from the screen, or 100 dots per inch without one), its
    // colour space and its texts into the file.
    QImage pixels(rgb.constBits(), rgb.width(), rgb.height(), rgb.bytesPerLine(), QImage::Format_RGB32);
    pixels.setDotsPerMeterX(kPixelsPerMetre);
    pixels.setDotsPerMeterY(kPixelsPerMetre);
    const char* name = format == PictureFormat::Png ? "png" : "bmp";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, name);
    if (!writer.write(pixels))
        return Status::failure(std::string("cannot encode ") +
                               (format == PictureFormat::Png ? "PNG" : "BMP") + ": " +
                               writer.errorString().toStdString());
    buffer.close();
    return bytes;
}

Status save_picture(const QImage& image, const std::string& path, PictureFormat format) {
    const Result<QByteArray> encoded = encode_picture(image, format);
    if (!encoded) return Status::failure(FileAction::Write, path, encoded.status().reason());
    const QByteArray& bytes = encoded.value();
    return write_whole_file(path,
                            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QImage copy_rectangle(const QImage& source, int x, int y, int width, int height) {
    QImage out(width, height, QImage::Format_RGB32);
    out.fill(0xff000000u);
    paint_image(out, source, -x, -y, RasterOp::SrcCopy);
    return out;
}

}  // namespace cvx
