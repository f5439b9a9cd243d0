#pragma once
// A small catalogue for the tests of the catalogue check, written with Qt's own
// BMP writer (apart from the code under test).

#include <QImage>
#include <filesystem>
#include <string>

namespace cvx::test {

// Writes `image` as a 24-bit BMP file at `path` (whatever its name), making
// missing folders; a failure fails the calling test.
void save_picture(const QImage& image, const std::filesystem::path& path);

// An accessory of `width` x `height` in `folder`: "<name>.gif" and
// "<name> alpha.gif", opaque (alpha black) in a 10 x 10 square at (5, 5), white
// elsewhere in both.
void save_accessory(const std::filesystem::path& folder, const std::string& name, int width, int height);

// A catalogue that the check finds nothing in: one part "plain" per base category
// of its part size, the accessories "mask" (FaceAc) and "patch" (JacketAc) that
// follow the alpha convention, every list file one name with CR LF.
void write_clean_catalogue(const std::filesystem::path& root);

}  // namespace cvx::test
