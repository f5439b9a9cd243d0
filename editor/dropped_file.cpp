#include "dropped_file.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace cvx {

std::optional<QString> single_local_file(const QMimeData* data) {
    if (!data || !data->hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
    const QString path = urls.front().toLocalFile();
    if (!QFileInfo(path).isFile()) return std::nullopt;
    return path;
}

void FileDrag::follow(QDropEvent* event) {
    // What a drag carries does not change while it lasts: it is read once, when
    // the drag enters (each read is a round trip to the dragging program).
    if (event->type() == QEvent::DragEnter) path_ = single_local_file(event->mimeData());
    if (path_) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();  // the pointer shows that nothing can be dropped here
    }
}

std::optional<QString> FileDrag::take(QDropEvent* event) {
    // The path read when the drag entered is used, not read again: a dragging
    // program may be gone once it has let go, and on X11 reading its data then
    // waits seconds for an answer that never comes.
    std::optional<QString> path = path_ ? std::move(path_) : single_local_file(event->mimeData());
    path_.reset();
    if (!path || !QFileInfo(*path).isFile()) {
        event->ignore();
        return std::nullopt;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return path;
}

}  // namespace cvx
