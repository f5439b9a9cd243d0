#pragma once
// Small picture encoders for test fixtures: paletted BMP (8-bit, RLE8, RLE4), a
// GIF87a writer whose LZW stream stays at 9-bit codes (a clear code every 250
// pixels) and a PNG writer whose deflate stream holds the rows uncompressed, so
// every byte of the fixture is under the test's control.

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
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
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) img.setPixel(x, y, palette[at(x, y)] | 0xff000000u);
        return img;
    }
};

// A width x height picture of `colours` in a pattern that has runs and single pixels.
inline Paletted pattern(int width, int height, std::vector<QRgb> colours) {
    Paletted p{width, height, std::move(colours), {}};
    const int n = static_cast<int>(p.palette.size());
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
            if (run >= 3 || p.width - x < 3) {
                body += static_cast<char>(run);
                const std::uint8_t v = p.at(x, y);
                body += static_cast<char>(rle4 ? (v << 4) | v : v);
                x += run;
                continue;
            }
            int count = 0;
            while (x + count < p.width && count < 255) {
                if (x + count + 2 < p.width && p.at(x + count, y) == p.at(x + count + 1, y) &&
                    p.at(x + count, y) == p.at(x + count + 2, y))
                    break;
                ++count;
            }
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
        if (i % 250 == 0) put_code(256);  // clear: codes stay 9 bits wide
        put_code(p.px[i]);
    }
    put_code(257);
    if (nbits) stream += static_cast<char>(bits & 0xff);
    for (std::size_t i = 0; i < stream.size(); i += 255) {
        const std::string chunk = stream.substr(i, 255);
        s += static_cast<char>(chunk.size());
        s += chunk;
    }
    s += '\0';
    s += ';';
    return s;
}

inline void put32be(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
}

inline std::uint32_t crc32_of(const std::string& bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (char ch : bytes) c = table[(c ^ static_cast<unsigned char>(ch)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// One PNG chunk: length, type, data, checksum.
inline std::string png_chunk(const std::string& type, const std::string& data) {
    std::string s;
    put32be(s, static_cast<std::uint32_t>(data.size()));
    s += type + data;
    put32be(s, crc32_of(type + data));
    return s;
}

// A zlib stream holding `data` in stored (uncompressed) deflate blocks.
inline std::string zlib_stored(const std::string& data) {
    std::string s = "\x78\x01";
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min<std::size_t>(65535, data.size() - pos);
        s += static_cast<char>(pos + n == data.size() ? 1 : 0);
        put16(s, static_cast<unsigned>(n));
        put16(s, static_cast<unsigned>(~n & 0xffff));
        s += data.substr(pos, n);
        pos += n;
    } while (pos < data.size());
    std::uint32_t a = 1, b = 0;
    for (char ch : data) {
        a = (a + static_cast<unsigned char>(ch)) % 65521;
        b = (b + a) % 65521;
    }
    put32be(s, (b << 16) | a);
    return s;
}

struct Png {
    int width = 0, height = 0;
    int colour_type = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int bit_depth = 8;    // 8 or 16; 1, 2, 4 or 8 with a palette
    bool interlaced = false;
    std::vector<QRgb> palette;  // PLTE, with a tRNS chunk when an entry is not opaque
    // The samples of pixel (x, y) in file order (grey; R G B; index; grey alpha; R G B A).
    std::function<std::vector<unsigned>(int x, int y)> samples;
    std::string before_image;      // chunks written after PLTE, before the IDAT chunks
    std::size_t idat_size = 1000;  // the image data is split into IDAT chunks of this size
    // For damaged pictures: the filter type byte of every row (0, none, is the only
    // one used), and the height the header states (0: `height`).
    char filter = 0;
    int stated_height = 0;
};

// The filtered (filter type 0) rows of the picture, or of one of its Adam7 passes.
inline std::string png_rows(const Png& p, int x0, int y0, int dx, int dy) {
    const int channels = p.colour_type == 2 ? 3 : p.colour_type == 4 ? 2 : p.colour_type == 6 ? 4 : 1;
    std::string rows;
    for (int y = y0; y < p.height; y += dy) {
        if (x0 >= p.width) break;
        rows += p.filter;
        unsigned bits = 0, count = 0;
        for (int x = x0; x < p.width; x += dx) {
            const std::vector<unsigned> v = p.samples(x, y);
            for (int c = 0; c < channels; ++c) {
                if (p.bit_depth == 16) {
                    rows += static_cast<char>(v[c] >> 8);
                    rows += static_cast<char>(v[c] & 0xff);
                } else if (p.bit_depth == 8) {
                    rows += static_cast<char>(v[c]);
                } else {
                    bits = (bits << p.bit_depth) | v[c];
                    count += static_cast<unsigned>(p.bit_depth);
                    if (count == 8) {
                        rows += static_cast<char>(bits);
                        bits = count = 0;
                    }
                }
            }
        }
        if (count > 0) rows += static_cast<char>(bits << (8 - count));
    }
    return rows;
}

inline std::string png_file(const Png& p) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put32be(header, static_cast<std::uint32_t>(p.width));
    put32be(header, static_cast<std::uint32_t>(p.stated_height ? p.stated_height : p.height));
    header += static_cast<char>(p.bit_depth);
    header += static_cast<char>(p.colour_type);
    header += std::string("\0\0", 2);
    header += static_cast<char>(p.interlaced ? 1 : 0);
    s += png_chunk("IHDR", header);
    if (!p.palette.empty()) {
        std::string plte, trns;
        bool transparent = false;
        for (QRgb c : p.palette) {
            plte += static_cast<char>(qRed(c));
            plte += static_cast<char>(qGreen(c));
            plte += static_cast<char>(qBlue(c));
            trns += static_cast<char>(qAlpha(c));
            transparent = transparent || qAlpha(c) != 255;
        }
        s += png_chunk("PLTE", plte);
        if (transparent) s += png_chunk("tRNS", trns);
    }
    s += p.before_image;
    std::string rows;
    if (!p.interlaced) {
        rows = png_rows(p, 0, 0, 1, 1);
    } else {
        const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& pass : passes) rows += png_rows(p, pass[0], pass[1], pass[2], pass[3]);
    }
    const std::string image = zlib_stored(rows);
    for (std::size_t pos = 0; pos < image.size(); pos += p.idat_size)
        s += png_chunk("IDAT", image.substr(pos, p.idat_size));
    return s + png_chunk("IEND", "");
}

// The paletted picture as an 8-bit PNG with its palette.
inline std::string png_of(const Paletted& p, bool interlaced = false) {
    Png png;
    png.width = p.width;
    png.height = p.height;
    png.colour_type = 3;
    png.interlaced = interlaced;
    for (QRgb c : p.palette) png.palette.push_back(c | 0xff000000u);
    png.samples = [&p](int x, int y) { return std::vector<unsigned>{p.at(x, y)}; };
    return png_file(png);
}

// An RGB32 image filled with one colour.
inline QImage solid(int width, int height, QRgb colour) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(colour | 0xff000000u);
    return img;
}

}  // namespace cvx::test
