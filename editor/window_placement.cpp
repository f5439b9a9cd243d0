/*
 * Works out window positions from frame rectangles, so title bars and borders count towards the
 * size. place_beside is arithmetic alone and moves nothing, while centre_on_screen moves its
 * window itself.
 */
#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace cvx {

void centre_on_screen(QWidget* window) {
    QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}

QMargins frame_margins(const QWidget& window) {
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QRect place_beside(const QRect& beside, const QSize& frame, const QRect& room, int gap) {
    // Left edges, and the room on either side, with exclusive right edges.
    const int room_end = room.x() + room.width();
    // For beside at x 570, 460 wide, and a gap of 9 this is 1039, so in a room ending at 1600 a
    // frame up to 561 wide fits.
    const int right_x = beside.x() + beside.width() + gap;
    const int left_x = beside.x() - gap - frame.width();
    int x;
    if (right_x + frame.width() <= room_end)
        x = right_x;
    else if (left_x >= room.x())
        x = left_x;
    else if (room_end - right_x >= beside.x() - gap - room.x())
        x = room_end - frame.width();
    else
        x = room.x();
    int y = std::min(beside.y(), room.y() + room.height() - frame.height());
    // The room's top-left corner is applied last and so wins: beside at y 10 in a room starting at
    // 40 gives 40.
    return QRect(QPoint(std::max(x, room.x()), std::max(y, room.y())), frame);
}

}  // namespace cvx
