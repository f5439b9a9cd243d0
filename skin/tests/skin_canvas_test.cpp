/*
 * Checks the pixel results of painting one picture onto another, and the look of the built-in
 * skin. The paint tests fill a canvas, paint a small picture at an offset, and compare pixels with
 * a value worked out in the test by plain bit arithmetic on the colours. Later tests cover
 * replacing the whole canvas, the change callback, and the bytes and colours of the default skin.
 * Each test builds its own canvas, so no painted state passes between them and their order is
 * free.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "catalogue/part_category.h"
#include "skin/skin_canvas.h"
#include "test_support/picture_fixtures.h"

namespace cvx {
namespace {

using test::solid;

// One row of the truth table below. The colours are plain 24-bit values; the opaque alpha byte is
// added when comparing, so a row never states it.
struct OpCase {
    RasterOp op;
    QRgb canvas, picture, expected;
};

// Bit-exact results of the three operations on the 24 colour bits; alpha stays opaque.
TEST(PaintPicture, RasterOperationsAreBitExact) {
    // These values equal the Windows GDI raster operation codes of the same names, so renumbering
    // the enum fails here even if painting still works.
    EXPECT_EQ(static_cast<std::uint32_t>(SRCCOPY), 0xCC0020u);
    EXPECT_EQ(static_cast<std::uint32_t>(MERGEPAINT), 0xBB0226u);
    EXPECT_EQ(static_cast<std::uint32_t>(SRCAND), 0x8800C6u);
    // MERGEPAINT is (NOT picture) OR canvas, so its operands can't be swapped: canvas 0x000000
    // with picture 0x123456 gives 0xedcba9, while the reverse would give 0xffffff. SRCAND is
    // symmetric: 0xf0 and 0x3c share only the bits 0x30.
    const OpCase cases[] = {
        {SRCCOPY, 0x123456, 0xa5c3e1, 0xa5c3e1},
        {SRCCOPY, 0xffffff, 0x000000, 0x000000},
        {MERGEPAINT, 0x123456, 0xffffff, 0x123456},  // white alpha: canvas shows through
        {MERGEPAINT, 0x123456, 0x000000, 0xffffff},  // black alpha: all ones
        {MERGEPAINT, 0x0f0f0f, 0xf0f0f0, 0x0f0f0f},
        {MERGEPAINT, 0x00ff00, 0x808080, 0x7fff7f},  // grey mixes bit by bit
        {MERGEPAINT, 0x000000, 0x123456, 0xedcba9},
        {SRCAND, 0x123456, 0xffffff, 0x123456},
        {SRCAND, 0xffffff, 0xa5c3e1, 0xa5c3e1},
        {SRCAND, 0xf0f0f0, 0x3c3c3c, 0x303030},
        {SRCAND, 0x123456, 0x000000, 0x000000},
    };
    for (const OpCase& c : cases) {
        // A fresh canvas for each row keeps one result from becoming the next row's input.
        SkinCanvas canvas(solid(256, 256, c.canvas));
        canvas.paint(solid(1, 1, c.picture), 10, 20, c.op);
        EXPECT_EQ(canvas.pixel(10, 20), 0xff000000u | c.expected)
            << std::hex << static_cast<std::uint32_t>(c.op) << " " << c.canvas << " " << c.picture;
        // The picture is one pixel wide, so its right-hand neighbour must still hold the fill
        // colour.
        EXPECT_EQ(canvas.pixel(11, 20), 0xff000000u | c.canvas);
    }
}

// Every pixel of every row width, also widths that are no multiple of the four
// pixels a step the paint loops take, gets its operation, and no pixel beside it.
TEST(PaintPicture, EveryWidthPaintsEachPixelOnce) {
    // Scatters the position over the 24 colour bits, so a pixel taken from the wrong column or row
    // shows up as a wrong colour. The salt, 7 for the picture and 99 for the canvas, makes the two
    // differ at equal coordinates.
    auto colour = [](int x, int y, unsigned salt) {
        return 0xff000000u |
               ((static_cast<unsigned>(x) * 2654435761u + static_cast<unsigned>(y) * 40503u + salt) &
                0xffffffu);
    };
    for (RasterOp op : {SRCCOPY, MERGEPAINT, SRCAND}) {
        // Widths 1 to 11 give zero, one and two full steps of four, with every possible remainder
        // from 0 to 3.
        for (int width = 1; width <= 11; ++width) {
            QImage picture(width, 3, QImage::Format_RGB32), start(256, 256, QImage::Format_RGB32);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x) picture.setPixel(x, y, colour(x, y, 7));
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) start.setPixel(x, y, colour(x, y, 99));
            SkinCanvas canvas(start);
            canvas.paint(picture, 3, 5, op);
            // The picture covers rows 5 to 7 and at most columns 3 to 13, so this window also
            // holds untouched pixels on all four sides, where an overrun would show.
            for (int y = 4; y < 9; ++y)
                for (int x = 0; x < 20; ++x) {
                    const QRgb c = start.pixel(x, y);
                    QRgb expected = c;
                    if (x >= 3 && x < 3 + width && y >= 5 && y < 8) {
                        const QRgb p = picture.pixel(x - 3, y - 5);
                        // Both operands are opaque here. NOT p clears the alpha byte, but OR with
                        // c sets it again, so the expected value stays opaque for all three
                        // operations.
                        expected = op == SRCCOPY ? p : op == MERGEPAINT ? (~p | c) : (p & c);
                    }
                    ASSERT_EQ(canvas.pixel(x, y), expected | 0xff000000u)
                        << "op " << std::hex << static_cast<std::uint32_t>(op) << std::dec << " width "
                        << width << " at " << x << "," << y;
                }
        }
    }
}

// An image painted onto itself paints what it held before the paint.
TEST(PaintPicture, AnImageOntoItself) {
    QImage image(40, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) image.setPixel(x, y, qRgb(x * 6, y * 6, 77));
    // A deep copy is needed, as the paint below overwrites its own source.
    const QImage before = image.copy();
    paint_image(image, image, 5, 3, SRCCOPY);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Copying forward in place without a snapshot would fail here: pixel (10,6) takes its
            // colour from (5,3), which by then would already hold the colour of (0,0). Pixels left
            // of column 5 or above row 3 are not covered and keep their value.
            const QRgb expected = x >= 5 && y >= 3 ? before.pixel(x - 5, y - 3) : before.pixel(x, y);
            ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
        }
}

// A picture whose own alpha byte is not opaque must not leak into the canvas.
TEST(PaintPicture, ResultStaysOpaqueForTranslucentPictures) {
    // ARGB32 stores colour unmultiplied, so the pixel with alpha 0 still has its 0x123456. With a
    // plain AND over all 32 bits, that zero alpha would carry into the canvas.
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0x12, 0x34, 0x56, 0));
    picture.setPixel(1, 0, qRgba(0xff, 0xff, 0xff, 0x40));
    for (RasterOp op : {SRCCOPY, MERGEPAINT, SRCAND}) {
        SkinCanvas canvas(solid(256, 256, 0x808080));
        canvas.paint(picture, 0, 0, op);
        EXPECT_EQ(qAlpha(canvas.pixel(0, 0)), 255);
        EXPECT_EQ(qAlpha(canvas.pixel(1, 0)), 255);
        EXPECT_EQ(canvas.image().format(), QImage::Format_RGB32);
    }
}

// A translucent picture in any format (as the clipboard hands them over) paints by
// the rule every loaded picture follows: its alpha is ignored and each pixel gives
// the colour stored for it, the fully transparent ones included.
TEST(PaintPicture, TranslucentPicturesOfEveryFormatPaintTheirStoredColours) {
    // The alphas run from 0 through partial to opaque. The formats used below keep colour separate
    // from alpha; a premultiplied one would reduce the first entry to black and its stored colour
    // could not be recovered.
    const QRgb stored[] = {qRgba(0x12, 0x34, 0x56, 0), qRgba(0xff, 0x80, 0x01, 0x40),
                           qRgba(0x9a, 0xbc, 0xde, 0xff), qRgba(0x00, 0xff, 0x7f, 0x80)};
    QImage argb(4, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 4; ++x) argb.setPixel(x, 0, stored[x]);
    QImage indexed(4, 1, QImage::Format_Indexed8);
    indexed.setColorTable(QList<QRgb>(std::begin(stored), std::end(stored)));
    // For an indexed image setPixel takes a colour table index, not a colour, so pixel x shows
    // entry x, including its alpha.
    for (int x = 0; x < 4; ++x) indexed.setPixel(x, 0, static_cast<uint>(x));
    const struct {
        const char* name;
        QImage picture;
    } cases[] = {
        {"ARGB32", argb},
        {"RGBA8888", argb.convertToFormat(QImage::Format_RGBA8888)},
        {"RGBA64", argb.convertToFormat(QImage::Format_RGBA64)},
        {"indexed with translucent entries", indexed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SkinCanvas canvas(solid(256, 256, 0x808080));
        canvas.set_whole(c.picture);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.pixel(x, 0), stored[x] | 0xff000000u) << x;
    }
}

// The same pattern is painted once through its colour table and once as RGB; the canvases must
// match in full, which also covers the pixels around the picture.
TEST(PaintPicture, PalettedPicturesPaintTheirColours) {
    const test::Paletted p = test::pattern(6, 4, {0x102030, 0xfedcba, 0x00ff00});
    QImage indexed(p.width, p.height, QImage::Format_Indexed8);
    indexed.setColorTable(QList<QRgb>(p.palette.begin(), p.palette.end()));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) indexed.setPixel(x, y, p.at(x, y));
    SkinCanvas a(solid(256, 256, 0)), b(solid(256, 256, 0));
    a.paint(indexed, 5, 5, SRCCOPY);
    b.paint(p.rgb(), 5, 5, SRCCOPY);
    EXPECT_EQ(a.image(), b.image());
}

// Pixels that fall outside the canvas are dropped at every edge; nothing else moves.
TEST(PaintPicture, ClipsAtTheCanvasEdges) {
    const test::Paletted p = test::pattern(40, 30, {0x111111, 0x222222, 0x333333, 0x444444, 0x555555});
    const QImage picture = p.rgb();
    // The 40 by 30 picture overhangs two corners, then leaves just one column, one pixel and one
    // row visible. The last two positions miss the canvas entirely, and -40 is the first x at
    // which nothing is left on the left side.
    const QPoint positions[] = {{-15, -10}, {230, 240}, {-39, 0}, {255, 255}, {0, -29}, {300, 0}, {-40, 5}};
    for (QPoint pos : positions) {
        SkinCanvas canvas(solid(256, 256, 0xabcdef));
        canvas.paint(picture, pos.x(), pos.y(), SRCCOPY);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // Maps a canvas pixel back into the picture: at position -15, canvas column 0
                // shows picture column 15. The limits 40 and 30 must match the pattern size above.
                const int px = x - pos.x(), py = y - pos.y();
                const bool covered = px >= 0 && py >= 0 && px < 40 && py < 30;
                const QRgb expected = covered ? picture.pixel(px, py) : 0xffabcdefu;
                ASSERT_EQ(canvas.pixel(x, y), expected)
                    << pos.x() << "," << pos.y() << " at " << x << "," << y;
            }
    }
}

// Alpha with MERGEPAINT then the accessory with SRCAND: accessory AND (NOT alpha OR
// canvas). Laying it on twice gives the same pixels as once; all white changes nothing.
TEST(PaintPicture, AccessoryOverlayAndIdempotence) {
    const test::Paletted base = test::pattern(128, 128, {0x203040, 0x8899aa, 0x5a5a5a, 0xc0ffee});
    // White in both pictures is the neutral start: its inverse adds no bits in MERGEPAINT, and
    // SRCAND with it removes none.
    QImage alpha = solid(128, 128, 0xffffff), accessory = solid(128, 128, 0xffffff);
    for (int x = 10; x < 60; ++x) {
        alpha.setPixel(x, 50, 0xff000000u);  // opaque line
        accessory.setPixel(x, 50, 0xff336699u);
        alpha.setPixel(x, 70, 0xff808080u);  // grey alpha mixes bit by bit
        accessory.setPixel(x, 70, 0xffffffffu);
    }
    SkinCanvas canvas(solid(256, 256, 0));
    canvas.paint(base.rgb(), 128, 0);
    // Held by value, because the paints that follow go on changing the canvas.
    const QImage bare = canvas.image();
    canvas.paint(alpha, 128, 0, MERGEPAINT);
    canvas.paint(accessory, 128, 0, SRCAND);
    const QImage once = canvas.image();
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const QRgb expected =
                (accessory.pixel(x, y) & (~alpha.pixel(x, y) | bare.pixel(128 + x, y))) | 0xff000000u;
            ASSERT_EQ(once.pixel(128 + x, y), expected);
        }
    // Black alpha first turns the canvas pixel to all ones, so the AND leaves exactly the
    // accessory colour. The order matters: with SRCAND first, MERGEPAINT would end in white.
    EXPECT_EQ(once.pixel(128 + 20, 50), 0xff336699u);
    EXPECT_EQ(once.pixel(128 + 20, 60), bare.pixel(128 + 20, 60));
    // Repeating is harmless because bits the accessory clears are cleared again, and bits the
    // inverted alpha sets are already set wherever the accessory lets them through.
    canvas.paint(alpha, 128, 0, MERGEPAINT);
    canvas.paint(accessory, 128, 0, SRCAND);
    EXPECT_EQ(canvas.image(), once);

    SkinCanvas plain(solid(256, 256, 0));
    plain.paint(base.rgb(), 128, 0);
    plain.paint(solid(128, 128, 0xffffff), 128, 0, MERGEPAINT);
    plain.paint(solid(128, 128, 0xffffff), 128, 0, SRCAND);
    EXPECT_EQ(plain.image(), bare);
}

TEST(SkinCanvas, SetWholeClearsAndKeepsTheTopLeft) {
    const test::Paletted big = test::pattern(300, 280, {0x010203, 0xa0b0c0, 0x778899});
    SkinCanvas canvas(solid(256, 256, 0xffffff));
    int changes = 0;
    // Registered after construction, so the count covers just the two set_whole calls and the
    // paint.
    canvas.set_on_change([&] { ++changes; });
    canvas.set_whole(big.rgb());
    EXPECT_EQ(canvas.image().size(), QSize(256, 256));
    EXPECT_EQ(canvas.image(), big.rgb().copy(0, 0, 256, 256));
    // Smaller than the previous picture, so any leftover of the big pattern would show outside the
    // 10 by 20 corner. Pixel (9,19) is the last one inside it and (10,0) the first one beside it.
    canvas.set_whole(solid(10, 20, 0x123456));
    EXPECT_EQ(canvas.pixel(9, 19), 0xff123456u);
    EXPECT_EQ(canvas.pixel(10, 0), 0xff000000u);  // the rest is cleared to black
    EXPECT_EQ(canvas.pixel(255, 255), 0xff000000u);
    canvas.paint(solid(1, 1, 0), 0, 0);
    EXPECT_EQ(changes, 3);
}

// The pixels no region covers: column 192 of rows 128-199, row 200 from x 192, and
// the block x 192-255, y 201-255 outside the pocket.
bool uncovered(int x, int y) {
    // Assumes coordinates within 0 to 255, as the tests on x and y have no upper bound on the
    // right and bottom sides.
    if (x == 192 && y >= 128 && y <= 199) return true;
    if (y == 200 && x >= 192) return true;
    // The pocket is the 28 by 28 block of columns 228 to 255 and rows 201 to 228.
    const bool pocket = x >= 228 && y >= 201 && y <= 228;
    return x >= 192 && y >= 201 && !pocket;
}

TEST(DefaultSkin, IsA256ColourGif87aInTheRegionLayout) {
    const QImage& skin = default_skin();
    ASSERT_EQ(skin.size(), QSize(256, 256));
    EXPECT_EQ(SkinCanvas().image(), skin);

    // The raw bytes are read because the decoded image no longer tells the signature or the colour
    // table flags.
    QFile file(QStringLiteral(":/cvx/default_skin.gif"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.left(6), QByteArray("GIF87a"));
    // In a GIF the 6-byte signature and two 16-bit sizes come first, so byte 10 holds the flags.
    // Its low three bits n mean 2^(n+1) colours, so 7 stands for 256.
    const unsigned char packed = static_cast<unsigned char>(bytes[10]);
    EXPECT_TRUE(packed & 0x80);  // global colour table
    EXPECT_EQ(packed & 7, 7);    // of 256 colours
    EXPECT_FALSE(bytes.contains(QByteArray("\x21\xf9", 2)) &&
                 bytes.indexOf(QByteArray("\x21\xf9", 2)) < bytes.indexOf(','))
        << "no graphic control extension, so no transparent colour";

    // A sum of three channels, which is why the limits are written as three times a per-channel
    // mean.
    auto brightness = [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); };
    int uncovered_pixels = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (uncovered(x, y)) {
                ++uncovered_pixels;
                EXPECT_LT(brightness(skin.pixel(x, y)), 3 * 40) << x << "," << y << " near-black";
            }
    // Column, row, then block without pocket: 72 + 64 + 2736 = 2872. This guards uncovered()
    // itself, since a wrong region there would check the wrong pixels for darkness.
    EXPECT_EQ(uncovered_pixels, 72 + 64 + (64 * 55 - 28 * 28));
    // Mostly dark jacket, green pants, blue shoes, skin-coloured face and hands.
    auto average = [&](int x0, int y0, int w, int h) {
        // Sums each channel over the rectangle and divides with truncation; w and h must not be
        // zero.
        long r = 0, g = 0, b = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                r += qRed(skin.pixel(x, y));
                g += qGreen(skin.pixel(x, y));
                b += qBlue(skin.pixel(x, y));
            }
        const long n = static_cast<long>(w) * h;
        return std::array<long, 3>{r / n, g / n, b / n};
    };
    // The checks compare channel averages over whole areas, so single pixels may change freely as
    // long as the dominant tone holds.
    const auto jacket = average(0, 0, 128, 256);
    EXPECT_LT(jacket[0] + jacket[1] + jacket[2], 3 * 60);
    const auto pants = average(130, 140, 60, 100);
    EXPECT_GT(pants[1], pants[0]);
    EXPECT_GT(pants[1], pants[2]);
    const auto shoes = average(195, 130, 28, 50);
    EXPECT_GT(shoes[2], shoes[0]);
    EXPECT_GT(shoes[2], shoes[1]);
    const auto face = average(160, 60, 64, 40);
    EXPECT_GT(face[0], face[1]);
    EXPECT_GT(face[1], face[2]);
    // Lies inside the pocket block, clear of its edges, so no near-black uncovered pixel enters
    // the average.
    const auto pocket = average(229, 211, 26, 16);
    EXPECT_GT(pocket[1], pocket[0]);
}

}  // namespace
}  // namespace cvx
