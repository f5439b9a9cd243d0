#pragma once
// The splash window: the splash picture in a fixed frame without title bar (where
// the window manager draws frames), shown at start-up while the catalogue is read.
// Its one-shot timer tim_count ends the splash phase 3000 ms after the window was
// created; a close request that reaches the window before then ends it at once.
// Mouse clicks and keys do nothing.

#include <QPixmap>
#include <QWidget>
#include <memory>

class QTimer;
namespace Ui {
class frm_Splash;
}

class frm_Splash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowMilliseconds = 3000;

    explicit frm_Splash(QWidget* parent = nullptr);
    ~frm_Splash() override;

    QTimer* tim_count() const { return tim_count_; }

signals:
    // The splash phase is over (emitted once): the timer fired or the window was
    // asked to close.
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void finish();

    std::unique_ptr<Ui::frm_Splash> ui_;
    QTimer* tim_count_;
    QPixmap picture_;
    bool finished_ = false;
};
