#pragma once
// Writing a composed skin where the user asked for it: a file, written as the
// editor's "Save skin" writes it (a 24-bit BMP under the name as given, or a PNG for
// a name ending in ".png", through a temporary file, so a failed write leaves no
// partial file), or standard output (BMP) for the name "-".

#include <string>
#include <vector>

#include "skin/picture.h"
#include "skin/skin_canvas.h"

namespace cvx::cli {

// The messages for a file that could not be written or read, as the editor words
// them (Status::message): Cannot write "<shown>": <reason>, `shown` being the file
// as the user named it.
std::string cannot_write(const std::string& shown, const std::string& reason);
std::string cannot_read(const std::string& shown, const std::string& reason);

// `shown` is the file as the user named it, for the message. Returns an empty text
// on success, else what failed and why.
std::string write_skin(const SkinCanvas& canvas, const std::string& path, const std::string& shown);

// Removes the temporary files that a killed run left beside the `targets` (those
// of files::SaveFile's "save" kind that no running program holds), as bankbuild
// does before it writes. Call it before writing into their folders.
void sweep_stale_temporaries(const std::vector<std::string>& targets);

// The format a skin is written in at `path`: PNG for a name that ends in ".png"
// (any letter case), BMP, what the game reads, for every other name.
PictureFormat skin_format_for(const std::string& path);

// Whether standard output is a terminal (where "-o -" writes no skin).
bool standard_output_is_terminal();

// Whether something other than a folder stands at `path` (a file, or a symbolic
// link that does not lead to a folder): a file that writing there would replace.
bool file_in_the_way(const std::string& path);

// The message for a file in the way of a run without --overwrite, `shown` being
// the file as the user would name it.
std::string in_the_way(const std::string& shown);

// Why the file at `path` is never replaced by a skin, not even with --overwrite:
// it exists (itself or behind a link) and does not read as a picture, so it is
// someone's list file, recipe or notes rather than an earlier skin. Empty when no
// such file stands there. `shown` names it in the message.
std::string not_a_skin_to_replace(const std::string& path, const std::string& shown);

// Whether `a` and `b` name the same existing file, however their paths spell it
// (symbolic links, hard links, "." and "..").
bool same_file(const std::string& a, const std::string& b);

// Makes the output folder `path` (and the folders above it) unless it exists.
// `given` is how the user named it. Returns an empty text, or what failed.
std::string make_output_folder(const std::string& path, const std::string& given);

}  // namespace cvx::cli
