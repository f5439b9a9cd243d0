/*
 * Converts path strings to and from std::filesystem paths and reads the program's arguments. On
 * Windows widen() and narrow() look up g_encoding at every call, so it must be set before
 * program_arguments() and before the first conversion: a string made under one encoding would be
 * misread under the other. On POSIX the bytes pass through and the setting has no effect.
 */
#include "path_text.h"

#ifdef _WIN32
#include "win32_detail.h"
// after <windows.h>
#include <shellapi.h>
#endif

namespace cvx::files {

namespace {

PathEncoding g_encoding = PathEncoding::Ansi;

}  // namespace

void set_path_encoding(PathEncoding encoding) { g_encoding = encoding; }

std::string shown_path(std::string path) {
#ifdef _WIN32
    for (char& c : path)
        if (c == '/') c = '\\';
#endif
    return path;
}

PathEncoding path_encoding() { return g_encoding; }

#ifdef _WIN32

namespace {

unsigned path_code_page() { return g_encoding == PathEncoding::Utf8 ? CP_UTF8 : CP_ACP; }

}  // namespace

namespace detail {

// The first call, without a buffer, only returns the length needed; the second fills the string.
// Since the size is passed explicitly, no terminating NUL is counted. A failed conversion gives an
// empty string.
std::wstring widen(const std::string& text) {
    if (text.empty()) return {};
    const unsigned code_page = path_code_page();
    const int n = MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string narrow(const std::wstring& wide) {
    if (wide.empty()) return {};
    const unsigned code_page = path_code_page();
    const int n = WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(code_page, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n, nullptr,
                            nullptr);
    return text;
}

}  // namespace detail

std::filesystem::path to_fs_path(const std::string& path) {
    return std::filesystem::path(detail::widen(path));
}

std::string from_fs_path(const std::filesystem::path& path) { return detail::narrow(path.native()); }

std::vector<std::string> program_arguments(int argc, char** argv) {
    // The C runtime's argv is in the ANSI code page, which cannot hold every name.
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // Skips the program's name, but with argc 0 there is none, and starting at argv + 1 would put
    // the start of the range behind its end.
    if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(detail::narrow(wide[i]));
    // The array and its strings are one block, so it is released only after every argument has
    // been copied.
    LocalFree(wide);
    return arguments;
}

#else

std::filesystem::path to_fs_path(const std::string& path) { return std::filesystem::path(path); }

std::string from_fs_path(const std::filesystem::path& path) { return path.native(); }

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

#endif

}  // namespace cvx::files
