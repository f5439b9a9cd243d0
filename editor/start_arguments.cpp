#include "start_arguments.h"

#include <system_error>

namespace cvx {

namespace fs = std::filesystem;

StartArguments read_start_arguments(const std::vector<std::string>& arguments,
                                    const fs::path& current_folder) {
    StartArguments result;
    std::vector<fs::path> paths;
    for (const std::string& argument : arguments)
        if (!argument.empty()) paths.push_back(current_folder / argument);
    if (paths.empty()) return result;

    std::error_code ec;
    const fs::file_status first = fs::status(paths[0], ec);
    if (fs::is_directory(first) || !fs::exists(first)) {
        result.catalogue_folder = paths[0];
        if (paths.size() > 1) result.picture = paths[1];
    } else {
        result.picture = paths[0];
    }
    return result;
}

}  // namespace cvx
