/*
 * Builds the test inputs on disk from painted pictures and extra list lines. make_cli_catalogue
 * starts from a copy of the starter catalogue, then saves pictures and appends list entries to it.
 * make_base_skins needs no catalogue, only a folder.
 */
#include "cli_catalogue.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>

#include "cli_runner.h"
#include "skin/picture.h"

namespace cvx::test {

namespace fs = std::filesystem;

namespace {

// A picture with a diagonal pattern in two colours, so a shifted paint shows.
QImage patterned(int width, int height, QRgb a, QRgb b) {
    QImage image(width, height, QImage::Format_RGB32);
    // Bands run where x + y is constant: sums 0 to 4 take b, 5 to 9 take a, and so on.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, 0xff000000u | (((x + y) / 5) % 2 ? a : b));
    return image;
}

void save(const QImage& image, const fs::path& path) {
    fs::create_directories(path.parent_path());
    // ASSERT_TRUE returns from save alone, so the caller goes on after a failure.
    ASSERT_TRUE(save_bmp(image, path.string()).ok()) << path;
}

void append_line(const fs::path& list, const std::string& line) {
    // The list must already end in a line break, or the new entry joins the last one.
    write_file(list, read_file(list) + line + "\r\n");
}

}  // namespace

void make_cli_catalogue(const fs::path& root) {
    copy_starter_catalogue(root);
    fs::rename(root / "Face", root / "face");
    save(patterned(128, 128, 0xd8a888, 0x8a5a3a), root / "face/Freckles.GIF");
    append_line(root / "face/content.txt", "freckles");
    save(patterned(128, 128, 0xe0b090, 0x902020), root / "face/scar, left.gif");
    append_line(root / "face/content.txt", "\"scar, left\"");
    save(patterned(64, 128, 0x7a6a40, 0x5a4a20), root / "Pants/More/Cargo.gif");
    // The entry is lower case while the file is More/Cargo.gif, so finding it takes a match that
    // ignores case.
    append_line(root / "Pants/content.txt", "more\\cargo");
    append_line(root / "Hands/content.txt", "ghost");

    QImage scarf(128, 256, QImage::Format_RGB32), alpha(128, 256, QImage::Format_RGB32);
    scarf.fill(0xffffffffu);
    alpha.fill(0xffffffffu);
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 108; ++x) {
            scarf.setPixel(x, y, (x / 4) % 2 ? 0xffc02020u : 0xff20a020u);
            alpha.setPixel(x, y, 0xff000000u);
        }
    save(scarf, root / "JacketAc/extra/scarf.gif");
    save(alpha, root / "JacketAc/extra/scarf alpha.gif");
    append_line(root / "JacketAc/content.txt", "extra\\scarf");
}

void make_base_skins(const fs::path& folder) {
    QImage base(256, 256, QImage::Format_RGB32);
    // Red is x and green is y, so no two pixels are alike; blue wraps at 256, as 1350 becomes 70
    // at (100, 50).
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) base.setPixel(x, y, qRgb(x, y, (x * 7 + y * 13) & 0xff));
    save(base, folder / "base.bmp");
    QImageWriter writer(QString::fromStdString((folder / "small.jpg").string()), "jpeg");
    ASSERT_TRUE(writer.write(patterned(100, 80, 0x3050a0, 0xa05030)));
}

}  // namespace cvx::test
