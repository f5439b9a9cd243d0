#pragma once
// How a path travels between Qt and the file layer. The file layer takes a path as
// bytes: on Windows the Qt programs spell every path in UTF-8 (turned into UTF-16
// for the system's file calls, so that no letter is lost), elsewhere in the local
// 8-bit form the system's own file calls take.

#include <QString>
#include <filesystem>
#include <string>

namespace cvx {

std::string path_bytes(const QString& path);
QString path_text(const std::string& bytes);

// The same between Qt and std::filesystem (through the file layer's spelling).
QString path_text(const std::filesystem::path& path);
std::filesystem::path fs_path(const QString& path);

}  // namespace cvx
