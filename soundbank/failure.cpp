/*
 * Carries a failure from the call site that met it to the tool's exit code. The fail functions
 * throw a ToolFailure holding a site code, and steps further out may add a note naming the file.
 * The three run functions are layers over run_tool_to_end, the one place that catches: it prints
 * the note, then the report, and hands back the exit code with the text for the closing line.
 */
#include "failure.h"

#include <cstdio>
#include <iostream>
#include <new>

#include "file_io.h"
#include "files/message_text.h"
#include "files/standard_output.h"

namespace cvx {

std::uint32_t site_code(const std::source_location& where) {
    // Only the file's own name is hashed, so building from another folder leaves the codes
    // unchanged.
    const std::string file = module_name_from_path(where.file_name());
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : file) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return 0x00400000u | ((hash & 0xFFu) << 12) | (where.line() & 0xFFFu);
}

void fail_io(int error, const std::source_location& where) {
    throw ToolFailure(FailureKind::InOut, error, site_code(where));
}

void fail_out_of_memory(const std::source_location& where) {
    throw ToolFailure(FailureKind::OutOfMemory, 0, site_code(where));
}

void fail_io(int error, const std::source_location& where, std::string note) {
    throw ToolFailure(FailureKind::InOut, error, site_code(where), std::move(note));
}

void fail_out_of_memory(const std::source_location& where, std::string note) {
    throw ToolFailure(FailureKind::OutOfMemory, 0, site_code(where), std::move(note));
}

std::string ToolFailure::reason() const {
    // An out-of-memory failure is thrown with error number 0, which has no meaning and must not
    // reach error_text.
    return kind_ == FailureKind::InOut ? error_text(error_) : std::string("Out of memory");
}

void ToolFailure::set_note(std::string note) {
    if (note_.empty()) note_ = std::move(note);
}

std::string file_note(std::string_view file, std::string_view text) {
    std::string note = files::message_text(file);
    note += ": ";
    note += text;
    return note;
}

std::string error_text(int error) {
    switch (error) {
        case kErrorFileNotFound:
            return "File not found";
        case kErrorInvalidFilename:
            return "Invalid filename";
        case kErrorTooManyOpenFiles:
            return "Too many open files";
        case kErrorAccessDenied:
            return "File access denied";
        case kErrorReadBeyondEnd:
            return "Read beyond end of file";
        case kErrorDiskFull:
            return "Disk full";
        default:
            return "I/O error " + std::to_string(error);
    }
}

std::string format_report(FailureKind kind, int error, std::string_view module, std::uint32_t site) {
    const bool io = kind == FailureKind::InOut;
    const std::string text = io ? error_text(error) : std::string("Out of memory");
    // Eight hex digits and the terminating null: a 32-bit site fills it exactly.
    char address[9];
    std::snprintf(address, sizeof address, "%08X", static_cast<unsigned>(site));

    std::string report = "Exception ";
    report += io ? "EInOutError" : "EOutOfMemory";
    report += " in module ";
    report += module;
    report += " at ";
    report += address;
    report += ".\n";
    report += text;
    if (text.empty() || text.back() != '.') report += '.';
    report += "\r\n";
    return report;
}

std::string module_name_from_path(std::string_view path) {
    // Both separators count on every system. A path without one is returned whole, and one that
    // ends in a separator gives an empty name.
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

int run_tool(const char* argv0, const std::function<void()>& main_sequence) {
    return run_tool_for_code(argv0, [&main_sequence] {
        main_sequence();
        return 0;
    });
}

int run_tool_for_code(const char* argv0, const std::function<int()>& main_sequence) {
    return run_tool_to_end(argv0, main_sequence).exit_code;
}

ToolEnd run_tool_to_end(const char* argv0, const std::function<int()>& main_sequence) {
    // Allocations that no step names a file for report like a sample that does not
    // fit, from this site.
    const auto unattributed = std::source_location::current();
    // Two levels are needed because a handler does not catch what a sibling handler of the same
    // try throws: the inner one turns bad_alloc into a ToolFailure, and the outer one then reports
    // it like any other. Exceptions of other types pass through both.
    try {
        try {
            return {main_sequence(), std::nullopt};
        } catch (const std::bad_alloc&) {
            fail_out_of_memory(unattributed);
        }
    } catch (const ToolFailure& failure) {
        // std::endl flushes, so the note is out before the report is written.
        if (!failure.note().empty()) std::cerr << failure.note() << std::endl;
        // Nothing is left to tell the user when even the report cannot be written.
        (void)files::write_standard_output(
            format_report(failure.kind(), failure.error(), executable_name(argv0), failure.site()));
        return {1, failure.note().empty() ? failure.reason() : failure.note()};
    }
}

}  // namespace cvx
