#pragma once
// The controls of a window as its design draws them, and the check of one control
// against the window: for the layout tests of every window.

#include <QWidget>

namespace cvx::test {

enum class Kind { Frame, Label, Combo, Check, Text, Button, PictureBox, Picture };
enum class Align { None, Left, Centre, Right };

struct Control {
    const char* name;
    Kind kind;
    const char* container;  // object name of the parent; nullptr = the window
    const char* text;       // nullptr = no text to check
    int x, y, w, h;         // twips
    Align align = Align::None;
    bool wrap = false;
};

// Twips to pixels: the designs are drawn at 15 twips to the pixel.
constexpr int px(int twips) { return twips / 15; }

// The Qt class a control of `kind` is.
const char* kind_class(Kind kind);

// Checks control `c` of `window`: found by its name, of its kind, in its container,
// at its place and size, showing its text (a frame's title, a label's or button's
// text, a combo box's current text, a text field's text). Gives the control, or
// nullptr (after a failure) when there is none of that name.
QWidget* check_control(QWidget* window, const Control& c);

}  // namespace cvx::test
