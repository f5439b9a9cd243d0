#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <functional>
#include <random>

#include "skin/picture.h"
#include "test_support/picture_fixtures.h"
#include "test_support/temp_dir.h"

namespace cvx {
namespace {

using test::Paletted;
using test::read_file;
using test::TempDir;
using test::write_file;

const std::vector<QRgb> kColours = {0x102030, 0xff0000, 0x00ff80, 0xfedcba, 0x000000, 0xffffff,
                                    0x7f7f7f, 0x123456, 0xabcdef, 0x0a0b0c, 0x808001, 0x01ff01,
                                    0x3c3c3c, 0xc3c3c3, 0x55aa55, 0xaa55aa};

std::string jpeg_of(const QImage& image, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return bytes.toStdString();
}

// A picture with detail everywhere, so that every part of a JPEG's scan data counts.
QImage photo(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 255));
    return image;
}

// Where each marker segment of a JPEG's headers starts (each 0xFF of a marker up
// to the first start of scan, that one included).
std::vector<std::size_t> jpeg_segment_starts(const std::string& jpeg) {
    std::vector<std::size_t> starts;
    std::size_t p = 2;  // behind the start-of-image marker
    while (p + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[p]) == 0xFF) {
        starts.push_back(p);
        if (static_cast<unsigned char>(jpeg[p + 1]) == 0xDA) break;
        p += 2 + ((static_cast<unsigned char>(jpeg[p + 2]) << 8) | static_cast<unsigned char>(jpeg[p + 3]));
    }
    return starts;
}

Result<QImage> decode(const std::string& data) {
    return decode_picture(QByteArray(data.data(), static_cast<qsizetype>(data.size())));
}

std::string bmp24_of(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, "bmp").write(image.convertToFormat(QImage::Format_RGB32)));
    return bytes.toStdString();
}

void expect_same_pixels(const QImage& a, const QImage& b) {
    ASSERT_EQ(a.size(), b.size());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ASSERT_EQ(a.pixel(x, y) | 0xff000000u, b.pixel(x, y) | 0xff000000u) << x << "," << y;
}

std::string qt_png_of(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, "png").write(image));
    return bytes.toStdString();
}

struct Encoding {
    const char* name;
    std::function<std::string(const Paletted&)> encode;
    std::size_t closing = 0;  // bytes after the last of the picture's data (PNG: the IEND chunk)
};

const Encoding kEncodings[] = {
    {"bmp24", [](const Paletted& p) { return bmp24_of(p.rgb()); }},
    {"bmp8", [](const Paletted& p) { return test::bmp8(p); }},
    {"rle8", [](const Paletted& p) { return test::bmp_rle(p, false); }},
    {"rle4", [](const Paletted& p) { return test::bmp_rle(p, true); }},
    {"gif", [](const Paletted& p) { return test::gif87a(p); }},
    {"png", [](const Paletted& p) { return test::png_of(p); }, 12},
    {"interlaced png", [](const Paletted& p) { return test::png_of(p, true); }, 12},
    {"png by Qt", [](const Paletted& p) { return qt_png_of(p.rgb()); }, 12},
};

// Every lossless format loads with its exact pixels and own size, whatever the name.
TEST(LoadPicture, ReadsEachFormatByContentWhateverTheName) {
    TempDir dir;
    const auto at = [&](const std::string& name) { return (dir / name).string(); };
    const Paletted picture = test::pattern(37, 23, kColours);
    for (const Encoding& e : kEncodings) {
        for (const char* file : {"part.gif", "skin.bmp", "skin.rle", "noextension", "x.jpg"}) {
            SCOPED_TRACE(std::string(e.name) + " as " + file);
            write_file(at(file), e.encode(picture));
            const Result<QImage> r = load_picture(at(file));
            ASSERT_TRUE(r.ok()) << r.message();
            EXPECT_EQ(r.value().format(), QImage::Format_RGB32);
            expect_same_pixels(r.value(), picture.rgb());
        }
    }
}

