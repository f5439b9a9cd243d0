#pragma once
// Text from outside (a file name, a CSV cell, a list-file line) quoted for a
// message to the user: a message must stay one readable line whatever the text
// holds, and must not grow with it.

#include <cstddef>
#include <string>
#include <string_view>

namespace cvx::files {

// How many bytes of a quoted text a message shows before it cuts the rest.
inline constexpr std::size_t kQuotedTextLimit = 300;

// `text` for a message, without quotes: control characters (codes 0 to 31 and
// 127) written as \n, \r, \t or \xNN, everything else as it is; a text longer
// than `limit` bytes is cut at a character boundary and ends in "…".
std::string message_text(std::string_view text, std::size_t limit = kQuotedTextLimit);

// The same in double quotes: "name".
std::string quoted_text(std::string_view text, std::size_t limit = kQuotedTextLimit);

}  // namespace cvx::files
