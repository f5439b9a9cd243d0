#pragma once
// Reading and rewriting whole files of the catalogue, skins and part pictures
// through the file layer (files/), with the reasons that the editor's messages
// give: "file not found", "folder not found", "is a folder", "permission denied",
// or the system's own words.

#include <filesystem>
#include <string>
#include <string_view>

#include "files/file.h"
#include "status/result.h"
#include "status/status.h"

namespace cvx {

// Why reading `path` failed with `error` (an operating-system error number),
// looking at the file system where the number alone does not tell.
std::string read_failure_reason(const std::filesystem::path& path, files::Error error);

// Why rewriting `path` failed with `error`.
std::string write_failure_reason(const std::filesystem::path& path, files::Error error);

// Reads a whole file. A failure names `path` (files::from_fs_path) and the reason.
Result<std::string> read_whole_file(const std::filesystem::path& path);

// Makes `data` the whole new content of `path` safely (files/save_file.h): a
// temporary file beside it, on the disk before it takes the old file's place, so a
// failure never leaves the old file cut or empty. A symbolic link is written
// through; an existing file keeps its permission bits; a read-only file is not
// replaced. A failure names `path` and the reason, and leaves no temporary file.
Status write_whole_file(const std::filesystem::path& path, std::string_view data);

// The same for a path given as the programs spell it (files/path_text.h): bytes,
// which on Windows are not what std::filesystem makes of a narrow string.
std::string read_failure_reason(const std::string& path, files::Error error);
std::string write_failure_reason(const std::string& path, files::Error error);
Result<std::string> read_whole_file(const std::string& path);
Status write_whole_file(const std::string& path, std::string_view data);

}  // namespace cvx
