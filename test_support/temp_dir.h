#pragma once
// A fresh temporary folder for a test and small file helpers.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace cvx::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in
// it (immutable flags cleared first) when the test ends.
class TempDir {
public:
    TempDir();
    // The same under `parent` (for instance a folder on another file system).
    explicit TempDir(const fs::path& parent);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// A folder for temporary files on another file system than the system's
// temporary folder (the tmpfs /dev/shm), or nothing where there is none.
std::optional<fs::path> other_file_system_folder();

std::string read_file(const fs::path& path);
// Writes `bytes` as the whole file, making missing folders.
void write_file(const fs::path& path, const std::string& bytes);

// Every entry below `root`, symbolic links not followed: a regular file as its
// content, "<folder>", "<link> " and the link's text, "<special>" for anything
// else (a pipe, a device). For "exactly this and nothing else" checks.
std::map<std::string, std::string> file_tree(const fs::path& root);

// The names in a folder (not recursive).
std::set<std::string> list_names(const fs::path& dir);

// Sets or clears the immutable attribute. Returns false when the file system or
// the process's rights do not allow it.
bool set_immutable(const fs::path& path, bool on);

// True when the tests run with root rights (which pass permission checks).
bool running_as_root();

}  // namespace cvx::test
