/*
 * Turns one indexed picture into the bytes of several file formats, so that a decoder's result can
 * be compared with rgb() of the same Paletted. pattern() makes the picture; the BMP writers build
 * their body first, because bmp_headers states its size, then join headers, palette and body.
 * Numbers go through put16 and put32, lowest byte first. Nothing is checked: px must hold width *
 * height entries, and rgb() needs each one below the palette's size.
 */
#pragma once
// Small picture encoders for test fixtures: paletted BMP (8-bit, RLE8, RLE4) and a
// GIF87a writer whose LZW stream stays at 9-bit codes (a clear code every 250
// pixels), so every byte of the fixture is under the test's control.

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace cvx::test {

struct Paletted {
    int width = 0, height = 0;
    std::vector<QRgb> palette;     // up to 256 colours
    std::vector<std::uint8_t> px;  // row-major, top row first

    std::uint8_t at(int x, int y) const { return px[static_cast<std::size_t>(y * width + x)]; }
    QImage rgb() const {
        QImage img(width, height, QImage::Format_RGB32);
        // Palettes may be given as plain 0xRRGGBB; the OR makes each pixel opaque.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) img.setPixel(x, y, palette[at(x, y)] | 0xff000000u);
        return img;
    }
};

// A width x height picture of `colours` in a pattern that has runs and single pixels.
inline Paletted pattern(int width, int height, std::vector<QRgb> colours) {
    Paletted p{width, height, std::move(colours), {}};
    const int n = static_cast<int>(p.palette.size());
    // The left half has one index per row, which gives runs; the right half steps by 7, so
    // neighbours differ unless n is 1 or 7. With 12 colours and width 37, row 5 is index 5 up to x
    // = 17, then 9, 4, and so on. An empty palette would divide by zero.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.px.push_back(static_cast<std::uint8_t>(x < width / 2 ? (y % n) : ((x * 7 + y * 3) % n)));
    return p;
}

inline void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}
inline void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

// Sizes are written as given, so a test can claim any; a negative height becomes its two's
// complement, which BMP reads as top-down rows. `colours` must match the count passed to
// bmp_palette, or the pixel offset is wrong: 256 colours give 14 + 40 + 1024 = 1078.
inline std::string bmp_headers(int width, int height, int bits, int colours, std::uint32_t compression,
                               std::size_t body_size) {
    std::string s = "BM";
    const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(colours);
    put32(s, offset + static_cast<std::uint32_t>(body_size));
    put32(s, 0);
    put32(s, offset);
    put32(s, 40);
    put32(s, static_cast<std::uint32_t>(width));
    put32(s, static_cast<std::uint32_t>(height));
    put16(s, 1);
    put16(s, static_cast<unsigned>(bits));
    put32(s, compression);
    put32(s, static_cast<std::uint32_t>(body_size));
    put32(s, 2835);
    put32(s, 2835);
    put32(s, static_cast<std::uint32_t>(colours));
    put32(s, 0);
    return s;
}

inline std::string bmp_palette(const Paletted& p, int colours) {
    std::string s;
    for (int i = 0; i < colours; ++i) {
        // Entries past the picture's own palette are filled with black.
        QRgb c = i < static_cast<int>(p.palette.size()) ? p.palette[static_cast<std::size_t>(i)] : 0;
        s += static_cast<char>(qBlue(c));
        s += static_cast<char>(qGreen(c));
        s += static_cast<char>(qRed(c));
        s += '\0';
    }
    return s;
}

inline std::string bmp8(const Paletted& p) {
    std::string body;
    // BMP rows are padded to a multiple of 4 bytes: width 37 gives 40.
    const int stride = (p.width + 3) & ~3;
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < stride; ++x) body += static_cast<char>(x < p.width ? p.at(x, y) : 0);
    }
    return bmp_headers(p.width, p.height, 8, 256, 0, body.size()) + bmp_palette(p, 256) + body;
}

