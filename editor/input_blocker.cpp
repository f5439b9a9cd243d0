#include "input_blocker.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace cvx {

namespace {

bool is_input(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::Wheel:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::ToolTip:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::NativeGesture:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            // Leave and HoverLeave pass, so nothing stays lit from before the block.
            return false;
    }
}

}  // namespace

InputBlocker::InputBlocker(QWidget* window) : QObject(window), window_(window) {}

InputBlocker::~InputBlocker() { set_blocked(false); }

void InputBlocker::set_blocked(bool blocked) {
    if (blocked == blocked_) return;
    blocked_ = blocked;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (blocked)
        app->installEventFilter(this);
    else
        app->removeEventFilter(this);
}

bool InputBlocker::belongs_to_window(QObject* receiver) const {
    // Input from the window system reaches the native window first, which gives the
    // keyboard focus to a clicked control before the control sees the click: stop
    // it there.
    if (receiver->isWindowType()) return receiver == window_->windowHandle();
    // A shortcut or an action has no window of its own: it belongs to the widget
    // it hangs from.
    for (QObject* o = receiver; o; o = o->parent()) {
        if (o->isWidgetType()) return static_cast<QWidget*>(o)->window() == window_;
    }
    return false;
}

bool InputBlocker::eventFilter(QObject* receiver, QEvent* event) {
    if (!window_ || !is_input(event->type()) || !belongs_to_window(receiver)) return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        // Refused, so the pointer says so and the source keeps what it dragged.
        static_cast<QDropEvent*>(event)->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return true;
    }
    event->accept();  // taken: nothing passes it on to a parent
    return true;
}

}  // namespace cvx
