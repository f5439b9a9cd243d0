#pragma once
// What the zoom window tells about one canvas pixel: where it lies, its colour and
// which part regions cover it.

#include <QImage>
#include <QString>
#include <vector>

#include "catalogue/part_category.h"

namespace cvx {

// The base categories whose part region (paint position and part size) covers
// canvas pixel (x, y), in category order. The accessories lie exactly over the
// face and the jacket and are not named apart.
std::vector<PartCategory> regions_at(int x, int y);

// "x 130, y 40 — #C8A078 — Face"; several regions are joined with ", "
// ("Shoes, Hands"), a pixel that no region covers says "no part".
QString pixel_description(const QImage& canvas, int x, int y);

}  // namespace cvx