TEST(LoadPicture, ReadsJpegByContent) {
    TempDir dir;
    const auto at = [&](const std::string& name) { return (dir / name).string(); };
    const QImage image = test::solid(40, 30, 0x336699);
    write_file(at("jacket.gif"), jpeg_of(image));
    const Result<QImage> r = load_picture(at("jacket.gif"));
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r.value().size(), QSize(40, 30));
    const QRgb c = r.value().pixel(20, 15);
    EXPECT_NEAR(qRed(c), 0x33, 3);
    EXPECT_NEAR(qGreen(c), 0x66, 3);
    EXPECT_NEAR(qBlue(c), 0x99, 3);
}

// Qt's readers return filled-in pictures for data that stops early; each format's
// check must turn every cut into a failure.
TEST(LoadPicture, DataEndingEarlyFails) {
    const Paletted picture = test::pattern(37, 23, kColours);
    struct File {
        std::string name, data;
        std::size_t closing;
    };
    std::vector<File> files;
    for (const Encoding& e : kEncodings) files.push_back({e.name, e.encode(picture), e.closing});
    files.push_back({"jpeg", jpeg_of(photo(64, 48)), 0});
    files.push_back({"progressive jpeg", jpeg_of(photo(64, 48), true), 0});
    for (const auto& [name, data, closing] : files) {
        // Cut just after the headers, in the middle, and inside the last row's data
        // (for JPEG: the last byte of its scan data).
        for (std::size_t keep : {std::size_t(60), data.size() / 2, data.size() - closing - 3}) {
            if (keep >= data.size()) continue;
            SCOPED_TRACE(name + " cut to " + std::to_string(keep) + " of " + std::to_string(data.size()));
            const std::string cut = data.substr(0, keep);
            const Result<QImage> r =
                decode_picture(QByteArray(cut.data(), static_cast<qsizetype>(cut.size())));
            EXPECT_FALSE(r.ok());
            EXPECT_FALSE(r.status().ok());
            EXPECT_FALSE(r.status().reason().empty());
            if (keep > 60) {
                EXPECT_EQ(r.status().reason(), "picture data ends early (truncated file)");
            }
        }
    }
}

// A picture whose data is all there but whose closing marker is missing (the GIF
// trailer, the RLE end-of-bitmap code, the JPEG end-of-image marker, wholly or its
// second byte) is whole: it loads, with the pixels of the whole file. The same for
// every format: only data that the picture needs counts.
TEST(LoadPicture, MissingClosingMarkerAloneIsNoTruncation) {
    const Paletted picture = test::pattern(37, 23, kColours);
    struct Case {
        std::string name;
        std::string data;
        std::size_t marker;  // bytes of the closing marker
    };
    const Case cases[] = {
        {"gif", test::gif87a(picture), 1},
        {"png", test::png_of(picture), 12},
        {"interlaced png", test::png_of(picture, true), 12},
        {"rle8", test::bmp_rle(picture, false), 2},
        {"rle4", test::bmp_rle(picture, true), 2},
        {"jpeg", jpeg_of(photo(64, 48)), 2},
        {"progressive jpeg", jpeg_of(photo(64, 48), true), 2},
    };
    for (const Case& c : cases) {
        const Result<QImage> whole = decode(c.data);
        ASSERT_TRUE(whole.ok()) << c.name << ": " << whole.message();
        for (std::size_t cut_bytes = 1; cut_bytes <= c.marker; ++cut_bytes) {
            SCOPED_TRACE(c.name + " without its last " + std::to_string(cut_bytes) + " bytes");
            const Result<QImage> r = decode(c.data.substr(0, c.data.size() - cut_bytes));
            ASSERT_TRUE(r.ok()) << r.message();
            expect_same_pixels(r.value(), whole.value());
        }
    }
}

