#pragma once
// Placing the editor's windows.

class QWidget;

namespace cvx {

// Moves a top-level window so that it stands centred on the screen it will show on.
void centre_on_screen(QWidget* window);

}  // namespace cvx
