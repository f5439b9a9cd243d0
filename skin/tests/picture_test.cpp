#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <functional>
#include <random>

#include "catalogue/tests/temp_folder.h"
#include "picture_fixtures.h"
#include "skin/picture.h"

namespace cvx {
namespace {

using test::Paletted;
using test::read_file;
using test::TempFolder;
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

PictureResult decode(const std::string& data) {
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

struct Encoding {
    const char* name;
    std::function<std::string(const Paletted&)> encode;
};

const Encoding kEncodings[] = {
    {"bmp24", [](const Paletted& p) { return bmp24_of(p.rgb()); }},
    {"bmp8", [](const Paletted& p) { return test::bmp8(p); }},
    {"rle8", [](const Paletted& p) { return test::bmp_rle(p, false); }},
    {"rle4", [](const Paletted& p) { return test::bmp_rle(p, true); }},
    {"gif", [](const Paletted& p) { return test::gif87a(p); }},
};

// Every lossless format loads with its exact pixels and own size, whatever the name.
TEST(LoadPicture, ReadsEachFormatByContentWhateverTheName) {
    TempFolder dir;
    const Paletted picture = test::pattern(37, 23, kColours);
    for (const Encoding& e : kEncodings) {
        for (const char* file : {"part.gif", "skin.bmp", "skin.rle", "noextension", "x.jpg"}) {
            SCOPED_TRACE(std::string(e.name) + " as " + file);
            write_file(file, e.encode(picture));
            const PictureResult r = load_picture(file);
            ASSERT_TRUE(r.ok()) << r.reason;
            EXPECT_EQ(r.image.format(), QImage::Format_RGB32);
            expect_same_pixels(r.image, picture.rgb());
        }
    }
}

TEST(LoadPicture, ReadsJpegByContent) {
    TempFolder dir;
    const QImage image = test::solid(40, 30, 0x336699);
    write_file("jacket.gif", jpeg_of(image));
    const PictureResult r = load_picture("jacket.gif");
    ASSERT_TRUE(r.ok()) << r.reason;
    EXPECT_EQ(r.image.size(), QSize(40, 30));
    const QRgb c = r.image.pixel(20, 15);
    EXPECT_NEAR(qRed(c), 0x33, 3);
    EXPECT_NEAR(qGreen(c), 0x66, 3);
    EXPECT_NEAR(qBlue(c), 0x99, 3);
}

// Qt's readers return filled-in pictures for data that stops early; each format's
// check must turn every cut into a failure.
TEST(LoadPicture, DataEndingEarlyFails) {
    const Paletted picture = test::pattern(37, 23, kColours);
    std::vector<std::pair<std::string, std::string>> files;
    for (const Encoding& e : kEncodings) files.emplace_back(e.name, e.encode(picture));
    files.emplace_back("jpeg", jpeg_of(photo(64, 48)));
    files.emplace_back("progressive jpeg", jpeg_of(photo(64, 48), true));
    for (const auto& [name, data] : files) {
        // Cut just after the headers, in the middle, and inside the last row's data
        // (for JPEG: the last byte of its scan data).
        for (std::size_t keep : {std::size_t(60), data.size() / 2, data.size() - 3}) {
            if (keep >= data.size()) continue;
            SCOPED_TRACE(name + " cut to " + std::to_string(keep) + " of " + std::to_string(data.size()));
            const std::string cut = data.substr(0, keep);
            const PictureResult r =
                decode_picture(QByteArray(cut.data(), static_cast<qsizetype>(cut.size())));
            EXPECT_FALSE(r.ok());
            EXPECT_TRUE(r.image.isNull());
            EXPECT_FALSE(r.reason.empty());
            if (keep > 60) {
                EXPECT_EQ(r.reason, "picture data ends early (truncated file)");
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
        {"rle8", test::bmp_rle(picture, false), 2},
        {"rle4", test::bmp_rle(picture, true), 2},
        {"jpeg", jpeg_of(photo(64, 48)), 2},
        {"progressive jpeg", jpeg_of(photo(64, 48), true), 2},
    };
    for (const Case& c : cases) {
        const PictureResult whole = decode(c.data);
        ASSERT_TRUE(whole.ok()) << c.name << ": " << whole.reason;
        for (std::size_t cut_bytes = 1; cut_bytes <= c.marker; ++cut_bytes) {
            SCOPED_TRACE(c.name + " without its last " + std::to_string(cut_bytes) + " bytes");
            const PictureResult r = decode(c.data.substr(0, c.data.size() - cut_bytes));
            ASSERT_TRUE(r.ok()) << r.reason;
            expect_same_pixels(r.image, whole.image);
        }
    }
}

// Cameras and old editors leave stray bytes between a JPEG's segments, which
// libjpeg passes over: such a file loads with the pixels of the clean one.
TEST(LoadPicture, JpegWithStrayBytesBetweenSegmentsLoads) {
    for (bool progressive : {false, true}) {
        const std::string clean = jpeg_of(photo(40, 24), progressive);
        const PictureResult expected = decode(clean);
        ASSERT_TRUE(expected.ok()) << expected.reason;
        const std::vector<std::size_t> starts = jpeg_segment_starts(clean);
        ASSERT_GE(starts.size(), 4u);
        for (std::size_t at : starts) {
            for (const std::string& stray : {std::string("\0", 1), std::string("\x12\x34\x56\x00\x7f", 5)}) {
                SCOPED_TRACE((progressive ? "progressive, " : "") + std::to_string(stray.size()) +
                             " stray bytes at " + std::to_string(at));
                std::string data = clean;
                data.insert(at, stray);
                const PictureResult r = decode(data);
                ASSERT_TRUE(r.ok()) << r.reason;
                expect_same_pixels(r.image, expected.image);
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
        const PictureResult r = decode(data.substr(0, scans[i]));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.reason, "picture data ends early (truncated file)");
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
    const PictureResult r = decode(data.substr(0, cut));
    EXPECT_FALSE(r.ok()) << "loaded as " << r.image.width() << " x " << r.image.height();
    EXPECT_EQ(r.reason, "picture data ends early (truncated file)");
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
        const PictureResult r = decode(gif);
        ASSERT_TRUE(r.ok()) << r.reason;
        EXPECT_EQ(r.image.format(), QImage::Format_RGB32);
        expect_same_pixels(r.image, picture.rgb());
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
            const PictureResult r =
                decode_picture(QByteArray(data.data(), static_cast<qsizetype>(data.size())));
            if (r.ok()) {
                ++loads;
                ASSERT_EQ(r.image.format(), QImage::Format_RGB32);
                ASSERT_TRUE(r.reason.empty());
            } else {
                ++failures;
                ASSERT_TRUE(r.image.isNull());
                ASSERT_FALSE(r.reason.empty());
            }
        }
    }
    EXPECT_GT(failures, 0);
    EXPECT_GT(loads, 0);
}

TEST(LoadPicture, EachFailureHasItsOwnReason) {
    TempFolder dir;
    write_file("Face/empty.gif", "");
    write_file("Face/text.gif", "red\r\nblue\r\n");
    write_file("Face/bmpish.gif", "BMxx");
    {
        QImage png = test::solid(4, 4, 0x123456);
        png.save("Face/png.gif", "PNG");
    }
    std::filesystem::create_directories("Face/folder.gif");
    struct Case {
        const char* path;
        const char* reason;
    } cases[] = {
        {"Face/missing.gif", "file not found"},
        {"Nowhere/missing.gif", "folder not found"},
        {"Face/empty.gif", "empty file"},
        {"Face/text.gif", "not a BMP, GIF or JPEG picture"},
        {"Face/png.gif", "not a BMP, GIF or JPEG picture"},
        {"Face/folder.gif", "is a folder"},
    };
    for (const Case& c : cases) {
        const PictureResult r = load_picture(c.path);
        EXPECT_FALSE(r.ok()) << c.path;
        EXPECT_EQ(r.reason, c.reason) << c.path;
    }
    EXPECT_FALSE(load_picture("Face/bmpish.gif").ok());
}

TEST(SaveBmp, WritesUncompressed24BitAtThePathAsGiven) {
    TempFolder dir;
    const Paletted picture = test::pattern(28, 28, kColours);
    for (const char* path : {"part.gif", "skin", "skin.bmp", "Face/new name .gif"}) {
        SCOPED_TRACE(path);
        std::filesystem::create_directories("Face");
        ASSERT_TRUE(save_bmp(picture.rgb(), path).ok());
        const std::string bytes = read_file(path);
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);  // bits per pixel
        EXPECT_EQ(bytes.substr(30, 4), std::string(4, '\0'));  // no compression
        const PictureResult back = load_picture(path);
        ASSERT_TRUE(back.ok()) << back.reason;
        EXPECT_EQ(back.image.size(), QSize(28, 28));
        expect_same_pixels(back.image, picture.rgb());
    }
    // Only the named files exist: no extension added, no temporary files left.
    int files = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(".")) files += e.is_regular_file();
    EXPECT_EQ(files, 4);
}

TEST(SaveBmp, ReplacesAnExistingFileAndReportsUnwritablePaths) {
    TempFolder dir;
    write_file("skin.bmp", std::string(100000, 'x'));
    ASSERT_TRUE(save_bmp(test::solid(3, 2, 0xff00ff), "skin.bmp").ok());
    EXPECT_EQ(load_picture("skin.bmp").image.size(), QSize(3, 2));
    const Status missing = save_bmp(test::solid(3, 2, 0), "Nowhere/skin.bmp");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.file(), "Nowhere/skin.bmp");
    EXPECT_EQ(missing.reason(), "folder not found");
    EXPECT_EQ(missing.message(), "Cannot write \"Nowhere/skin.bmp\": folder not found");
}

TEST(SaveBmp, PalettedImagesAreWrittenAsRgb) {
    TempFolder dir;
    const Paletted picture = test::pattern(9, 5, kColours);
    QImage indexed(picture.width, picture.height, QImage::Format_Indexed8);
    indexed.setColorTable(QList<QRgb>(picture.palette.begin(), picture.palette.end()));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) indexed.setPixel(x, y, picture.at(x, y));
    ASSERT_TRUE(save_bmp(indexed, "p.bmp").ok());
    EXPECT_EQ(static_cast<unsigned char>(read_file("p.bmp")[28]), 24);
    expect_same_pixels(load_picture("p.bmp").image, picture.rgb());
}

TEST(EncodeBmp, GivesTheBytesThatSaveBmpWrites) {
    TempFolder dir;
    const Paletted picture = test::pattern(37, 11, kColours);
    const BmpBytes bmp = encode_bmp(picture.rgb());
    ASSERT_TRUE(bmp.ok()) << bmp.reason;
    ASSERT_TRUE(save_bmp(picture.rgb(), "saved.bmp").ok());
    EXPECT_EQ(bmp.bytes.toStdString(), read_file("saved.bmp"));
    const PictureResult back = decode_picture(bmp.bytes);
    ASSERT_TRUE(back.ok()) << back.reason;
    expect_same_pixels(back.image, picture.rgb());

    const BmpBytes none = encode_bmp(QImage());
    EXPECT_FALSE(none.ok());
    EXPECT_TRUE(none.bytes.isEmpty());
    EXPECT_EQ(none.reason, "no picture to write");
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
    const auto plain = encode_bmp(picture.rgb());
    ASSERT_TRUE(plain.ok()) << plain.reason;
    const std::string bytes = plain.bytes.toStdString();
    EXPECT_EQ(u32_at(bytes, 38), 3780u);  // horizontal pixels per metre
    EXPECT_EQ(u32_at(bytes, 42), 3780u);  // vertical
    for (int dots_per_metre : {0, 2835, 3937, 11811}) {
        SCOPED_TRACE(dots_per_metre);
        QImage image = picture.rgb();
        image.setDotsPerMeterX(dots_per_metre);
        image.setDotsPerMeterY(dots_per_metre);
        image.setText(QStringLiteral("Comment"), QStringLiteral("made elsewhere"));
        EXPECT_EQ(encode_bmp(image).bytes.toStdString(), bytes);
    }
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
