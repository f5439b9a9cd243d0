/*
 * Composes the closing line as plain text without touching a console: the done texts supply the
 * counts and the folder, and closing_line puts the tool's name before them or before the failure.
 */
#include "console_close.h"

#include <filesystem>
#include <system_error>

#include "files/message_text.h"
#include "files/path_text.h"

namespace cvx {

namespace {

// Only a count of exactly 1 takes the singular; 0 gives "0 WAV files".
std::string counted(std::uint64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

std::string closing_line(std::string_view tool, const RunOutcome& outcome) {
    if (outcome.failure) return std::string(tool) + " failed: " + *outcome.failure;
    if (outcome.done.empty()) return {};
    return std::string(tool) + ": " + outcome.done;
}

std::string dump_done_text(std::size_t wav_files, std::string_view folder) {
    return counted(wav_files, "WAV file", "WAV files") + " and sfx.INF written in " +
           files::message_text(folder);
}

std::string build_done_text(std::uint64_t samples, std::uint64_t bytes, std::string_view folder) {
    return "sfx.SDT and sfx.RAW built in " + files::message_text(folder) + ": " +
           counted(samples, "sample", "samples") + ", " + counted(bytes, "byte", "bytes") + " of sample data";
}

std::string current_folder_text() {
    // With an error_code the call reports a failure here instead of throwing, so a folder that
    // cannot be named does not turn a finished run into a failed one.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error || folder.empty()) return "the current folder";
    return files::from_fs_path(folder);
}

}  // namespace cvx