// Cameras and old editors leave stray bytes between a JPEG's segments, which
// libjpeg passes over: such a file loads with the pixels of the clean one.
TEST(LoadPicture, JpegWithStrayBytesBetweenSegmentsLoads) {
    for (bool progressive : {false, true}) {
        const std::string clean = jpeg_of(photo(40, 24), progressive);
        const Result<QImage> expected = decode(clean);
        ASSERT_TRUE(expected.ok()) << expected.message();
        const std::vector<std::size_t> starts = jpeg_segment_starts(clean);
        ASSERT_GE(starts.size(), 4u);
        for (std::size_t at : starts) {
            for (const std::string& stray : {std::string("\0", 1), std::string("\x12\x34\x56\x00\x7f", 5)}) {
                SCOPED_TRACE((progressive ? "progressive, " : "") + std::to_string(stray.size()) +
                             " stray bytes at " + std::to_string(at));
                std::string data = clean;
                data.insert(at, stray);
                const Result<QImage> r = decode(data);
                ASSERT_TRUE(r.ok()) << r.message();
                expect_same_pixels(r.value(), expected.value());
            }
        }
    }
}

// A progressive JPEG refines its picture scan by scan: cut off between two scans
// (and so without its end marker too) it is cut short, though every scan it holds
// is complete.
TEST(LoadPicture, ProgressiveJpegMissingWholeScansIsTruncated) {
    const std::string data = jpeg_of(photo(64, 48), true);
    std::vector<std::size_t> scans;
    for (std::size_t p = data.find("\xff\xda"); p != std::string::npos; p = data.find("\xff\xda", p + 2))
        scans.push_back(p);
    ASSERT_GE(scans.size(), 3u) << "a progressive JPEG has several scans";
    for (std::size_t i = 1; i < scans.size(); ++i) {
        SCOPED_TRACE("cut before scan " + std::to_string(i + 1) + " of " + std::to_string(scans.size()));
        const Result<QImage> r = decode(data.substr(0, scans[i]));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.status().reason(), "picture data ends early (truncated file)");
    }
}

// A comment segment between two scans may hold any bytes, an end-of-image marker's
// 0xFF 0xD9 among them: data cut off right behind those two bytes ends like a whole
// JPEG but still lacks its later scans.
TEST(LoadPicture, JpegCutInsideASegmentEndingInTheEndMarkerBytesIsTruncated) {
    std::string data = jpeg_of(photo(64, 48), true);
    const std::size_t second_scan = data.find("\xff\xda", data.find("\xff\xda") + 2);
    ASSERT_NE(second_scan, std::string::npos) << "a progressive JPEG has several scans";
    const std::string payload = std::string("ab\xff\xd9", 4) + "cd";
    std::string comment = "\xff\xfe";
    comment += static_cast<char>(0);
    comment += static_cast<char>(2 + payload.size());
    data.insert(second_scan, comment + payload);
    ASSERT_TRUE(decode(data).ok()) << "the comment alone harms nothing";

    const std::size_t cut = second_scan + comment.size() + payload.find("cd");
    const Result<QImage> r = decode(data.substr(0, cut));
    EXPECT_FALSE(r.ok()) << "loaded as " << r.value_or(QImage()).width() << " x "
                         << r.value_or(QImage()).height();
    EXPECT_EQ(r.status().reason(), "picture data ends early (truncated file)");
}

// The colour a pixel of `png` is stored with, its alpha ignored: 8-bit samples,
// or 16-bit samples that are 257 times an 8-bit value.
QRgb stored_colour(const test::Png& png, int x, int y) {
    const std::vector<unsigned> v = png.samples(x, y);
    const auto byte = [&png](unsigned sample) { return png.bit_depth == 16 ? sample / 257 : sample; };
    switch (png.colour_type) {
        case 0:
        case 4:
            return qRgb(byte(v[0]), byte(v[0]), byte(v[0]));
        case 3:
            return png.palette[v[0]] | 0xff000000u;
        default:
            return qRgb(byte(v[0]), byte(v[1]), byte(v[2]));
    }
}

