#pragma once
// The command line of the console tools. Run without arguments they do their work
// in the current folder; "--help" prints what they read and write, "--version"
// their version; anything else is a usage error, reported before any file is
// touched.

#include <functional>
#include <optional>
#include <ostream>
#include <string_view>

namespace cvx {

inline constexpr int kExitUsage = 2;

struct ToolUsage {
    std::string_view name;  // "bankdump"
    // What the tool does, reads and writes: the lines after "Usage: ...", each ended
    // by '\n'. The help adds that a good run prints nothing, and the exit codes.
    std::string_view description;
};

// Looks at the arguments behind argv[0]. Returns the exit code when the run ends
// here (help or version on `out`: 0; a usage error on `err`: 2), or nothing when
// there are no arguments and the tool is to do its work.
std::optional<int> handle_command_line(int argc, const char* const* argv, const ToolUsage& usage,
                                       std::ostream& out, std::ostream& err);

// A console tool's whole run: its command line (on standard output and standard
// error), then, without arguments, `work` under run_tool. Returns the exit code.
int run_console_tool(int argc, const char* const* argv, const ToolUsage& usage,
                     const std::function<void()>& work);

}  // namespace cvx
