// A corpus of pictures made here: valid pictures of every kind the editor reads,
// each of which must load with exactly the expected pixels, and a set that must
// fail (cut at every length, damaged run-length codes, palette indexes past the
// palette, sizes in the millions, zero sizes, a GIF without an image), each with a
// reason. None may crash or take memory without bound (the sanitizer build runs
// this as well).

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QBuffer>
#include <QImageWriter>

#include <functional>
#include <string>
#include <vector>

#include "skin/picture.h"
#include "test_support/picture_fixtures.h"

namespace cvx {
namespace {

using test::Paletted;
using test::put16;
using test::put32;

const std::vector<QRgb> kColours = {0x102030, 0xff0000, 0x00ff80, 0xfedcba, 0x000000, 0xffffff,
                                    0x7f7f7f, 0x123456, 0xabcdef, 0x0a0b0c, 0x808001, 0x01ff01};

Result<QImage> decode(const std::string& bytes) {
    return decode_picture(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string qt_encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (std::string(format) == "jpeg") writer.setQuality(100);
    EXPECT_TRUE(writer.write(image));
    return bytes.toStdString();
}

// 24-bit BMP written here: rows top-down (negative height) or bottom-up, with a
// 40-byte info header or the 12-byte core header of OS/2 bitmaps.
std::string bmp24(const QImage& image, bool top_down, bool core_header) {
    const int w = image.width(), h = image.height();
    const int stride = (w * 3 + 3) & ~3;
    std::string body;
    for (int i = 0; i < h; ++i) {
        const int y = top_down ? i : h - 1 - i;
        std::string row;
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            row += static_cast<char>(qBlue(c));
            row += static_cast<char>(qGreen(c));
            row += static_cast<char>(qRed(c));
        }
        row.resize(static_cast<std::size_t>(stride), '\0');
        body += row;
    }
    const std::uint32_t header = core_header ? 12 : 40;
    std::string s = "BM";
    put32(s, 14 + header + static_cast<std::uint32_t>(body.size()));
    put32(s, 0);
    put32(s, 14 + header);
    put32(s, header);
    if (core_header) {
        put16(s, static_cast<unsigned>(w));
        put16(s, static_cast<unsigned>(h));
        put16(s, 1);
        put16(s, 24);
    } else {
        put32(s, static_cast<std::uint32_t>(w));
        put32(s, static_cast<std::uint32_t>(top_down ? -h : h));
        put16(s, 1);
        put16(s, 24);
        put32(s, 0);
        put32(s, static_cast<std::uint32_t>(body.size()));
        put32(s, 2835);
        put32(s, 2835);
        put32(s, 0);
        put32(s, 0);
    }
    return s + body;
}

std::string as_gif89a(std::string gif) {
    gif[4] = '9';
    return gif;
}

struct Valid {
    const char* name;
    std::string bytes;
    QImage expected;
    int tolerance;            // per channel; lossy JPEG only
    int block = 0;            // > 0: compare only the inside of each block x block square (JPEG)
    std::size_t closing = 2;  // closing bytes whose cut alone still loads (PNG: the IEND chunk)
};

std::vector<Valid> valid_pictures() {
    const Paletted p = test::pattern(37, 23, kColours);
    const Paletted wide = test::pattern(300, 3, kColours);  // runs longer than 255 pixels
    // 16 x 16 blocks of one colour each: whole JPEG blocks, colour subsampling included.
    QImage blocks(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            blocks.setPixel(x, y,
                            kColours[static_cast<std::size_t>((x / 16 + y / 16 * 4) % 6)] | 0xff000000u);
    return {
        {"bmp24 by Qt", qt_encoded(p.rgb(), "bmp"), p.rgb(), 0},
        {"bmp24 top-down", bmp24(p.rgb(), true, false), p.rgb(), 0},
        {"bmp24 core header", bmp24(p.rgb(), false, true), p.rgb(), 0},
        {"bmp8", test::bmp8(p), p.rgb(), 0},
        {"rle8", test::bmp_rle(p, false), p.rgb(), 0},
        {"rle4", test::bmp_rle(p, true), p.rgb(), 0},
        {"rle8 long runs", test::bmp_rle(wide, false), wide.rgb(), 0},
        {"gif87a", test::gif87a(p), p.rgb(), 0},
        {"gif89a", as_gif89a(test::gif87a(p)), p.rgb(), 0},
        {"jpeg", qt_encoded(blocks, "jpeg"), blocks, 12, 16},
        {"png", test::png_of(p), p.rgb(), 0, 0, 12},
        {"interlaced png", test::png_of(p, true), p.rgb(), 0, 0, 12},
        {"png by Qt", qt_encoded(p.rgb(), "png"), p.rgb(), 0, 0, 12},
    };
}

void expect_pixels(const QImage& actual, const QImage& expected, int tolerance, int block = 0) {
    ASSERT_EQ(actual.size(), expected.size());
    ASSERT_EQ(actual.format(), QImage::Format_RGB32);
    auto inside = [block](int v) { return block == 0 || (v % block >= 4 && v % block < block - 4); };
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            if (!inside(x) || !inside(y)) continue;
            const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
            ASSERT_LE(std::abs(qRed(a) - qRed(e)), tolerance) << x << "," << y;
            ASSERT_LE(std::abs(qGreen(a) - qGreen(e)), tolerance) << x << "," << y;
            ASSERT_LE(std::abs(qBlue(a) - qBlue(e)), tolerance) << x << "," << y;
        }
}

TEST(PictureCorpus, EveryValidPictureLoadsWithItsPixels) {
    for (const Valid& v : valid_pictures()) {
        SCOPED_TRACE(v.name);
        const Result<QImage> r = decode(v.bytes);
        ASSERT_TRUE(r.ok()) << r.message();
        EXPECT_TRUE(r.status().reason().empty());
        expect_pixels(r.value(), v.expected, v.tolerance, v.block);
    }
}

// Cut at every length: a cut that removes picture data fails with a reason; only
// a cut of the closing marker alone (the GIF trailer, the end-of-bitmap code, the
// PNG end chunk, the last bytes after the pixels) may still load, and then with
// every pixel right.
TEST(PictureCorpus, EveryCutFailsOrLoadsTheWholePicture) {
    for (const Valid& v : valid_pictures()) {
        SCOPED_TRACE(v.name);
        int loads = 0;
        for (std::size_t keep = 0; keep < v.bytes.size(); ++keep) {
            const Result<QImage> r = decode(v.bytes.substr(0, keep));
            if (r.ok()) {
                ++loads;
                ASSERT_GE(keep + v.closing, v.bytes.size()) << "a cut to " << keep << " bytes loaded";
                expect_pixels(r.value(), v.expected, v.tolerance, v.block);
            } else {
                ASSERT_FALSE(r.status().ok());
                ASSERT_FALSE(r.status().reason().empty()) << keep;
            }
        }
        EXPECT_LE(loads, static_cast<int>(v.closing));
    }
}

struct Bad {
    const char* name;
    std::string bytes;
};

std::string rle8_with_body(int width, int height, const std::string& body) {
    const Paletted p = test::pattern(1, 1, kColours);
    return test::bmp_headers(width, height, 8, 256, 1, body.size()) + test::bmp_palette(p, 256) + body;
}

void set32(std::string& s, std::size_t at, std::uint32_t v) {
    std::string le;
    put32(le, v);
    s.replace(at, 4, le);
}

// A 2 x 1 GIF whose two pixels use index 3 of a 2-colour table.
std::string gif_index_past_the_palette() {
    std::string gif = "GIF87a";
    put16(gif, 2);
    put16(gif, 1);
    gif += static_cast<char>(0x80);  // global table of 2 colours
    gif += std::string("\0\0", 2);
    gif += std::string("\xff\0\0\0\xff\0", 6);
    gif += ',';
    put16(gif, 0);
    put16(gif, 0);
    put16(gif, 2);
    put16(gif, 1);
    gif += '\0';
    gif += '\x02';  // minimum code size 2: clear 4, end 5, codes of 3 bits
    // clear(4) 3 3 end(5), 3 bits each, least significant first.
    const unsigned codes = 4u | 3u << 3 | 3u << 6 | 5u << 9;
    gif += '\x02';
    gif += static_cast<char>(codes & 0xff);
    gif += static_cast<char>((codes >> 8) & 0xff);
    gif += '\0';
    gif += ';';
    return gif;
}

// Pixels that name an entry past the colour table: BMP palettes of 12 colours with
// a pixel of index 200, a GIF table of 2 colours with pixels of index 3, and a PNG
// palette of 5 colours for a picture of 12.
std::vector<Bad> palette_index_cases() {
    const Paletted p = test::pattern(8, 4, kColours);
    const std::string eol("\0\0", 2), eob("\0\1", 2);
    std::vector<Bad> cases;
    {
        std::string bmp = test::bmp8(p);
        // Keep 12 palette entries and point a pixel at entry 200.
        const std::size_t body = bmp.size() - static_cast<std::size_t>(8 * 4);
        set32(bmp, 46, 12);  // colours used
        bmp = bmp.substr(0, 54 + 12 * 4) + bmp.substr(body);
        set32(bmp, 10, 54 + 12 * 4);  // pixel data offset
        bmp[54 + 12 * 4 + 3] = static_cast<char>(200);
        cases.push_back({"bmp8 index past the palette", bmp});
    }
    {
        std::string rle = rle8_with_body(8, 1, std::string("\x08\xc8", 2) + eol + eob);
        set32(rle, 46, 12);
        rle = rle.substr(0, 54 + 12 * 4) + rle.substr(54 + 256 * 4);
        set32(rle, 10, 54 + 12 * 4);
        cases.push_back({"rle8 index past the palette", rle});
    }

    cases.push_back({"gif index past the palette", gif_index_past_the_palette()});
    {
        Paletted short_palette = p;
        short_palette.palette.resize(5);  // the pattern uses 12 colours
        cases.push_back({"png index past the palette", test::png_of(short_palette)});
    }
    return cases;
}

std::vector<Bad> bad_pictures() {
    const Paletted p = test::pattern(8, 4, kColours);  // 12 colours
    std::vector<Bad> bad;

    // Run-length codes that do not fit the picture.
    const std::string eol("\0\0", 2), eob("\0\1", 2);
    bad.push_back({"rle8 run past the row",
                   rle8_with_body(8, 2, std::string("\x20\x01", 2) + eol + "\x08\x01" + eol + eob)});
    bad.push_back(
        {"rle8 absolute run past the row",
         rle8_with_body(8, 2,
                        std::string("\0\x0c", 2) + std::string(12, '\1') + eol + "\x08\x01" + eol + eob)});
    bad.push_back({"rle8 delta below the picture",
                   rle8_with_body(8, 2, std::string("\0\2\0\x09", 4) + "\x08\x01" + eob)});
    bad.push_back({"rle8 delta past the row",
                   rle8_with_body(8, 2, std::string("\0\2\x10\0", 4) + "\x08\x01" + eol + eob)});
    bad.push_back(
        {"rle8 too many rows",
         rle8_with_body(8, 2, std::string("\x08\x01", 2) + eol + "\x08\x01" + eol + "\x08\x01" + eol + eob)});

    // Sizes in the millions, with next to no data.
    bad.push_back({"bmp 3000000 x 2000000", test::bmp_headers(3000000, 2000000, 24, 0, 0, 0) + "tiny"});
    bad.push_back({"rle8 40000 x 40000", rle8_with_body(40000, 40000, eob)});
    bad.push_back({"rle8 2147483647 x -2147483647", rle8_with_body(2147483647, -2147483647, eob)});
    {
        std::string gif = test::gif87a(p);
        gif[6] = gif[7] = gif[8] = gif[9] = '\xff';  // screen 65535 x 65535
        const std::size_t image = gif.find(',', 13 + 768);
        gif[image + 5] = gif[image + 6] = gif[image + 7] = gif[image + 8] = '\xff';  // image too
        bad.push_back({"gif 65535 x 65535", gif});
    }

    // Zero sizes.
    bad.push_back({"bmp zero width", test::bmp_headers(0, 4, 24, 0, 0, 0) + std::string(16, '\0')});
    bad.push_back({"bmp zero height", test::bmp_headers(4, 0, 24, 0, 0, 0) + std::string(16, '\0')});
    {
        std::string gif = test::gif87a(p);
        const std::size_t image = gif.find(',', 13 + 768);
        gif[image + 5] = gif[image + 6] = '\0';  // image width 0
        bad.push_back({"gif zero width image", gif});
        std::string screen = test::gif87a(p);
        screen[6] = screen[7] = screen[8] = screen[9] = '\0';
        screen[screen.find(',', 13 + 768) + 5] = '\0';
        screen[screen.find(',', 13 + 768) + 6] = '\0';
        bad.push_back({"gif zero screen and image", screen});
    }

    // No image at all.
    {
        std::string gif = "GIF89a";
        put16(gif, 5);
        put16(gif, 5);
        gif += std::string("\0\0\0", 3);
        gif += std::string(
            "\x21\xfe\x03"
            "abc"
            "\0",
            7);  // a comment, then the trailer
        gif += ';';
        bad.push_back({"gif without an image", gif});
        bad.push_back({"gif header only", gif.substr(0, 13)});
    }
    {
        test::Png png;
        png.width = 1000000;
        png.height = 1000000;
        png.samples = [](int, int) { return std::vector<unsigned>{0, 0, 0}; };
        png.height = 0;  // no rows written: the header alone claims them
        png.stated_height = 1000000;
        bad.push_back({"png 1000000 x 1000000", test::png_file(png)});
    }
    bad.push_back({"bmp header only", test::bmp_headers(8, 4, 24, 0, 0, 0)});
    bad.push_back({"jpeg markers only", std::string("\xff\xd8\xff\xd9", 4)});
    bad.push_back({"not a picture", "GIF88a this is text"});
    return bad;
}

long peak_rss_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(PictureCorpus, EveryBadPictureFailsWithAReasonInBoundedMemory) {
    const long before = peak_rss_kib();
    for (const Bad& b : bad_pictures()) {
        SCOPED_TRACE(b.name);
        const Result<QImage> r = decode(b.bytes);
        EXPECT_FALSE(r.ok()) << "loaded as " << r.value_or(QImage()).width() << " x "
                             << r.value_or(QImage()).height();
        EXPECT_FALSE(r.status().ok());
        EXPECT_FALSE(r.status().reason().empty());
    }
    // Nothing near the size the headers claim was ever taken.
    EXPECT_LT(peak_rss_kib() - before, 256 * 1024);
}

// Qt's readers take an index past the colour table as a colour of their own;
// the loader refuses such pixels with a reason instead.
TEST(PictureCorpus, PaletteIndexPastThePaletteFailsWithAReason) {
    for (const Bad& c : palette_index_cases()) {
        SCOPED_TRACE(c.name);
        const Result<QImage> r = decode(c.bytes);
        EXPECT_FALSE(r.ok()) << "loaded as " << r.value_or(QImage()).width() << " x "
                             << r.value_or(QImage()).height();
        EXPECT_NE(r.status().reason().find("past the"), std::string::npos) << r.message();
    }
}

}  // namespace
}  // namespace cvx