// PNG pictures with an alpha channel or a palette (with transparent entries or not,
// of every bit depth, interlaced or not) load by one rule for the whole picture:
// alpha is ignored, and every pixel shows the colour stored for it, the fully
// transparent ones included.
TEST(LoadPicture, PngWithAlphaOrPaletteLoadsWithTheStoredColours) {
    const auto alpha_of = [](int x, int y) {
        return static_cast<unsigned>((x * 37 + y * 11) % 3 == 0 ? 0 : (x * y) & 255);
    };
    std::vector<QRgb> translucent;
    for (std::size_t i = 0; i < kColours.size(); ++i)
        translucent.push_back(kColours[i] | (static_cast<QRgb>(i * 17) << 24));
    struct Case {
        const char* name;
        int colour_type, bit_depth;
        bool interlaced;
        std::vector<QRgb> palette;
        std::function<std::vector<unsigned>(int, int)> samples;
    };
    const Case cases[] = {
        {"RGBA",
         6,
         8,
         false,
         {},
         [&](int x, int y) {
             return std::vector<unsigned>{static_cast<unsigned>(x * 9 & 255),
                                          static_cast<unsigned>(y * 13 & 255),
                                          static_cast<unsigned>((x ^ y) & 255), alpha_of(x, y)};
         }},
        {"interlaced RGBA",
         6,
         8,
         true,
         {},
         [&](int x, int y) {
             return std::vector<unsigned>{static_cast<unsigned>(x * 5 & 255), 200u,
                                          static_cast<unsigned>(y * 7 & 255), alpha_of(x, y)};
         }},
        {"16-bit RGBA",
         6,
         16,
         false,
         {},
         [&](int x, int y) {
             return std::vector<unsigned>{257u * (x * 9 & 255), 257u * (y * 3 & 255), 257u * 77,
                                          257u * alpha_of(x, y)};
         }},
        {"grey and alpha",
         4,
         8,
         false,
         {},
         [&](int x, int y) {
             return std::vector<unsigned>{static_cast<unsigned>((x + y) * 6 & 255), alpha_of(x, y)};
         }},
        {"16-bit grey",
         0,
         16,
         false,
         {},
         [](int x, int y) { return std::vector<unsigned>{257u * ((x * y) & 255)}; }},
        {"palette with transparent entries", 3, 8, false, translucent,
         [](int x, int y) { return std::vector<unsigned>{static_cast<unsigned>((x + 2 * y) % 16)}; }},
        {"4-bit palette, interlaced", 3, 4, true, translucent,
         [](int x, int y) { return std::vector<unsigned>{static_cast<unsigned>((x * 3 + y) % 16)}; }},
        {"1-bit palette",
         3,
         1,
         false,
         {0x00ff0000u, 0xff00ff00u},
         [](int x, int y) { return std::vector<unsigned>{static_cast<unsigned>((x + y) % 2)}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Png png;
        png.width = 37;
        png.height = 23;
        png.colour_type = c.colour_type;
        png.bit_depth = c.bit_depth;
        png.interlaced = c.interlaced;
        png.palette = c.palette;
        png.samples = c.samples;
        const Result<QImage> r = decode(test::png_file(png));
        ASSERT_TRUE(r.ok()) << r.message();
        ASSERT_EQ(r.value().format(), QImage::Format_RGB32);
        ASSERT_EQ(r.value().size(), QSize(37, 23));
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x)
                ASSERT_EQ(r.value().pixel(x, y), stored_colour(png, x, y)) << x << "," << y;
    }
}

// A PNG holds its image data in one zlib stream, split into IDAT chunks: data cut
// anywhere in it (inside a chunk, or just between two) is cut short, while the data
// that ends after the last IDAT chunk only lacks the closing IEND chunk and loads.
TEST(LoadPicture, PngCutInsideItsImageDataIsTruncated) {
    const Paletted picture = test::pattern(37, 23, kColours);
    test::Png png;
    png.width = 37;
    png.height = 23;
    png.samples = [&picture](int x, int y) {
        const QRgb c = picture.palette[picture.at(x, y)];
        return std::vector<unsigned>{static_cast<unsigned>(qRed(c)), static_cast<unsigned>(qGreen(c)),
                                     static_cast<unsigned>(qBlue(c))};
    };
    png.idat_size = 700;
    const std::string data = test::png_file(png);
    std::vector<std::size_t> idat_ends;  // where each IDAT chunk ends
    for (std::size_t p = data.find("IDAT"); p != std::string::npos; p = data.find("IDAT", p + 4))
        idat_ends.push_back(p + 8 + 700 > data.size() - 12 ? data.size() - 12 : p + 8 + 700);
    ASSERT_GE(idat_ends.size(), 3u);
    ASSERT_EQ(idat_ends.back(), data.size() - 12);

    std::vector<std::size_t> cuts = {data.find("IDAT") + 10, idat_ends[0] - 2, idat_ends[1] + 3,
                                     idat_ends.back() - 1};
    cuts.insert(cuts.end(), idat_ends.begin(), idat_ends.end() - 1);  // between two IDAT chunks
    for (std::size_t keep : cuts) {
        SCOPED_TRACE("cut to " + std::to_string(keep) + " of " + std::to_string(data.size()));
        const Result<QImage> r = decode(data.substr(0, keep));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.status().reason(), "picture data ends early (truncated file)");
    }
    const Result<QImage> whole = decode(data.substr(0, idat_ends.back()));
    ASSERT_TRUE(whole.ok()) << whole.message();
    expect_same_pixels(whole.value(), picture.rgb());
}

