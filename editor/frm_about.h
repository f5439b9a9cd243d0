#pragma once
// The about window: the about picture under an OK button, a fixed frame without
// title bar (where the window manager draws frames), no taskbar button. OK (click,
// Enter or space) and any close request emit closed(); Escape does nothing.

#include <QPixmap>
#include <memory>

#include "secondary_window.h"

namespace Ui {
class frm_about;
}

class frm_about : public cvx::SecondaryWindow {
    Q_OBJECT
public:
    frm_about();
    ~frm_about() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::frm_about> ui_;
    QPixmap picture_;
};
