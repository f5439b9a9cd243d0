/*
 * Gives tests a scratch folder and turns the files below a folder into plain values that can be
 * compared. A TempDir makes its folder when built and deletes it when destroyed, first using
 * set_immutable to undo attributes that would block the deletion. file_tree takes file contents
 * from read_file and lets its exceptions pass, so a file that cannot be opened does not slip
 * through as a match.
 */
#include "temp_dir.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace cvx::test {

TempDir::TempDir() : TempDir(fs::temp_directory_path()) {}

TempDir::TempDir(const fs::path& parent) {
    std::string pattern = (parent / "cvx-test-XXXXXX").string();
    // mkdtemp fills in the six X within pattern itself and makes the folder with mode 0700, so a
    // test that works there as another user must open it first. After a throw no destructor runs.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Entries of an immutable folder cannot be removed, so flags are cleared from the top down
    // before remove_all.
    set_immutable(path_, false);
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // set_immutable follows links, so going through one could change a file outside this
        // folder.
        if (!it->is_symlink()) set_immutable(it->path(), false);
    }
    fs::remove_all(path_, ec);
}

std::optional<fs::path> other_file_system_folder() {
    const fs::path shm = "/dev/shm";
    struct stat temporary {
    }, other{};
    // The mode and device are looked at only once both stat calls succeeded. Equal st_dev means
    // that the temporary folder already lies on this file system.
    if (::stat(fs::temp_directory_path().c_str(), &temporary) != 0 || ::stat(shm.c_str(), &other) != 0 ||
        !S_ISDIR(other.st_mode) || other.st_dev == temporary.st_dev || ::access(shm.c_str(), W_OK) != 0)
        return std::nullopt;
    return shm;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const std::string& bytes) {
    // A bare file name has an empty parent path, so there is no folder to make.
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::map<std::string, std::string> file_tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().lexically_relative(root).string();
        // The link's own status, so a link to a folder is recorded by its text. A file b in folder
        // a yields two keys, "a" and "a/b".
        const fs::file_status status = it->symlink_status();
        if (fs::is_symlink(status)) {
            files[name] = "<link> " + fs::read_symlink(it->path()).string();
        } else if (fs::is_directory(status)) {
            files[name] = "<folder>";
        } else if (fs::is_regular_file(status)) {
            files[name] = read_file(it->path());
        } else {
            files[name] = "<special>";
        }
    }
    return files;
}

std::set<std::string> list_names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

bool set_immutable(const fs::path& path, bool on) {
    // O_NONBLOCK keeps the open from waiting for a writer when path is a pipe.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // FS_IOC_SETFLAGS replaces the whole set, so the other attributes read above are passed
        // back unchanged.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return ok;
}

bool running_as_root() { return geteuid() == 0; }

}  // namespace cvx::test