// RLE8 (compression 1) or RLE4 (compression 2): encoded runs for repeats, absolute
// runs for the rest, end of line after each row, end of bitmap at the end.
inline std::string bmp_rle(const Paletted& p, bool rle4) {
    std::string body;
    for (int y = p.height - 1; y >= 0; --y) {
        int x = 0;
        while (x < p.width) {
            int run = 1;
            while (x + run < p.width && run < 255 && p.at(x + run, y) == p.at(x, y)) ++run;
            // The last one or two pixels of a row also go out as encoded runs, since an absolute
            // run needs at least three.
            if (run >= 3 || p.width - x < 3) {
                body += static_cast<char>(run);
                const std::uint8_t v = p.at(x, y);
                // RLE4 alternates between the two halves of the byte, so the index is doubled: 5
                // becomes 0x55. Indexes must be below 16.
                body += static_cast<char>(rle4 ? (v << 4) | v : v);
                x += run;
                continue;
            }
            int count = 0;
            // Literal pixels are gathered until three equal ones begin, which the next pass
            // encodes as a run.
            while (x + count < p.width && count < 255) {
                if (x + count + 2 < p.width && p.at(x + count, y) == p.at(x + count + 1, y) &&
                    p.at(x + count, y) == p.at(x + count + 2, y))
                    break;
                ++count;
            }
            // After a zero byte, 1 means end of bitmap and 2 a delta, so so short a stretch is
            // written one pixel at a time.
            if (count < 3) {
                body += '\x01';
                const std::uint8_t v = p.at(x, y);
                body += static_cast<char>(rle4 ? (v << 4) | v : v);
                ++x;
                continue;
            }
            body += '\0';
            body += static_cast<char>(count);
            std::string pixels;
            if (rle4) {
                for (int i = 0; i < count; i += 2) {
                    const int hi = p.at(x + i, y);
                    const int lo = i + 1 < count ? p.at(x + i + 1, y) : 0;
                    pixels += static_cast<char>((hi << 4) | lo);
                }
            } else {
                for (int i = 0; i < count; ++i) pixels += static_cast<char>(p.at(x + i, y));
            }
            // Absolute runs fill whole 16-bit words; five RLE4 pixels take 3 bytes and one of
            // padding, while the count stays 5.
            if (pixels.size() % 2) pixels += '\0';
            body += pixels;
            x += count;
        }
        body += std::string("\0\0", 2);
    }
    body += std::string("\0\1", 2);
    const int colours = rle4 ? 16 : 256;
    return bmp_headers(p.width, p.height, rle4 ? 4 : 8, colours, rle4 ? 2 : 1, body.size()) +
           bmp_palette(p, colours) + body;
}

inline std::string gif87a(const Paletted& p) {
    std::string s = "GIF87a";
    put16(s, static_cast<unsigned>(p.width));
    put16(s, static_cast<unsigned>(p.height));
    // The low 7 states 2^(7+1) = 256 table entries, so the loop below must write exactly that
    // many.
    s += static_cast<char>(0x80 | (7 << 4) | 7);
    s += '\0';
    s += '\0';
    for (int i = 0; i < 256; ++i) {
        QRgb c = i < static_cast<int>(p.palette.size()) ? p.palette[static_cast<std::size_t>(i)] : 0;
        s += static_cast<char>(qRed(c));
        s += static_cast<char>(qGreen(c));
        s += static_cast<char>(qBlue(c));
    }
    s += ',';
    put16(s, 0);
    put16(s, 0);
    put16(s, static_cast<unsigned>(p.width));
    put16(s, static_cast<unsigned>(p.height));
    s += '\0';
    s += '\x08';  // LZW minimum code size
    std::string stream;
    std::uint32_t bits = 0;
    int nbits = 0;
    // Codes are packed lowest bit first, with under 8 bits left over between calls. Code 256 emits
    // 0x00 and leaves a 1; index 5 then emits 0x0b.
    auto put_code = [&](unsigned code) {
        bits |= code << nbits;
        nbits += 9;
        while (nbits >= 8) {
            stream += static_cast<char>(bits & 0xff);
            bits >>= 8;
            nbits -= 8;
        }
    };
    for (std::size_t i = 0; i < p.px.size(); ++i) {
        // A decoder adds an entry per pixel after the first, from 258 on: 250 pixels reach 506,
        // short of the 512 that would widen the codes.
        if (i % 250 == 0) put_code(256);  // clear: codes stay 9 bits wide
        put_code(p.px[i]);
    }
    put_code(257);
    if (nbits) stream += static_cast<char>(bits & 0xff);
    // A sub-block's length is one byte, hence at most 255 bytes each; the zero length after the
    // loop ends the list.
    for (std::size_t i = 0; i < stream.size(); i += 255) {
        const std::string chunk = stream.substr(i, 255);
        s += static_cast<char>(chunk.size());
        s += chunk;
    }
    s += '\0';
    s += ';';
    return s;
}

// An RGB32 image filled with one colour.
inline QImage solid(int width, int height, QRgb colour) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(colour | 0xff000000u);
    return img;
}

}  // namespace cvx::test