// Damaged PNG data fails with libpng's reason; libpng's own complaint never reaches
// standard error (corvatex-cli prints only its own messages there).
TEST(LoadPicture, DamagedPngFailsWithItsReasonAndPrintsNothing) {
    const Paletted picture = test::pattern(37, 23, kColours);
    const std::string good = test::png_of(picture);
    struct Case {
        const char* name;
        std::string data;
        const char* reason;
    };
    std::string bad_checksum = good;
    bad_checksum[bad_checksum.size() - 13] ^= 0x01;  // the last byte of the last IDAT chunk's checksum
    test::Png damaged;
    damaged.width = 37;
    damaged.height = 23;
    damaged.samples = [](int x, int y) {
        return std::vector<unsigned>{static_cast<unsigned>(x), static_cast<unsigned>(y), 9};
    };
    damaged.filter = 9;  // no such filter type
    const std::string bad_filter = test::png_file(damaged);
    damaged.filter = 0;
    damaged.height = 20;
    damaged.stated_height = 23;  // the image data of 20 rows only, then the end chunk
    const std::string short_image = test::png_file(damaged);
    Paletted short_palette = picture;
    short_palette.palette.resize(9);  // the pattern uses 16 colours
    const Case cases[] = {
        {"image data with a wrong checksum", bad_checksum, "damaged picture: IDAT: CRC error"},
        {"a row of an unknown filter type", bad_filter, "damaged picture: bad adaptive filter value"},
        {"a pixel past the palette", test::png_of(short_palette),
         "damaged picture: a pixel names a colour past the PNG palette"},
        {"less image data than rows, then the end chunk", short_image,
         "damaged picture: Not enough image data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        const Result<QImage> r = decode(c.data);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.status().reason(), c.reason);
    }
    // A damaged chunk that only says something about the picture is dropped, as
    // libpng and Qt do: the picture loads.
    test::Png noted;
    noted.width = 37;
    noted.height = 23;
    noted.colour_type = 3;
    for (QRgb c : picture.palette) noted.palette.push_back(c | 0xff000000u);
    noted.samples = [&picture](int x, int y) { return std::vector<unsigned>{picture.at(x, y)}; };
    noted.before_image = test::png_chunk("tEXt", std::string("Comment\0hello", 13));
    noted.before_image[noted.before_image.size() - 1] ^= 0x40;
    testing::internal::CaptureStderr();
    const Result<QImage> r = decode(test::png_file(noted));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(r.ok()) << r.message();
    expect_same_pixels(r.value(), picture.rgb());
}

// A GIF89a whose colour `transparent` is marked transparent (a graphic control
// extension before the image): the picture and palette of gif87a otherwise.
std::string gif89a_with_transparent(const Paletted& p, unsigned transparent) {
    std::string gif = test::gif87a(p);
    gif.replace(0, 6, "GIF89a");
    const std::size_t image = 13 + 3 * 256;  // behind the global colour table
    EXPECT_EQ(gif[image], ',');
    std::string control = "\x21\xf9\x04\x01";  // transparent colour given
    test::put16(control, 0);                   // no delay
    control += static_cast<char>(transparent);
    control += '\0';
    gif.insert(image, control);
    return gif;
}

// A GIF's transparent colour makes no hole in the picture: its pixels keep the
// colour the palette gives them, like every other pixel.
TEST(LoadPicture, GifTransparentPixelsKeepTheirPaletteColour) {
    const Paletted picture = test::pattern(37, 23, kColours);
    for (unsigned transparent : {1u, 5u, 8u}) {
        SCOPED_TRACE(transparent);
        const std::string gif = gif89a_with_transparent(picture, transparent);
        // Qt does take the colour for transparent...
        const QImage raw = QImage::fromData(QByteArray(gif.data(), static_cast<qsizetype>(gif.size())));
        ASSERT_TRUE(raw.hasAlphaChannel());
        EXPECT_EQ(qAlpha(raw.pixel(0, static_cast<int>(transparent))), 0);
        // ... and the loaded picture shows it with its palette colour.
        const Result<QImage> r = decode(gif);
        ASSERT_TRUE(r.ok()) << r.message();
        EXPECT_EQ(r.value().format(), QImage::Format_RGB32);
        expect_same_pixels(r.value(), picture.rgb());
    }
}

// Damaged data of every format either loads as an opaque RGB picture or fails with a
// reason; it never crashes (the sanitizer build runs this too).
TEST(LoadPicture, DamagedDataLoadsOrFailsWithAReason) {
    const Paletted picture = test::pattern(37, 23, kColours);
    std::vector<std::string> files;
    for (const Encoding& e : kEncodings) files.push_back(e.encode(picture));
    files.push_back(jpeg_of(picture.rgb()));
    std::mt19937 rng(2024);
    int failures = 0, loads = 0;
    for (const std::string& original : files) {
        for (int round = 0; round < 200; ++round) {
            std::string data = original;
            const int flips = 1 + static_cast<int>(rng() % 4);
            for (int i = 0; i < flips; ++i) data[rng() % data.size()] = static_cast<char>(rng());
            if (round % 3 == 0) data.resize(rng() % data.size());
            const Result<QImage> r =
                decode_picture(QByteArray(data.data(), static_cast<qsizetype>(data.size())));
            if (r.ok()) {
                ++loads;
                ASSERT_EQ(r.value().format(), QImage::Format_RGB32);
                ASSERT_TRUE(r.status().reason().empty());
            } else {
                ++failures;
                ASSERT_FALSE(r.status().ok());
                ASSERT_FALSE(r.status().reason().empty());
            }
        }
    }
    EXPECT_GT(failures, 0);
    EXPECT_GT(loads, 0);
}

TEST(LoadPicture, EachFailureHasItsOwnReason) {
    TempDir dir;
    const auto at = [&](const std::string& name) { return (dir / name).string(); };
    write_file(at("Face/empty.gif"), "");
    write_file(at("Face/text.gif"), "red\r\nblue\r\n");
    write_file(at("Face/bmpish.gif"), "BMxx");
    write_file(at("Face/pngish.gif"), "\x89PNG\r\n\x1a\nxx");
    std::filesystem::create_directories(at("Face/folder.gif"));
    struct Case {
        const char* path;
        const char* reason;
    } cases[] = {
        {"Face/missing.gif", "file not found"}, {"Nowhere/missing.gif", "folder not found"},
        {"Face/empty.gif", "empty file"},       {"Face/text.gif", "not a BMP, GIF, JPEG or PNG picture"},
        {"Face/folder.gif", "is a folder"},
    };
    for (const Case& c : cases) {
        const Result<QImage> r = load_picture(at(c.path));
        EXPECT_FALSE(r.ok()) << c.path;
        EXPECT_EQ(r.status().reason(), c.reason) << c.path;
    }
    EXPECT_FALSE(load_picture(at("Face/bmpish.gif")).ok());
    EXPECT_FALSE(load_picture(at("Face/pngish.gif")).ok());
}

TEST(SaveBmp, WritesUncompressed24BitAtThePathAsGiven) {
    TempDir dir;
    const auto at = [&](const std::string& name) { return (dir / name).string(); };
    const Paletted picture = test::pattern(28, 28, kColours);
    for (const char* path : {"part.gif", "skin", "skin.bmp", "Face/new name .gif"}) {
        SCOPED_TRACE(path);
        std::filesystem::create_directories(at("Face"));
        ASSERT_TRUE(save_bmp(picture.rgb(), at(path)).ok());
        const std::string bytes = read_file(at(path));
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);  // bits per pixel
        EXPECT_EQ(bytes.substr(30, 4), std::string(4, '\0'));  // no compression
        const Result<QImage> back = load_picture(at(path));
        ASSERT_TRUE(back.ok()) << back.message();
        EXPECT_EQ(back.value().size(), QSize(28, 28));
        expect_same_pixels(back.value(), picture.rgb());
    }
    // Only the named files exist: no extension added, no temporary files left.
    int files = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 4);
}

