/*
 * Calls open_ when a watched object gets a double-click of any button or an Enter press, and hands
 * other events to QObject.
 */
#include "zoom_opener.h"

#include <QEvent>
#include <QKeyEvent>
#include <utility>

namespace cvx {

ZoomOpener::ZoomOpener(std::function<void()> open, QObject* parent)
    : QObject(parent), open_(std::move(open)) {}

bool ZoomOpener::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested first, because the cast holds only for key events.
    const bool enter =
        event->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                                              static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    if (event->type() == QEvent::MouseButtonDblClick || enter) {
        open_();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace cvx
