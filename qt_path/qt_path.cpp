/*
 * Converts paths between QString, bytes and std::filesystem::path, with the encoding chosen at
 * compile time. The std::filesystem overloads go through the byte form, so path_bytes and the byte
 * overload of path_text must stay exact counterparts.
 */
#include "qt_path.h"

#include <QByteArray>
#include <QFile>

#include "files/path_text.h"

namespace cvx {

std::string path_bytes(const QString& path) {
#ifdef _WIN32
    return path.toUtf8().toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

QString path_text(const std::string& bytes) {
#ifdef _WIN32
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
#else
    return QFile::decodeName(QByteArray::fromStdString(bytes));
#endif
}

QString path_text(const std::filesystem::path& path) { return path_text(files::from_fs_path(path)); }

std::filesystem::path fs_path(const QString& path) { return files::to_fs_path(path_bytes(path)); }

}  // namespace cvx
