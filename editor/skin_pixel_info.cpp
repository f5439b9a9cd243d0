/*
 * Finds the part regions under a canvas pixel and joins their folder names with its position and
 * colour.
 */
#include "skin_pixel_info.h"

#include <QColor>
#include <QStringList>

#include "catalogue/part_category.h"
#include "catalogue/part_region.h"

namespace cvx {

std::vector<PartCategory> regions_at(int x, int y) {
    std::vector<PartCategory> found;
    for (PartCategory c : kBaseCategories) {
        const PartRegion& r = part_region(c);
        // Right and bottom edges are exclusive: with paint_x 10 and part_width 4, x from 10 to 13
        // matches and 14 does not.
        if (x >= r.paint_x && x < r.paint_x + r.part_width && y >= r.paint_y && y < r.paint_y + r.part_height)
            found.push_back(r.category);
    }
    return found;
}

QString pixel_description(const QImage& canvas, int x, int y) {
    QStringList names;
    for (PartCategory c : regions_at(x, y)) names << QString::fromLatin1(category_info(c).folder);
    // The pixel must lie inside the canvas. Alpha is dropped, leaving #RRGGBB.
    const QString hex = QColor(canvas.pixel(x, y)).name().toUpper();
    return QStringLiteral("x %1, y %2 \u2014 %3 \u2014 %4")
        .arg(x)
        .arg(y)
        .arg(hex, names.isEmpty() ? QStringLiteral("no part") : names.join(QStringLiteral(", ")));
}

}  // namespace cvx
