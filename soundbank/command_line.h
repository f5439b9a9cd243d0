#pragma once
// The command line of the console tools. Run without arguments they do their work
// in the current folder; "--help" prints what they read and write (on Windows
// "/?" as well, as Windows programs answer it), "--version" their version; a tool
// may have one option of its own that runs it another way (bankbuild's
// "--check"); anything else is a usage error, reported before any file is
// touched.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace cvx {

inline constexpr int kExitUsage = 2;

// Whether the command line follows Windows' customs: "/?" asks for the help, and
// the help says what a double-click does (console_close.h).
#ifdef _WIN32
inline constexpr bool kWindowsCommandLine = true;
#else
inline constexpr bool kWindowsCommandLine = false;
#endif

struct ToolUsage {
    std::string_view name;  // "bankdump"
    // What the tool does, reads and writes: the lines after "Usage: ...", each ended
    // by '\n'. The help adds the options, that a good run prints nothing on
    // standard output, and the exit codes.
    std::string_view description;
    // The tool's own option ("--check"), or empty, and its lines in the help, each
    // ended by '\n' and indented as the help's list of options.
    std::string_view option = {};
    std::string_view option_help = {};
};

// What the command line asks for.
struct CommandLine {
    std::optional<int> exit_code;  // the run ends here with this code (help, version, usage error)
    bool option = false;           // otherwise: run with the tool's own option
    std::string usage_error;       // for a usage error: what is wrong, as the first line on `err` says it
};

// Looks at the arguments behind argv[0]: help or version on `out` (exit code 0), a
// usage error on `err` (2), or the run to do. With `windows`, "/?" is "--help",
// and the help says so and what a double-click does.
CommandLine handle_command_line(int argc, const char* const* argv, const ToolUsage& usage, std::ostream& out,
                                std::ostream& err, bool windows = kWindowsCommandLine);

// What a tool's work did: its exit code, and what it did in words for the line
// that closes a console of its own (console_close.h).
struct WorkDone {
    int exit_code = 0;
    std::string done;
};

// A console tool's whole run: its command line (on standard output and standard
// error), then, without arguments, `work` under run_tool, or, with the tool's own
// option, `option_work`. Returns the exit code. When the tool is alone in a
// console of its own (started by a double-click), it then says in one line what
// it did or what failed and waits for a key before the console closes; otherwise
// it prints nothing more.
int run_console_tool(int argc, const char* const* argv, const ToolUsage& usage,
                     const std::function<WorkDone()>& work,
                     const std::function<WorkDone()>& option_work = {});

}  // namespace cvx
