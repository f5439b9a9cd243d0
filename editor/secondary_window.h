#pragma once
// A window that the main window opens over itself with open_dialog: the about
// window, the database information window and the import dialog. It knows nothing
// of the main window; it emits closed() when its way back is taken (a closing
// button, or a close request that reaches it), and open_dialog answers that with
// close_dialog. No button answers to Escape: the key does nothing in these windows.

#include <QWidget>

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
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace cvx
