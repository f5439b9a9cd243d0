#pragma once
// std::source_location, which the failure report's call-site codes are made from.
// clang 14 with libstdc++ 12 has the <source_location> header but not the
// compiler built-in it needs, so std::source_location is missing there (the
// sanitizer and fuzz builds use that compiler): this file then supplies the same
// small interface from the older built-ins that clang 14 does have. Any compiler
// with a real std::source_location takes the standard one.

#include <version>
#if __has_include(<source_location>)
#include <source_location>
#endif

#if !defined(__cpp_lib_source_location) && defined(__clang__)
namespace std {
struct source_location {
    static constexpr source_location current(const char* file = __builtin_FILE(),
                                             const char* function = __builtin_FUNCTION(),
                                             unsigned line = __builtin_LINE(),
                                             unsigned column = __builtin_COLUMN()) noexcept {
        source_location where;
        where.file_ = file;
        where.function_ = function;
        where.line_ = line;
        where.column_ = column;
        return where;
    }
    constexpr source_location() noexcept = default;
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr unsigned line() const noexcept { return line_; }
    constexpr unsigned column() const noexcept { return column_; }

private:
    const char* file_ = "";
    const char* function_ = "";
    unsigned line_ = 0;
    unsigned column_ = 0;
};
}  // namespace std
#endif
