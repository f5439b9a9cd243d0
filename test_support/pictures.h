#pragma once
// Pictures for tests that must show where pixels came from.

#include <QImage>

namespace cvx::test {

// The colour of pixel (x, y) of position_coded: red = x, green = y, blue a mix of
// both, each modulo 256.
QRgb position_colour(int x, int y);
// A picture in which every pixel tells where it lies, so that a shifted or
// mirrored copy shows.
QImage position_coded(int width, int height);

}  // namespace cvx::test