TEST(SaveBmp, ReplacesAnExistingFileAndReportsUnwritablePaths) {
    TempDir dir;
    const auto at = [&](const std::string& name) { return (dir / name).string(); };
    write_file(at("skin.bmp"), std::string(100000, 'x'));
    ASSERT_TRUE(save_bmp(test::solid(3, 2, 0xff00ff), at("skin.bmp")).ok());
    EXPECT_EQ(load_picture(at("skin.bmp")).value_or(QImage()).size(), QSize(3, 2));
    const Status missing = save_bmp(test::solid(3, 2, 0), at("Nowhere/skin.bmp"));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.file(), at("Nowhere/skin.bmp"));
    EXPECT_EQ(missing.reason(), "folder not found");
    EXPECT_EQ(missing.message(), "Cannot write \"" + at("Nowhere/skin.bmp") + "\": folder not found");
}

TEST(SaveBmp, PalettedImagesAreWrittenAsRgb) {
    TempDir dir;
    const auto at = [&](const std::string& name) { return (dir / name).string(); };
    const Paletted picture = test::pattern(9, 5, kColours);
    QImage indexed(picture.width, picture.height, QImage::Format_Indexed8);
    indexed.setColorTable(QList<QRgb>(picture.palette.begin(), picture.palette.end()));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) indexed.setPixel(x, y, picture.at(x, y));
    ASSERT_TRUE(save_bmp(indexed, at("p.bmp")).ok());
    EXPECT_EQ(static_cast<unsigned char>(read_file(at("p.bmp"))[28]), 24);
    expect_same_pixels(load_picture(at("p.bmp")).value_or(QImage()), picture.rgb());
}

