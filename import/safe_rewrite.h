#pragma once
// Replacing a file's whole content so that a failure can never leave it empty or
// cut short.

#include <filesystem>
#include <string>
#include <string_view>

namespace cvx {

// Writes `bytes` to a new file beside `target`, flushes it to the disk and renames
// it over `target`. At every moment the file at `target` holds either its old
// content or the new content in full. The new file keeps the old file's
// permissions; a symbolic link is followed and the file it names is replaced.
// On failure the temporary file is removed, `target` is left as it was, `reason`
// (when given) says what failed, and the result is false.
bool rewrite_file(const std::filesystem::path& target, std::string_view bytes,
                  std::string* reason = nullptr);

}  // namespace cvx
