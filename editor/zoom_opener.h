#pragma once
// Opens the "Skin zoom" window from the preview: a double-click on it, or Enter
// (either Enter key) while it has the focus. The event is taken, so the preview
// itself never sees it.

#include <QObject>
#include <functional>

namespace cvx {

class ZoomOpener : public QObject {
public:
    // Runs `open` for each such event on an object it is installed on as an event
    // filter (the preview); lives as a child of `parent`.
    ZoomOpener(std::function<void()> open, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> open_;
};

}  // namespace cvx
