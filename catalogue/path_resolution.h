#pragma once
// Catalogue paths are written the Windows way: relative, with backslashes, and
// matched without regard to letter case. On a file system that tells case apart
// they resolve like this, against the working folder of the moment of the call:
// both '\\' and '/' separate components; each component that does not exist with
// its exact spelling is looked up in its folder ignoring ASCII case (the first
// match in byte order wins when several differ only in case); a component that has
// no match keeps its spelling, so opening the result fails with "not found".

#include <filesystem>
#include <string>
#include <string_view>

namespace cvx {

// The native path to open for a catalogue path such as "face\\content.txt".
// An absolute path (leading '/') is resolved the same way from the root.
std::filesystem::path resolve_path(const std::string& catalogue_path);

// Human-readable reason why opening `path` for reading failed, from errno and the
// state of the file system: "file not found", "folder not found", "is a folder",
// "permission denied", or the system's text.
std::string open_failure_reason(const std::filesystem::path& path, int error_number);

// Reads a whole file. On failure returns false and sets `reason`.
bool read_whole_file(const std::filesystem::path& path, std::string& data, std::string& reason);

// Writes `data` as the whole new content of `path` through a temporary file beside it
// that is renamed over the target once complete, so a failure never leaves the old
// file cut or empty. An existing file keeps its permission bits. On failure returns
// false, sets `reason` and leaves no temporary file behind.
bool write_whole_file(const std::filesystem::path& path, std::string_view data,
                      std::string& reason);

}  // namespace cvx
