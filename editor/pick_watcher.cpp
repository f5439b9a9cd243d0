/*
 * Runs before_pick_ ahead of the watched widget's own handling, as an event filter sees each event
 * before its receiver, and then lets the event through.
 */
#include "pick_watcher.h"

#include <QEvent>
#include <utility>

namespace cvx {

PickWatcher::PickWatcher(std::function<void()> before_pick, QObject* parent)
    : QObject(parent), before_pick_(std::move(before_pick)) {}

bool PickWatcher::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
            before_pick_();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace cvx
