#pragma once
// The failure report of the console tools. The first failed operation ends the run:
// it throws ToolFailure, run_tool catches it, prints
//   Exception <class> in module <exe> at <8 hex digits>.\n<text>.\r\n
// on standard output and returns exit code 1. The hex digits are a stable code of
// the call site that failed, derived from its source file and line.

#include <cstdint>
#include <exception>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace cvx {

// Error numbers with a text of their own; any other number reads "I/O error N".
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorInvalidFilename = 3;
inline constexpr int kErrorTooManyOpenFiles = 4;
inline constexpr int kErrorAccessDenied = 5;
inline constexpr int kErrorReadBeyondEnd = 100;
inline constexpr int kErrorDiskFull = 101;

enum class FailureKind { InOut, OutOfMemory };

class ToolFailure : public std::exception {
public:
    ToolFailure(FailureKind kind, int error, std::uint32_t site) : kind_(kind), error_(error), site_(site) {}

    FailureKind kind() const { return kind_; }
    int error() const { return error_; }  // meaningful for FailureKind::InOut
    std::uint32_t site() const { return site_; }
    const char* what() const noexcept override { return "sound bank tool failure"; }

private:
    FailureKind kind_;
    int error_;
    std::uint32_t site_;
};

// A code that looks like an address and tells call sites apart: the file's name
// picks a 4 KiB page, the line an offset in it.
std::uint32_t site_code(const std::source_location& where);

[[noreturn]] void fail_io(int error, const std::source_location& where);
[[noreturn]] void fail_out_of_memory(const std::source_location& where);

// "File not found", ..., "I/O error 1117" for an error number.
std::string error_text(int error);

// The whole report, CR LF included.
std::string format_report(FailureKind kind, int error, std::string_view module, std::uint32_t site);

// The executable's file name without its folder ("bankdump", "bankdump.exe").
std::string module_name_from_path(std::string_view path);

// Runs a tool's main sequence: 0 when it completes, 1 after printing the report of
// the failure that stopped it.
int run_tool(const char* argv0, const std::function<void()>& main_sequence);

}  // namespace cvx
