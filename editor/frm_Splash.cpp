#include "frm_Splash.h"

#include <QCloseEvent>
#include <QPainter>
#include <QTimer>

#include "editor_resources.h"
#include "ui_frm_Splash.h"
#include "window_frame.h"

frm_Splash::frm_Splash(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint),
      ui_(std::make_unique<Ui::frm_Splash>()),
      tim_count_(new QTimer(this)) {
    cvx::init_editor_resources();
    ui_->setupUi(this);
    setFixedSize(454, 342);
    picture_ = QPixmap(QStringLiteral(":/corvatex/splash.gif"));

    tim_count_->setObjectName(QStringLiteral("tim_count"));
    tim_count_->setSingleShot(true);
    tim_count_->setInterval(kShowMilliseconds);
    connect(tim_count_, &QTimer::timeout, this, &frm_Splash::finish);
    tim_count_->start();
}

frm_Splash::~frm_Splash() = default;

void frm_Splash::paintEvent(QPaintEvent*) {
    // The picture from the top-left corner at its own size: its last columns fall
    // outside the window, and the bottom row shows the window's background.
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void frm_Splash::showEvent(QShowEvent* event) {
    cvx::request_frame(*this, cvx::dialog_frame_without_title());
    QWidget::showEvent(event);
}

void frm_Splash::closeEvent(QCloseEvent* event) {
    event->accept();
    finish();
}

void frm_Splash::finish() {
    if (finished_) return;
    finished_ = true;
    tim_count_->stop();
    emit finished();
}
