#include "path_resolution.h"

#include <system_error>

#include "catalogue/ascii_case.h"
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

fs::path resolve_path(const std::string& catalogue_path) {
    // The root ("/", or on Windows "C:\\" and its kin) is taken as it stands.
    const std::string root = files::from_fs_path(files::to_fs_path(catalogue_path).root_path());
    fs::path result = files::to_fs_path(root);
    std::size_t pos = root.size();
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
            fs::path exact = result / files::to_fs_path(component);
            if (!fs::exists(fs::symlink_status(exact, ec))) {
                std::string match = find_ignoring_case(result, component);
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