TEST(EncodeBmp, GivesTheBytesThatSaveBmpWrites) {
    TempDir dir;
    const auto at = [&](const std::string& name) { return (dir / name).string(); };
    const Paletted picture = test::pattern(37, 11, kColours);
    const Result<QByteArray> bmp = encode_bmp(picture.rgb());
    ASSERT_TRUE(bmp.ok()) << bmp.message();
    ASSERT_TRUE(save_bmp(picture.rgb(), at("saved.bmp")).ok());
    EXPECT_EQ(bmp.value().toStdString(), read_file(at("saved.bmp")));
    const Result<QImage> back = decode_picture(bmp.value());
    ASSERT_TRUE(back.ok()) << back.message();
    expect_same_pixels(back.value(), picture.rgb());

    const Result<QByteArray> none = encode_bmp(QImage());
    EXPECT_FALSE(none.ok());
    EXPECT_FALSE(none.status().ok());
    EXPECT_EQ(none.status().reason(), "no picture to write");
}

std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

// Every BMP states 3780 pixels per metre (96 dots per inch, what the editor has
// always written), whatever the image was given and whatever screen the program
// has (Qt's default depends on it): the same pixels give the same bytes.
TEST(EncodeBmp, TheSamePixelsGiveTheSameBytes) {
    const Paletted picture = test::pattern(37, 11, kColours);
    const Result<QByteArray> plain = encode_bmp(picture.rgb());
    ASSERT_TRUE(plain.ok()) << plain.message();
    const std::string bytes = plain.value().toStdString();
    EXPECT_EQ(u32_at(bytes, 38), 3780u);  // horizontal pixels per metre
    EXPECT_EQ(u32_at(bytes, 42), 3780u);  // vertical
    for (int dots_per_metre : {0, 2835, 3937, 11811}) {
        SCOPED_TRACE(dots_per_metre);
        QImage image = picture.rgb();
        image.setDotsPerMeterX(dots_per_metre);
        image.setDotsPerMeterY(dots_per_metre);
        image.setText(QStringLiteral("Comment"), QStringLiteral("made elsewhere"));
        EXPECT_EQ(encode_bmp(image).value_or(QByteArray()).toStdString(), bytes);
    }
}

