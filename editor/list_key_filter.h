#pragma once
// In a part list the editor's keys (undo, redo, copy, paste, the four buttons) win
// over the list's own text editing, which would otherwise take them as shortcut
// overrides, except where the list has a use for the key: Ctrl+C with text
// selected in its field, and Ctrl+V with text and no picture on the clipboard.
// Installed as an event filter on every part of one list: the combo box, its text
// field, its drop-down view and that view's viewport.

#include <QObject>
#include <functional>

class QComboBox;
class QKeyEvent;

namespace cvx {

class ListKeyFilter : public QObject {
public:
    // For the list `box`; `is_editor_key` tells the editor's keys. Lives as a child
    // of `parent`.
    ListKeyFilter(QComboBox* box, std::function<bool(const QKeyEvent*)> is_editor_key, QObject* parent);

    // Whether the list's own text editing takes `event` (a ShortcutOverride)
    // instead of the editor's key of the same combination.
    bool list_takes_key(const QKeyEvent* event) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* box_;
    std::function<bool(const QKeyEvent*)> is_editor_key_;
};

}  // namespace cvx
