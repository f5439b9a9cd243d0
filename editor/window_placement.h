#pragma once
// Placing the editor's windows.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace cvx {

// Moves a top-level window so that it stands centred on the screen it will show on.
void centre_on_screen(QWidget* window);

// The frame the window manager draws around `window` (nothing before it is framed).
QMargins frame_margins(const QWidget& window);

// Where a window whose frame has size `frame` stands beside the window whose frame
// is `beside`, on a screen whose available area is `room` (`frame` no larger than
// `room`): to the right of it, `gap` pixels apart, where it fits there whole; else
// to the left where it fits there; else as far out on the side with more room as
// the screen allows, over part of `beside`. Its top is level with `beside`'s, or as
// far up as it takes to keep its bottom on the screen. Gives the frame rectangle.
QRect place_beside(const QRect& beside, const QSize& frame, const QRect& room, int gap);

}  // namespace cvx