// The position of chunk `type` in PNG data, at its length field; npos when missing.
std::size_t png_chunk_at(const std::string& png, const std::string& type) {
    for (std::size_t p = 8; p + 12 <= png.size();) {
        if (png.compare(p + 4, 4, type) == 0) return p;
        p += 12 + ((std::size_t{static_cast<unsigned char>(png[p])} << 24) |
                   (static_cast<unsigned char>(png[p + 1]) << 16) |
                   (static_cast<unsigned char>(png[p + 2]) << 8) | static_cast<unsigned char>(png[p + 3]));
    }
    return std::string::npos;
}

// A PNG is written on request with the picture's pixels (no alpha channel) and
// the same 3780 pixels per metre as a BMP, whatever the image says; it reads back
// with the same pixels, and save_picture writes the bytes encode_picture gives.
TEST(EncodePicture, PngHoldsThePixelsAndTheSameHeaderValuesEverywhere) {
    TempDir dir;
    const auto at = [&](const std::string& name) { return (dir / name).string(); };
    const Paletted picture = test::pattern(37, 11, kColours);
    const Result<QByteArray> png = encode_picture(picture.rgb(), PictureFormat::Png);
    ASSERT_TRUE(png.ok()) << png.message();
    const std::string bytes = png.value().toStdString();
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(static_cast<int>(bytes[25]), 2) << "colour type RGB, no alpha";
    const std::size_t phys = png_chunk_at(bytes, "pHYs");
    ASSERT_NE(phys, std::string::npos);
    EXPECT_EQ(bytes.substr(phys + 8, 9), std::string("\0\0\x0e\xc4\0\0\x0e\xc4\x01", 9)) << "3780 per metre";
    const Result<QImage> back = decode_picture(png.value());
    ASSERT_TRUE(back.ok()) << back.message();
    expect_same_pixels(back.value(), picture.rgb());

    QImage elsewhere = picture.rgb();
    elsewhere.setDotsPerMeterX(3937);
    elsewhere.setDotsPerMeterY(3937);
    elsewhere.setText(QStringLiteral("Comment"), QStringLiteral("made elsewhere"));
    EXPECT_EQ(encode_picture(elsewhere, PictureFormat::Png).value_or(QByteArray()).toStdString(), bytes);

    ASSERT_TRUE(save_picture(picture.rgb(), at("skin.bmp"), PictureFormat::Png).ok())
        << "the name does not decide";
    EXPECT_EQ(read_file(at("skin.bmp")), bytes);
    EXPECT_EQ(encode_picture(picture.rgb(), PictureFormat::Bmp).value_or(QByteArray()),
              encode_bmp(picture.rgb()).value_or(QByteArray()));
    const Status failed = save_picture(picture.rgb(), at("Nowhere/skin.png"), PictureFormat::Png);
    EXPECT_EQ(failed.message(), "Cannot write \"" + at("Nowhere/skin.png") + "\": folder not found");
}

TEST(CopyRectangle, PlainCopyWithBlackOutsideTheSource) {
    const Paletted picture = test::pattern(20, 10, kColours);
    const QImage source = picture.rgb();
    const QImage inside = copy_rectangle(source, 3, 2, 5, 4);
    ASSERT_EQ(inside.size(), QSize(5, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(inside.pixel(x, y), source.pixel(x + 3, y + 2));
    const QImage overhang = copy_rectangle(source, 18, 8, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const QRgb expected = (x < 2 && y < 2) ? source.pixel(18 + x, 8 + y) : 0xff000000u;
            EXPECT_EQ(overhang.pixel(x, y), expected) << x << "," << y;
        }
}

}  // namespace
}  // namespace cvx
