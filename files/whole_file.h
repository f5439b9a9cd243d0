#pragma once
// Reading and rewriting a file as a whole.

#include <string>
#include <string_view>

#include "file.h"

namespace cvx::files {

// The whole content of the file at `path` into `data` (empty on failure).
[[nodiscard]] Error read_whole_file(const std::string& path, std::string& data);

// Makes `data` the whole content of the file at `path` through a SaveFile: on
// failure the file is as it was and no temporary file is left.
[[nodiscard]] Error write_whole_file(const std::string& path, std::string_view data);

}  // namespace cvx::files
