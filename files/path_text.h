#pragma once
// How the programs' path strings are spelled, and their std::filesystem form.
//
// On POSIX a path is bytes, used as given. On Windows a narrow path is turned into
// the system's UTF-16 form: the console tools read it in the ANSI code page (their
// listing is ANSI text, as Notepad writes it), the Qt programs as UTF-8 (the form
// in which every path leaves Qt), so that a folder such as "C:\Users\Jürgen\Skins"
// works whatever the code page. A program chooses once, at its start.

#include <filesystem>
#include <string>
#include <vector>

namespace cvx::files {

enum class PathEncoding {
    Ansi,  // the ANSI code page (the default)
    Utf8,
};

// Chooses how narrow paths are read and written from now on (only Windows cares).
void set_path_encoding(PathEncoding encoding);
PathEncoding path_encoding();

// A path string as a std::filesystem path, and back, in the chosen encoding.
// (std::filesystem itself reads narrow strings in its own way on Windows.)
std::filesystem::path to_fs_path(const std::string& path);
std::string from_fs_path(const std::filesystem::path& path);

// A path as messages show it, in the platform's spelling: on Windows every slash
// becomes a backslash ("C:/Users/x/a.bmp" from a Qt dialog reads
// "C:\Users\x\a.bmp"); elsewhere unchanged.
std::string shown_path(std::string path);

// The program's arguments after its name, in the chosen encoding (on Windows taken
// from the wide command line, as the C runtime's argv is ANSI only).
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace cvx::files
