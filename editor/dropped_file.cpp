#include "dropped_file.h"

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

}  // namespace cvx
