#pragma once
// Writing a composed skin where the user asked for it: a file, written as the
// editor's "Save skin" writes it (a 24-bit BMP under the name as given, or a PNG for
// a name ending in ".png", through a temporary file, so a failed write leaves no
// partial file), or standard output (BMP) for the name "-".

#include <string>
#include <vector>

#include "skin/picture.h"
#include "skin/skin_canvas.h"
#include "status/status.h"

namespace cvx::cli {

// Writes the skin to `path`. A failure names `shown`, the file as the user named
// it (Cannot write "<shown>": <reason>, as the editor words it); for standard
// output, which is no file, it says "Cannot write the skin to standard output: "
// and the reason.
Status write_skin(const SkinCanvas& canvas, const std::string& path, const std::string& shown);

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

// Whether a skin may replace what stands at `path`: a failure, naming no file,
// when a file exists there (itself or behind a link) that does not read as a
// picture, so it is someone's list file, recipe or notes rather than an earlier
// skin, which is never replaced, not even with --overwrite. `shown` names it in
// the message: <shown> exists and cannot be read as a picture (<reason>), so it is
// never written over.
Status not_a_skin_to_replace(const std::string& path, const std::string& shown);

// Whether `a` and `b` name the same existing file, however their paths spell it
// (symbolic links, hard links, "." and "..").
bool same_file(const std::string& a, const std::string& b);

// Makes the output folder `path` (and the folders above it) unless it exists.
// A failure names no file: Cannot make the output folder "<given>": <reason>,
// `given` being how the user named it.
Status make_output_folder(const std::string& path, const std::string& given);

}  // namespace cvx::cli
