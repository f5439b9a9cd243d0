/*
 * Shows the skin canvas enlarged in a scrollable window with a status bar describing the pixel
 * under the pointer. Keys and Ctrl + wheel both end in set_factor(), which rescales the view,
 * scrolls so that one canvas point stays put, and stores the factor for the next window. The
 * canvas is only borrowed: its owner calls canvas_changed() after a change. event() makes a single
 * correction of size and place once the window has a frame.
 */
#include "frm_zoom.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "settings/editor_settings.h"
#include "skin_pixel_info.h"
#include "window_placement.h"
#include "zoom_view.h"

// The canvas is read through this pointer on later descriptions too, so it must outlive the
// window; frm_main deletes the zoom window in its destructor, before its canvas member goes.
frm_zoom::frm_zoom(const QImage* canvas, QWidget* parent) : QWidget(parent, Qt::Window), canvas_(canvas) {
    setObjectName(QStringLiteral("frm_zoom"));
    setWindowTitle(QStringLiteral("Skin zoom"));
    setAttribute(Qt::WA_DeleteOnClose);

    view_ = new cvx::ZoomView(canvas_);
    scroll_ = new QScrollArea;
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Wheel events reach the viewport first, so eventFilter() can take them there before the
    // scroll area scrolls.
    scroll_->viewport()->installEventFilter(this);
    status_ = new QStatusBar;
    status_->setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll_, 1);
    layout->addWidget(status_);

    connect(view_, &cvx::ZoomView::pointer_moved, this, &frm_zoom::describe);
    connect(view_, &cvx::ZoomView::pointer_left, status_, &QStatusBar::clearMessage);

    const cvx::EditorSettings settings;
    // The stored factor is applied before the resize below, because whole_picture_size() reads the
    // view's current size.
    view_->set_factor(settings.zoom_factor());
    view_->set_outlines(settings.zoom_outlines());
    setMinimumSize(160, 120);
    resize(whole_picture_size());
    scroll_->setFocus();
}

QSize frm_zoom::whole_picture_size() const {
    const int frame = 2 * scroll_->frameWidth();
    return {view_->width() + frame, view_->height() + frame + status_->sizeHint().height()};
}

// A resting pointer sends no move event, so the status text is renewed here in case the pixel
// under it got another colour.
void frm_zoom::canvas_changed() {
    view_->update();
    if (const std::optional<QPoint> pixel = view_->pixel_under_pointer()) describe(*pixel);
}

void frm_zoom::describe_pointer() {
    if (const std::optional<QPoint> pixel = view_->pixel_under_pointer())
        describe(*pixel);
    else
        status_->clearMessage();
}

void frm_zoom::describe(QPoint pixel) {
    status_->showMessage(cvx::pixel_description(*canvas_, pixel.x(), pixel.y()));
}

int frm_zoom::factor() const { return view_->factor(); }

bool frm_zoom::outlines() const { return view_->outlines(); }

void frm_zoom::set_factor(int factor) {
    const int old_factor = view_->factor();
    const int new_factor = std::clamp(factor, cvx::ZoomView::kMinFactor, cvx::ZoomView::kMaxFactor);
    if (new_factor != old_factor) {
        // The canvas point that stays put: the one under the pointer, else the one in
        // the middle of the visible part.
        QWidget* viewport = scroll_->viewport();
        QPoint anchor = viewport->mapFromGlobal(QCursor::pos());
        if (!viewport->rect().contains(anchor)) anchor = viewport->rect().center();
        // Going from factor 4 to 5 with the anchor at x 100 over view x 200, the canvas point is
        // 50; it scales to 250, and a scroll value of 150 puts it back under x 100.
        const QPointF canvas_point = QPointF(view_->mapFrom(viewport, anchor)) / old_factor;
        view_->set_factor(new_factor);
        const QPointF scaled = canvas_point * new_factor;
        scroll_->horizontalScrollBar()->setValue(static_cast<int>(scaled.x()) - anchor.x());
        scroll_->verticalScrollBar()->setValue(static_cast<int>(scaled.y()) - anchor.y());
        // The pointer has not moved, but the picture under it has.
        describe_pointer();
    }
    // Stores the clamped factor, even when it equals the old one.
    cvx::EditorSettings().set_zoom_factor(new_factor);
}

void frm_zoom::set_outlines(bool shown) {
    view_->set_outlines(shown);
    cvx::EditorSettings().set_zoom_outlines(shown);
}

bool frm_zoom::event(QEvent* event) {
    // Decided before QWidget::event, which may delete this window (DeferredDelete
    // after a close).
    const QEvent::Type type = event->type();
    const bool placing =
        frame_room_ && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize);
    const bool handled = QWidget::event(event);
    if (placing) {
        const QRect inner = geometry();
        const QRect outer = frameGeometry();
        // Equal rectangles mean there is no frame yet: frame_room_ is kept and a later show, move
        // or resize tries again.
        if (outer != inner) {
            // Emptied before resize() and move() below, whose own events come back through event()
            // and would otherwise start another correction.
            const QRect room = *std::exchange(frame_room_, std::nullopt);
            const QMargins frame = cvx::frame_margins(*this);
            const QSize size = inner.size().boundedTo(room.size().shrunkBy(frame));
            const QSize framed = size.grownBy(frame);
            // With a room from 0 to 1920 and a framed width of 800, a left edge at 1300 moves to
            // 1120, and one at -50 moves to 0.
            const QPoint at(
                std::max(room.x(), std::min(outer.x(), room.x() + room.width() - framed.width())),
                std::max(room.y(), std::min(outer.y(), room.y() + room.height() - framed.height())));
            if (size != inner.size()) resize(size);
            if (at != outer.topLeft()) move(at);
        }
    }
    return handled;
}

void frm_zoom::keyPressEvent(QKeyEvent* event) {
    // Shift is ignored because many keyboards need it for +; with Ctrl or Alt held the key goes to
    // the base class.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
            case Qt::Key_Plus:
            case Qt::Key_Equal:  // + without Shift on many keyboards
                set_factor(factor() + 1);
                return;
            case Qt::Key_Minus:
                set_factor(factor() - 1);
                return;
            case Qt::Key_G:
                set_outlines(!outlines());
                return;
            case Qt::Key_Escape:
                close();
                return;
            default:
                break;
        }
    }
    QWidget::keyPressEvent(event);
}

bool frm_zoom::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl + wheel over the picture (or the space around it) zooms; the wheel alone
    // scrolls as usual.
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // One step per notch; a touchpad's small deltas add up to notches.
            wheel_delta_ += wheel->angleDelta().y();
            // Deltas of 50, 50 and 50 make 150: one step of 120, with 30 carried over. Division
            // truncates towards zero, so turning back works alike.
            const int steps = wheel_delta_ / QWheelEvent::DefaultDeltasPerStep;
            wheel_delta_ -= steps * QWheelEvent::DefaultDeltasPerStep;
            if (steps != 0) set_factor(factor() + steps);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
