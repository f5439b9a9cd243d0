#include "zoom_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "catalogue/part_category.h"
#include "catalogue/part_region.h"
#include "skin/skin_canvas.h"

namespace cvx {

ZoomView::ZoomView(const QImage* image, QWidget* parent) : QWidget(parent), image_(image) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    set_factor(factor_);
}

void ZoomView::set_factor(int factor) {
    factor_ = std::clamp(factor, kMinFactor, kMaxFactor);
    setFixedSize(SkinCanvas::kSize * factor_, SkinCanvas::kSize * factor_);
    update();
}

void ZoomView::set_outlines(bool shown) {
    outlines_ = shown;
    update();
}

std::optional<QPoint> ZoomView::pixel_at(QPoint point) const {
    if (point.x() < 0 || point.y() < 0) return std::nullopt;
    const QPoint pixel(point.x() / factor_, point.y() / factor_);
    if (pixel.x() >= SkinCanvas::kSize || pixel.y() >= SkinCanvas::kSize) return std::nullopt;
    return pixel;
}

std::optional<QPoint> ZoomView::pixel_under_pointer() const {
    // Not underMouse(): that changes only when the pointer moves.
    const QPoint point = mapFromGlobal(QCursor::pos());
    if (!visibleRegion().contains(point)) return std::nullopt;
    return pixel_at(point);
}

void ZoomView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A whole factor without smoothing: with a device pixel ratio of d every canvas
    // pixel becomes a block of factor x d device pixels of its own colour.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), *image_);
    if (outlines_) paint_outlines(painter);
}

void ZoomView::paint_outlines(QPainter& painter) const {
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    for (PartCategory c : kBaseCategories) {
        const PartRegion& r = part_region(c);
        const QRect area(r.paint_x * factor_, r.paint_y * factor_, r.part_width * factor_,
                         r.part_height * factor_);
        // Drawn on the region's edge pixels, black under a dashed yellow line, so the
        // outline shows on light and dark skins alike.
        const QRectF edge = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(edge);
        QPen dashes(QColor(255, 220, 0), 1, Qt::DashLine);
        painter.setPen(dashes);
        painter.drawRect(edge);
        const QString name = QString::fromLatin1(category_info(r.category).folder);
        const QRect text_box = area.adjusted(3, 2, -2, -2);
        painter.setPen(Qt::black);
        painter.drawText(text_box.translated(1, 1), Qt::AlignLeft | Qt::AlignTop, name);
        painter.setPen(QColor(255, 220, 0));
        painter.drawText(text_box, Qt::AlignLeft | Qt::AlignTop, name);
    }
}

void ZoomView::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<QPoint> pixel = pixel_at(event->position().toPoint());
    if (pixel)
        emit pointer_moved(*pixel);
    else
        emit pointer_left();
    QWidget::mouseMoveEvent(event);
}

void ZoomView::leaveEvent(QEvent* event) {
    emit pointer_left();
    QWidget::leaveEvent(event);
}

}  // namespace cvx
