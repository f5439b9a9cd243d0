#pragma once
// A windowless picture that reacts to a mouse click and never takes the keyboard
// focus: the main window's about and database-information pictures.

#include <QLabel>

namespace cvx {

class ClickablePicture : public QLabel {
    Q_OBJECT
public:
    explicit ClickablePicture(QWidget* parent = nullptr);

signals:
    // A left-button press and release, both over the picture.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace cvx
