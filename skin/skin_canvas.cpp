#include "skin_canvas.h"

#include <QFile>
#include <algorithm>

// Qt resources compiled into a static library are registered by name from outside
// any namespace.
static void cvx_init_skin_resources() { Q_INIT_RESOURCE(skin_resources); }

namespace cvx {

namespace {

// One row of a paint. The pointers never overlap, and four pixels a step let the
// compiler use vector instructions (the loops run once per pixel of every paint).
template <typename Operation>
void paint_row(QRgb* __restrict target, const QRgb* __restrict picture, int width, Operation op) {
    int i = 0;
    for (; i + 4 <= width; i += 4) {
        target[i] = op(picture[i], target[i]);
        target[i + 1] = op(picture[i + 1], target[i + 1]);
        target[i + 2] = op(picture[i + 2], target[i + 2]);
        target[i + 3] = op(picture[i + 3], target[i + 3]);
    }
    for (; i < width; ++i) target[i] = op(picture[i], target[i]);
}

}  // namespace

void paint_image(QImage& target, const QImage& picture, int x, int y, RasterOp op) {
    if (picture.isNull() || target.isNull()) return;
    if (target.format() != QImage::Format_RGB32) target = target.convertToFormat(QImage::Format_RGB32);
    QImage converted;
    const QImage* src = &picture;
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32) {
        converted = picture.convertToFormat(QImage::Format_RGB32);
        src = &converted;
    }
    // The part of the picture that lands on the target.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(target.width(), x + src->width());
    const int y1 = std::min(target.height(), y + src->height());
    if (x0 >= x1 || y0 >= y1) return;
    const int w = x1 - x0;

    uchar* const target_bits = target.bits();  // detaches the target once, not per row
    if (src->constBits() == target_bits) {     // a picture painted onto itself
        converted = src->copy();
        src = &converted;
    }
    const uchar* const picture_bits = src->constBits();
    const qsizetype target_stride = target.bytesPerLine(), picture_stride = src->bytesPerLine();
    constexpr QRgb kOpaque = 0xff000000u;
    for (int ty = y0; ty < y1; ++ty) {
        const QRgb* s = reinterpret_cast<const QRgb*>(picture_bits + (ty - y) * picture_stride) + (x0 - x);
        QRgb* d = reinterpret_cast<QRgb*>(target_bits + ty * target_stride) + x0;
        switch (op) {
            case RasterOp::SrcCopy:
                paint_row(d, s, w, [](QRgb p, QRgb) { return p | kOpaque; });
                break;
            case RasterOp::MergePaint:
                paint_row(d, s, w, [](QRgb p, QRgb c) { return ~p | c | kOpaque; });
                break;
            case RasterOp::SrcAnd:
                paint_row(d, s, w, [](QRgb p, QRgb c) { return (p & c) | kOpaque; });
                break;
        }
    }
}

SkinCanvas::SkinCanvas() : SkinCanvas(default_skin()) {}

SkinCanvas::SkinCanvas(const QImage& picture) : image_(kSize, kSize, QImage::Format_RGB32) {
    image_.fill(0xff000000u);
    paint_image(image_, picture, 0, 0, RasterOp::SrcCopy);
}

void SkinCanvas::paint(const QImage& picture, int x, int y, RasterOp op) {
    paint_image(image_, picture, x, y, op);
    changed();
}

void SkinCanvas::set_whole(const QImage& picture) {
    image_.fill(0xff000000u);
    paint_image(image_, picture, 0, 0, RasterOp::SrcCopy);
    changed();
}

void SkinCanvas::changed() {
    if (on_change_) on_change_();
}

const QImage& default_skin() {
    static const QImage skin = [] {
        cvx_init_skin_resources();
        QImage loaded(QStringLiteral(":/cvx/default_skin.gif"));
        QImage result(SkinCanvas::kSize, SkinCanvas::kSize, QImage::Format_RGB32);
        result.fill(0xff000000u);
        paint_image(result, loaded, 0, 0, RasterOp::SrcCopy);
        return result;
    }();
    return skin;
}

}  // namespace cvx
