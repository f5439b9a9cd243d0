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
    if (std::optional<QString> path = single_local_file(event->mimeData())) path_ = std::move(path);
    else if (event->type() == QEvent::DragEnter) path_.reset();
    if (path_) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();  // the pointer shows that nothing can be dropped here
    }
}

std::optional<QString> FileDrag::take(QDropEvent* event) {
    std::optional<QString> path = single_local_file(event->mimeData());
    if (!path && event->mimeData()->urls().isEmpty()) path = path_;  // the data went with the drag
    path_.reset();
    if (!path) {
        event->ignore();
        return std::nullopt;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return path;
}

}  // namespace cvx
