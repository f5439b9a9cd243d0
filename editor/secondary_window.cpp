/*
 * Accepts each close request and passes it on as closed().
 */
#include "secondary_window.h"

#include <QCloseEvent>

namespace cvx {

SecondaryWindow::SecondaryWindow(Qt::WindowFlags flags) : QWidget(nullptr, flags) {}

void SecondaryWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

}  // namespace cvx
