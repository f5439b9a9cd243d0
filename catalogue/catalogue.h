#pragma once
// Where a catalogue lies, and how its paths find their files.
//
// Catalogue paths are written the Windows way: relative, with backslashes, and
// matched without regard to letter case. They are resolved under the catalogue's
// root folder, the one that holds the eight category folders: both '\\' and '/'
// separate components; each component that does not exist with its exact spelling
// is looked up in its folder ignoring ASCII case (the first match in byte order
// wins when several differ only in case); a component that has no match keeps its
// spelling, so opening the result fails with "not found".

#include <filesystem>
#include <string>

namespace cvx {

class Catalogue {
public:
    // The catalogue whose root folder is `root`; an empty root is the working folder.
    explicit Catalogue(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }

    // `catalogue_path` relative to the root, spelled as found on disk
    // ("face\\NORMAL.gif" -> "Face/normal.gif"): the form messages name. An
    // absolute path (leading '/') is resolved the same way from the file system's root.
    std::filesystem::path resolve(const std::string& catalogue_path) const;
    // The file to open: resolve() under the root.
    std::filesystem::path locate(const std::string& catalogue_path) const {
        return root_ / resolve(catalogue_path);
    }

private:
    std::filesystem::path root_;
};

}  // namespace cvx
