/*
 * Colours a picture pixel by pixel with the same function that a test can call to predict the
 * colour at a place.
 */
#include "pictures.h"

namespace cvx::test {

QRgb position_colour(int x, int y) { return qRgb(x & 0xff, y & 0xff, (x * 7 + y * 13) & 0xff); }

QImage position_coded(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, position_colour(x, y));
    return picture;
}

}  // namespace cvx::test
