#include "picture_box.h"

#include <QPainter>

namespace cvx {

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setMidLineWidth(0);
    // Pixels outside the picture show the control's background, as a picture box does.
    setAutoFillBackground(true);
}

void PictureBox::set_picture(const QImage& picture) {
    own_ = picture;
    shown_ = &own_;
    update();
}

void PictureBox::show_image(const QImage* image) {
    shown_ = image;
    update();
}

const QImage& PictureBox::picture() const {
    static const QImage none;
    return shown_ ? *shown_ : none;
}

void PictureBox::paintEvent(QPaintEvent* event) {
    if (shown_ && !shown_->isNull()) {
        QPainter painter(this);
        // With a device pixel ratio above 1 every picture pixel becomes a block of
        // identical screen pixels: never smoothed.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const QRect client = contentsRect();
        painter.setClipRect(client);
        painter.drawImage(client.topLeft(), *shown_);
    }
    QFrame::paintEvent(event);  // the border
}

}  // namespace cvx
