#include "catalogue.h"

#include <system_error>

#include "ascii_case.h"
#include "files/path_text.h"

namespace cvx {

namespace fs = std::filesystem;

namespace {

// The entry of `folder` whose name equals `name` ignoring case; the first in byte
// order when several do. Empty when there is none or the folder cannot be listed.
std::string find_ignoring_case(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    std::string best;
    bool found = false;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string candidate = files::from_fs_path(it->path().filename());
        if (equal_ignoring_ascii_case(candidate, name) && (!found || candidate < best)) {
            best = candidate;
            found = true;
        }
    }
    return found ? best : std::string();
}

}  // namespace

fs::path Catalogue::resolve(const std::string& catalogue_path) const {
    // The root ("/", or on Windows "C:\\" and its kin) is taken as it stands.
    const std::string fs_root = files::from_fs_path(files::to_fs_path(catalogue_path).root_path());
    fs::path result = files::to_fs_path(fs_root);
    // Where `result` lies: under the catalogue's root unless the path is absolute.
    const fs::path base = fs_root.empty() ? root_ : fs::path();
    std::size_t pos = fs_root.size();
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
            const fs::path folder = base / result;
            if (!fs::exists(fs::symlink_status(folder / files::to_fs_path(component), ec))) {
                std::string match = find_ignoring_case(folder, component);
                if (match.empty()) {
                    missing = true;
                } else {
                    component = match;
                }
            }
        }
        result /= files::to_fs_path(component);
    }
    return result;
}

}  // namespace cvx
