#pragma once
// "Skin zoom": a resizable window that shows the skin canvas enlarged by a whole
// factor (1x to 8x, 2x at first) without smoothing, follows every change of the
// canvas, and tells in its status line the pixel under the mouse pointer, its colour
// and its part regions (also right after the factor changed under a pointer that
// stays where it is). Ctrl + mouse wheel and the + and - keys change the factor;
// G shows or hides the outlines of the part regions; Escape closes the window. The
// factor and the outline setting are kept in the editor's settings for the next run.
//
// It takes nothing from the main window but the canvas, which it only reads, and is
// no secondary window of open_dialog: the main window stays usable beside it.

#include <QImage>
#include <QRect>
#include <QWidget>
#include <optional>

class QScrollArea;
class QStatusBar;

namespace cvx {
class ZoomView;
}

class frm_zoom : public QWidget {
    Q_OBJECT
public:
    // Shows `*canvas`, which must outlive the window.
    explicit frm_zoom(const QImage* canvas, QWidget* parent = nullptr);

    // The canvas changed: repaint, and describe the pixel under the pointer anew.
    void canvas_changed();

    int factor() const;
    // Clamped to 1 .. 8; keeps the canvas pixel under the pointer (or in the middle
    // of the view) where it is, and remembers the factor.
    void set_factor(int factor);
    bool outlines() const;
    void set_outlines(bool shown);

    // The size that shows the whole picture at the current factor, with the status
    // line (the window's own size, without the frame).
    QSize whole_picture_size() const;
    // Once the window manager has framed the window, keeps the frame within `room`
    // (smaller, and moved in, where needed): before the window shows, its frame can
    // only be guessed. Done once.
    void keep_frame_within(const QRect& room) { frame_room_ = room; }

    cvx::ZoomView* view() const { return view_; }
    QScrollArea* scroll_area() const { return scroll_; }
    QStatusBar* status_line() const { return status_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void describe(QPoint pixel);
    // Describes the pixel under the pointer, or nothing when the pointer is not over
    // the picture.
    void describe_pointer();

    const QImage* canvas_;
    cvx::ZoomView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QStatusBar* status_ = nullptr;
    int wheel_delta_ = 0;  // wheel turns not yet used for a step
    std::optional<QRect> frame_room_;
};
