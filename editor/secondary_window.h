#pragma once
// A window that the main window opens over itself with open_dialog: the about
// window, the database information window and the import dialog. It knows nothing
// of the main window; it emits closed() when its way back is taken (a closing
// button, the Escape key, or a close request that reaches it), and open_dialog
// answers that with close_dialog.

#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace cvx {

class SecondaryWindow : public QWidget {
    Q_OBJECT
public:
    // A top-level window without a parent, with these window flags.
    explicit SecondaryWindow(Qt::WindowFlags flags);

signals:
    // The window is done and may go. Emitted by the window's closing buttons and by
    // a close request from outside (which is accepted).
    void closed();

protected:
    // Escape, wherever the focus is in the window, clicks `button` (OK, or the
    // import dialog's Cancel).
    void set_escape_button(QAbstractButton* button);

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QAbstractButton> escape_button_;
};

}  // namespace cvx
