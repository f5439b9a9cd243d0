#pragma once
// JSON string literals for names and paths, which are bytes: text that is valid
// UTF-8 is kept, any other text is read as Latin-1 (one character per byte), the
// way the editor shows such names.

#include <string>

namespace cvx::cli {

// `bytes` as a JSON string literal, quotes included.
std::string json_string(const std::string& bytes);

}  // namespace cvx::cli
