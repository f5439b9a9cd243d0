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

namespace cvx {

// The native path to open for a catalogue path such as "face\\content.txt".
// An absolute path (leading '/') is resolved the same way from the root.
std::filesystem::path resolve_path(const std::string& catalogue_path);

}  // namespace cvx
