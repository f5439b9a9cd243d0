#pragma once
// Keeps a top-level window from taking mouse and keyboard input while leaving it
// drawn exactly as it is (a disabled window would be drawn greyed out). While
// blocked, every mouse, wheel, key, shortcut, context-menu, tablet, touch and drop
// event meant for the window or anything in it (its shortcuts and actions too) is
// dropped, before it can move the keyboard focus or light up a control under the
// mouse. Its own pop-ups and dialogs are windows of their own and stay usable.

#include <QObject>
#include <QPointer>

class QWidget;

namespace cvx {

class InputBlocker : public QObject {
public:
    // `window` is the window to block; the blocker lives as its child.
    explicit InputBlocker(QWidget* window);
    ~InputBlocker() override;

    void set_blocked(bool blocked);
    bool blocked() const { return blocked_; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool belongs_to_window(QObject* receiver) const;

    QPointer<QWidget> window_;
    bool blocked_ = false;
};

}  // namespace cvx
