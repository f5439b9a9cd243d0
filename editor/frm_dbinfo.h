#pragma once
// The database information window: the number of parts per category and in total,
// counted when the window is created (its load event) from the main window's lists.
// A title bar without buttons; OK (click, Enter or space) and any close request run
// the main window's close_dialog; Escape does nothing.

#include <QWidget>
#include <memory>

class frm_main;
namespace Ui {
class frm_dbinfo;
}

class frm_dbinfo : public QWidget {
    Q_OBJECT
public:
    explicit frm_dbinfo(frm_main& main);
    ~frm_dbinfo() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The load event: writes the nine counts into their labels.
    void count_parts();

    frm_main& main_;
    std::unique_ptr<Ui::frm_dbinfo> ui_;
};
