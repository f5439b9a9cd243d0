/*
 * Turns a left press followed by a left release inside the label into one clicked signal, with
 * pressed_ carrying the state between the two handlers.
 */
#include "clickable_picture.h"

#include <QMouseEvent>

namespace cvx {

ClickablePicture::ClickablePicture(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ClickablePicture::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the label before releasing cancels the click.
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) emit clicked();
}

}  // namespace cvx
