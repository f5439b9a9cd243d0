#pragma once
// The about window: the about picture under an OK button, no title bar, no
// taskbar button. OK (click, Enter or space) and any close request run the main
// window's close_dialog; Escape does nothing.

#include <QPixmap>
#include <QWidget>
#include <memory>

class frm_main;
namespace Ui {
class frm_about;
}

class frm_about : public QWidget {
    Q_OBJECT
public:
    explicit frm_about(frm_main& main);
    ~frm_about() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    frm_main& main_;
    std::unique_ptr<Ui::frm_about> ui_;
    QPixmap picture_;
};
