#pragma once
// The failure report of the console tools. The first failed operation ends the run:
// it throws ToolFailure, run_tool catches it, prints
//   Exception <class> in module <exe> at <8 hex digits>.\n<text>.\r\n
// on standard output and returns exit code 1. The hex digits are a stable code of
// the call site that failed, derived from its source file and line. Before the
// report, one line on standard error names the file the failure was about and
// says what went wrong there (the failure's note).

#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "source_location.h"

namespace cvx {

// Error numbers with a text of their own; any other number reads "I/O error N".
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorInvalidFilename = 3;
inline constexpr int kErrorTooManyOpenFiles = 4;
inline constexpr int kErrorAccessDenied = 5;
inline constexpr int kErrorReadBeyondEnd = 100;
inline constexpr int kErrorDiskFull = 101;
// Numbers of Windows' own table for failures that are no file operation: a file
// whose content is invalid (ERROR_INVALID_DATA), and one in a form the tools do
// not read (ERROR_NOT_SUPPORTED). The report says "I/O error 13" or "I/O error 50";
// the note on standard error says what is wrong.
inline constexpr int kErrorInvalidData = 13;
inline constexpr int kErrorNotSupported = 50;

enum class FailureKind { InOut, OutOfMemory };

class ToolFailure : public std::exception {
public:
    ToolFailure(FailureKind kind, int error, std::uint32_t site, std::string note = {})
        : kind_(kind), error_(error), site_(site), note_(std::move(note)) {}

    FailureKind kind() const { return kind_; }
    int error() const { return error_; }  // meaningful for FailureKind::InOut
    std::uint32_t site() const { return site_; }
    const char* what() const noexcept override { return "sound bank tool failure"; }

    // The report's text: "File not found", ..., "Out of memory".
    std::string reason() const;

    // The line for standard error (without its line end): the file's name, what
    // failed and why. Empty until a step that knows the file fills it in.
    const std::string& note() const { return note_; }
    // Sets the note unless one is set already: the innermost step knows best.
    void set_note(std::string note);

private:
    FailureKind kind_;
    int error_;
    std::uint32_t site_;
    std::string note_;
};

// A code that looks like an address and tells call sites apart: the file's name
// picks a 4 KiB page, the line an offset in it.
std::uint32_t site_code(const std::source_location& where);

[[noreturn]] void fail_io(int error, const std::source_location& where);
[[noreturn]] void fail_out_of_memory(const std::source_location& where);
// The same with the note for standard error.
[[noreturn]] void fail_io(int error, const std::source_location& where, std::string note);
[[noreturn]] void fail_out_of_memory(const std::source_location& where, std::string note);

// "<file>: <text>", the file's name quoted for a message (files/message_text.h).
std::string file_note(std::string_view file, std::string_view text);

// Runs `step`. A failure in it that has no note yet gets
// "<file>: <doing>: <reason>", as in "sfx.INF: cannot open: File not found"; an
// allocation that fails in it becomes the "Out of memory" failure with that note.
template <class Step>
decltype(auto) naming_file(std::string_view file, std::string_view doing, Step&& step,
                           const std::source_location& where = std::source_location::current()) {
    try {
        return std::forward<Step>(step)();
    } catch (ToolFailure& failure) {
        if (failure.note().empty())
            failure.set_note(file_note(file, std::string(doing) + ": " + failure.reason()));
        throw;
    } catch (const std::bad_alloc&) {
        fail_out_of_memory(where, file_note(file, std::string(doing) + ": Out of memory"));
    }
}

// "File not found", ..., "I/O error 1117" for an error number.
std::string error_text(int error);

// The whole report, CR LF included.
std::string format_report(FailureKind kind, int error, std::string_view module, std::uint32_t site);

// The executable's file name without its folder ("bankdump", "bankdump.exe").
std::string module_name_from_path(std::string_view path);

// Runs a tool's main sequence: 0 when it completes, 1 after printing the note of
// the failure that stopped it on standard error and its report on standard output.
int run_tool(const char* argv0, const std::function<void()>& main_sequence);
// The same for a run that ends with an exit code of its own (bankbuild --check).
int run_tool_for_code(const char* argv0, const std::function<int()>& main_sequence);

// How run_tool_to_end ended: the exit code and, after a failure, what stopped the
// run (the failure's note, or the report's text when it has none).
struct ToolEnd {
    int exit_code = 0;
    std::optional<std::string> failure;
};
// run_tool_for_code, telling what stopped a run that failed.
ToolEnd run_tool_to_end(const char* argv0, const std::function<int()>& main_sequence);

}  // namespace cvx
