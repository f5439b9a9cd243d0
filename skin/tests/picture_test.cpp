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

std::string jpeg_of(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    EXPECT_TRUE(writer.write(image));
    return bytes.toStdString();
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
    QImage photo(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) photo.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 255));
    files.emplace_back("jpeg", jpeg_of(photo));
    for (const auto& [name, data] : files) {
        // Cut just after the headers, in the middle, and inside the last row's data
        // (for JPEG: inside the end marker).
        for (std::size_t keep : {std::size_t(60), data.size() / 2, data.size() - 3,
                                 name == "jpeg" ? data.size() - 1 : data.size() - 3}) {
            if (keep >= data.size()) continue;
            SCOPED_TRACE(name + " cut to " + std::to_string(keep) + " of " + std::to_string(data.size()));
            const std::string cut = data.substr(0, keep);
            const PictureResult r = decode_picture(QByteArray(cut.data(), static_cast<qsizetype>(cut.size())));
            EXPECT_FALSE(r.ok());
            EXPECT_TRUE(r.image.isNull());
            EXPECT_FALSE(r.reason.empty());
            if (keep > 60) EXPECT_EQ(r.reason, "picture data ends early (truncated file)");
        }
    }
}

// A picture whose pixels are all there but whose closing marker is missing (the GIF
// trailer, the RLE end-of-bitmap code) is whole: it loads.
TEST(LoadPicture, MissingClosingMarkerAloneIsNoTruncation) {
    const Paletted picture = test::pattern(37, 23, kColours);
    for (const auto& [name, data] : {std::pair<std::string, std::string>{"gif", test::gif87a(picture)},
                                     {"rle8", test::bmp_rle(picture, false)},
                                     {"rle4", test::bmp_rle(picture, true)}}) {
        SCOPED_TRACE(name);
        const std::string cut = data.substr(0, data.size() - (name == "gif" ? 1 : 2));
        const PictureResult r = decode_picture(QByteArray(cut.data(), static_cast<qsizetype>(cut.size())));
        ASSERT_TRUE(r.ok()) << r.reason;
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
            const PictureResult r = decode_picture(QByteArray(data.data(), static_cast<qsizetype>(data.size())));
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
