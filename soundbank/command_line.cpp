#include "command_line.h"

#include <iostream>
#include <string>

#include "failure.h"

#ifndef CVX_VERSION
#error "CVX_VERSION must be defined by the build"
#endif

namespace cvx {

CommandLine handle_command_line(int argc, const char* const* argv, const ToolUsage& usage, std::ostream& out,
                                std::ostream& err) {
    if (argc <= 1) return {};

    const std::string_view first = argv[1];
    const bool has_option = !usage.option.empty();
    if (argc == 2 && has_option && first == usage.option) return {std::nullopt, true};
    if (argc == 2 && first == "--help") {
        out << "Usage: " << usage.name << " [";
        if (has_option) out << usage.option << " | ";
        out << "--help | --version]\n\n"
            << usage.description << "\n"
            << usage.option_help
            << "  --help     print this help and exit\n"
               "  --version  print the version and exit\n\n"
               "Prints nothing on standard output when all goes well.\n\n"
               "Exit codes: 0 success, 1 a failure (a report on standard output says which\n"
               "error, a line on standard error which file and why), 2 a usage error.\n";
        out.flush();
        return {0};
    }
    if (argc == 2 && first == "--version") {
        out << usage.name << ' ' << CVX_VERSION << '\n';
        out.flush();
        return {0};
    }
    // A mistyped option must never run the tool: it would rewrite files.
    const bool known = first == "--help" || first == "--version" || (has_option && first == usage.option);
    if (argc > 2 && known)
        err << usage.name << ": \"" << first << "\" takes no further arguments\n";
    else if (first.size() > 1 && first[0] == '-')
        err << usage.name << ": unknown option \"" << first << "\"\n";
    else
        err << usage.name << ": unexpected argument \"" << first
            << "\": the tool takes no file names, it works in the current folder\n";
    err << "Try '" << usage.name << " --help'.\n";
    err.flush();
    return {kExitUsage};
}

int run_console_tool(int argc, const char* const* argv, const ToolUsage& usage,
                     const std::function<void()>& work, const std::function<int()>& option_work) {
    const CommandLine command = handle_command_line(argc, argv, usage, std::cout, std::cerr);
    if (command.exit_code) return *command.exit_code;
    if (command.option) return run_tool_for_code(argv[0], option_work);
    return run_tool(argv[0], work);
}

}  // namespace cvx
