#include "secondary_window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>

namespace cvx {

SecondaryWindow::SecondaryWindow(Qt::WindowFlags flags) : QWidget(nullptr, flags) {}

void SecondaryWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

void SecondaryWindow::set_escape_button(QAbstractButton* button) { escape_button_ = button; }

void SecondaryWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        escape_button_ && escape_button_->isEnabled()) {
        escape_button_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace cvx
