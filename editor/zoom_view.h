#pragma once
// The skin canvas scaled by a whole factor, each canvas pixel a square block of
// identical screen pixels (no smoothing, also on screens with a device pixel ratio
// above 1), optionally with the outlines and names of the six part regions. It
// reports the canvas pixel under the mouse pointer.

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <optional>

namespace cvx {

class ZoomView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinFactor = 1;
    static constexpr int kMaxFactor = 8;

    // Shows `*image` (the canvas), which must outlive this view.
    explicit ZoomView(const QImage* image, QWidget* parent = nullptr);

    int factor() const { return factor_; }
    // Clamped to kMinFactor .. kMaxFactor; the view takes the scaled size.
    void set_factor(int factor);
    bool outlines() const { return outlines_; }
    void set_outlines(bool shown);

    // The canvas pixel shown at `point` (view coordinates), if any.
    std::optional<QPoint> pixel_at(QPoint point) const;
    // The canvas pixel under the mouse pointer, if the pointer is over the visible
    // part of the view; found from where the pointer and the view are now, so also
    // right after the view changed size or place under a pointer that did not move.
    std::optional<QPoint> pixel_under_pointer() const;

signals:
    // The pointer moved onto canvas pixel `pixel`, or left the picture.
    void pointer_moved(QPoint pixel);
    void pointer_left();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void paint_outlines(QPainter& painter) const;

    const QImage* image_;
    int factor_ = 2;
    bool outlines_ = false;
};

}  // namespace cvx
