#pragma once
// Notes the moment before a pick in a part list. A list reports a pick only once
// it shows the entry picked, too late to take the state the pick changes from
// (for its undo step); so every key press, mouse-button release and wheel turn
// on the list, any of which may pick an entry, runs a callback first and then
// goes on as it would. Installed as an event filter on every part of one list:
// the combo box, its text field, its drop-down view and that view's viewport.

#include <QObject>
#include <functional>

namespace cvx {

class PickWatcher : public QObject {
public:
    // Runs `before_pick` before each such event; lives as a child of `parent`.
    PickWatcher(std::function<void()> before_pick, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> before_pick_;
};

}  // namespace cvx
