#include "frm_about.h"

#include <QPainter>

#include "editor_resources.h"
#include "ui_frm_about.h"
#include "window_frame.h"

frm_about::frm_about()
    : cvx::SecondaryWindow(Qt::Tool | Qt::CustomizeWindowHint), ui_(std::make_unique<Ui::frm_about>()) {
    cvx::init_editor_resources();
    ui_->setupUi(this);
    setFixedSize(299, 219);
    picture_ = QPixmap(QStringLiteral(":/corvatex/about.gif"));
    connect(ui_->but_ok, &QPushButton::clicked, this, &frm_about::closed);
    ui_->but_ok->setFocus();
}

frm_about::~frm_about() = default;

void frm_about::paintEvent(QPaintEvent*) {
    // From the top-left corner at its own size (300 x 220): the last column and row
    // fall outside the 299 x 219 client area.
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void frm_about::showEvent(QShowEvent* event) {
    cvx::request_frame(*this, cvx::dialog_frame_without_title());
    cvx::SecondaryWindow::showEvent(event);
}
