/*
 * Writes the folders of a small catalogue to disk: pictures drawn in memory, encoded by Qt and
 * stored through write_file, with a list file beside them. The pictures are named .gif but hold
 * BMP data.
 */
#include "catalogue_fixture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

#include "picture_fixtures.h"
#include "temp_dir.h"

namespace cvx::test {

namespace fs = std::filesystem;

void save_picture(const QImage& image, const fs::path& path) {
    // Encoded in memory and written by the path's bytes, which need not be UTF-8.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is stated because a buffer has no file name to take it from.
    QImageWriter writer(&buffer, "BMP");
    // A failed assertion returns from this function alone: the file is not written and the caller
    // goes on.
    ASSERT_TRUE(writer.write(image.convertToFormat(QImage::Format_RGB32)))
        << path << ": " << writer.errorString().toStdString();
    write_file(path, bytes.toStdString());
}

void save_accessory(const fs::path& folder, const std::string& name, int width, int height) {
    QImage picture = solid(width, height, 0xffffff), alpha = solid(width, height, 0xffffff);
    // Pixels 5 to 14 in each direction are set, so the picture must be at least 15 x 15.
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x) {
            picture.setPixel(x, y, 0xff3060c0u);
            alpha.setPixel(x, y, 0xff000000u);
        }
    save_picture(picture, folder / (name + ".gif"));
    save_picture(alpha, folder / (name + " alpha.gif"));
}

// Each list file names "mask", "patch" or "plain" without its extension, and never the alpha
// picture.
void write_clean_catalogue(const fs::path& root) {
    const struct {
        const char* folder;
        int width, height;
    } parts[] = {{"Face", 128, 128}, {"Jacket", 128, 256}, {"Pants", 64, 128},
                 {"Pocket", 28, 28}, {"Shoes", 32, 72},    {"Hands", 32, 72}};
    for (const auto& p : parts) {
        save_picture(solid(p.width, p.height, 0x804020), root / p.folder / "plain.gif");
        write_file(root / p.folder / "content.txt", "plain\r\n");
    }
    save_accessory(root / "FaceAc", "mask", 128, 128);
    write_file(root / "FaceAc/content.txt", "mask\r\n");
    save_accessory(root / "JacketAc", "patch", 128, 256);
    write_file(root / "JacketAc/content.txt", "patch\r\n");
}

}  // namespace cvx::test
