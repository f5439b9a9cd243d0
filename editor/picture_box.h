#pragma once
// A picture box: a one-pixel flat border around a client area that shows a picture
// from its top-left corner at the picture's own size (never scaled; what does not
// fit is cut off). It either keeps a picture of its own (set_picture) or shows an
// image that lives elsewhere and repaints it on request (show_image + update()).

#include <QFrame>
#include <QImage>

namespace cvx {

class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Keeps a copy of `picture` and shows it.
    void set_picture(const QImage& picture);
    // Shows `*image`, which must outlive this box (or call show_image(nullptr) first).
    void show_image(const QImage* image);
    // The picture shown now (null when none).
    const QImage& picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage own_;
    const QImage* shown_ = nullptr;
};

}  // namespace cvx
