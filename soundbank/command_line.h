#pragma once
// The command line of the console tools. Run without arguments they do their work
// in the current folder; "--help" prints what they read and write, "--version"
// their version; a tool may have one option of its own that runs it another way
// (bankbuild's "--check"); anything else is a usage error, reported before any
// file is touched.

#include <functional>
#include <optional>
#include <ostream>
#include <string_view>

namespace cvx {

inline constexpr int kExitUsage = 2;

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
};

// Looks at the arguments behind argv[0]: help or version on `out` (exit code 0), a
// usage error on `err` (2), or the run to do.
CommandLine handle_command_line(int argc, const char* const* argv, const ToolUsage& usage, std::ostream& out,
                                std::ostream& err);

// A console tool's whole run: its command line (on standard output and standard
// error), then, without arguments, `work` under run_tool, or, with the tool's own
// option, `option_work` (which returns its exit code). Returns the exit code.
int run_console_tool(int argc, const char* const* argv, const ToolUsage& usage,
                     const std::function<void()>& work, const std::function<int()>& option_work = {});

}  // namespace cvx
