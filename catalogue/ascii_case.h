#pragma once
// ASCII letter case, the only case the catalogue folds (as the file systems that
// hold catalogues all do): bytes above 127 stand for themselves.

#include <algorithm>
#include <string>
#include <string_view>

namespace cvx {

inline constexpr char ascii_lower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

inline std::string ascii_lowered(std::string_view text) {
    std::string lowered(text);
    for (char& ch : lowered) ch = ascii_lower(ch);
    return lowered;
}

inline bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

// Byte order with the ASCII letters folded to lower case (bytes above 127 by value).
inline bool less_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(ascii_lower(x)) < static_cast<unsigned char>(ascii_lower(y));
    });
}

}  // namespace cvx
