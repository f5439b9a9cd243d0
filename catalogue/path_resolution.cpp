#include "path_resolution.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cvx {

namespace fs = std::filesystem;

namespace {

bool equal_ignoring_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The entry of `folder` whose name equals `name` ignoring case; the first in byte
// order when several do. Empty when there is none or the folder cannot be listed.
std::string find_ignoring_case(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    std::string best;
    bool found = false;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string candidate = it->path().filename().string();
        if (equal_ignoring_case(candidate, name) && (!found || candidate < best)) {
            best = candidate;
            found = true;
        }
    }
    return found ? best : std::string();
}

}  // namespace

fs::path resolve_path(const std::string& catalogue_path) {
    fs::path result;
    std::size_t pos = 0;
    if (!catalogue_path.empty() && catalogue_path[0] == '/') {
        result = "/";
        pos = 1;
    }
    bool missing = false;  // once a component is missing, the rest cannot exist
    while (pos <= catalogue_path.size()) {
        std::size_t end = catalogue_path.find_first_of("\\/", pos);
        if (end == std::string::npos) end = catalogue_path.size();
        std::string component = catalogue_path.substr(pos, end - pos);
        pos = end + 1;
        if (component.empty()) continue;
        if (component == "." || component == "..") {
            result /= component;
            continue;
        }
        if (!missing) {
            std::error_code ec;
            fs::path exact = result / component;
            if (!fs::exists(fs::symlink_status(exact, ec))) {
                std::string match = find_ignoring_case(result, component);
                if (match.empty()) {
                    missing = true;
                } else {
                    component = match;
                }
            }
        }
        result /= component;
    }
    return result;
}

std::string open_failure_reason(const fs::path& path, int error_number) {
    std::error_code ec;
    switch (error_number) {
        case ENOENT: {
            fs::path parent = path.parent_path();
            if (!parent.empty() && !fs::is_directory(parent, ec)) return "folder not found";
            return "file not found";
        }
        case ENOTDIR:
            return "folder not found";
        case EISDIR:
            return "is a folder";
        case EACCES:
        case EPERM:
            return "permission denied";
        default:
            return std::strerror(error_number);
    }
}

bool read_whole_file(const fs::path& path, std::string& data, std::string& reason) {
    data.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = open_failure_reason(path, errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        reason = "is a folder";
        return false;
    }
    if (st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            reason = std::string("read error: ") + std::strerror(errno);
            ::close(fd);
            data.clear();
            return false;
        }
        if (got == 0) break;
        data.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

bool write_whole_file(const fs::path& path, std::string_view data, std::string& reason) {
    std::string tmp = path.string() + ".tmpXXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        reason = open_failure_reason(path, errno);
        return false;
    }
    mode_t mode;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    auto fail = [&](int error_number) {
        reason = std::string("write error: ") + std::strerror(error_number);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t put = ::write(fd, p, left);
        if (put < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        p += put;
        left -= static_cast<std::size_t>(put);
    }
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        reason = std::string("write error: ") + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        reason = open_failure_reason(path, errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace cvx
