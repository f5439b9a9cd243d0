/*
 * Turns the arguments into an exit code or a choice of work, then carries that work through to the
 * process's exit code. The parser only inspects the arguments and writes to the two streams it is
 * handed; an empty exit code in its result means there is work to do. The runner collects the
 * usage error, the failure text or the summary of the work in one RunOutcome, from which the
 * closing line is made. That line and the wait for a key come last, and only when the console is
 * the tool's own.
 */
#include "command_line.h"

#include <iostream>
#include <sstream>
#include <string>

#include "console_close.h"
#include "failure.h"
#include "version/version.h"

namespace cvx {

CommandLine handle_command_line(int argc, const char* const* argv, const ToolUsage& usage, std::ostream& out,
                                std::ostream& err, bool windows) {
    // This takes in argc 0 as well, so argv[1] exists from here on.
    if (argc <= 1) return {};

    const std::string_view first = argv[1];
    // Without this test an empty argument ("") would equal the empty option of a tool that has
    // none, and would start a run.
    const bool has_option = !usage.option.empty();
    const bool help = first == "--help" || (windows && first == "/?");
    if (argc == 2 && has_option && first == usage.option) return {std::nullopt, true, {}};
    if (argc == 2 && help) {
        out << "Usage: " << usage.name << " [";
        if (has_option) out << usage.option << " | ";
        out << (windows ? "--help | /? | --version]\n\n" : "--help | --version]\n\n") << usage.description
            << "\n"
            << usage.option_help
            << (windows ? "  --help, /? print this help and exit\n"
                        : "  --help     print this help and exit\n")
            << "  --version  print the version and exit\n\n"
               "Prints nothing on standard output when all goes well.\n";
        if (windows)
            out << "Started by a double-click (alone in a console of its own), it ends with a\n"
                   "line that says what it did or what failed, and waits for a key.\n";
        out << "\nExit codes: 0 success, 1 a failure (a report on standard output says which\n"
               "error, a line on standard error which file and why), 2 a usage error.\n";
        out.flush();
        return {0, false, {}};
    }
    if (argc == 2 && first == "--version") {
        out << usage.name << ' ' << kVersion << '\n';
        out.flush();
        return {0, false, {}};
    }
    // A mistyped option must never run the tool: it would rewrite files.
    const bool known = help || first == "--version" || (has_option && first == usage.option);
    std::ostringstream what;
    // "--help x" is told that it takes no further arguments, while "--bad x" is an unknown option.
    // A lone "-" is one character long and so falls through to the unexpected arguments, as does
    // "/?" when `windows` is false.
    if (argc > 2 && known)
        what << "\"" << first << "\" takes no further arguments";
    else if (first.size() > 1 && first[0] == '-')
        what << "unknown option \"" << first << "\"";
    else
        what << "unexpected argument \"" << first
             << "\": the tool takes no file names, it works in the current folder";
    err << usage.name << ": " << what.str() << "\n"
        << "Try '" << usage.name << " --help'.\n";
    err.flush();
    return {kExitUsage, false, what.str()};
}

int run_console_tool(int argc, const char* const* argv, const ToolUsage& usage,
                     const std::function<WorkDone()>& work, const std::function<WorkDone()>& option_work) {
    // Asked first: nothing the run does may change the answer.
    const bool own_console = alone_in_a_console_of_its_own();
    const CommandLine command = handle_command_line(argc, argv, usage, std::cout, std::cerr);
    int exit_code = 0;
    RunOutcome outcome;
    // Tests whether a code is present, not its value: help and version carry 0 and must end the
    // run here too. They leave the outcome empty, so the closing line is empty as well.
    if (command.exit_code) {
        exit_code = *command.exit_code;
        if (exit_code != 0) outcome.failure = command.usage_error;
    } else {
        // A tool that names an option must also pass `option_work`: calling an empty std::function
        // throws bad_function_call, which run_tool_to_end does not catch.
        const std::function<WorkDone()>& chosen = command.option ? option_work : work;
        const ToolEnd end = run_tool_to_end(argv[0], [&] {
            WorkDone done = chosen();
            // Reached only when the work returns. If it throws, `done` stays empty and the failure
            // comes from `end` instead.
            outcome.done = std::move(done.done);
            return done.exit_code;
        });
        exit_code = end.exit_code;
        outcome.failure = end.failure;
    }
    if (own_console) {
        // The prompt may bypass these streams and write straight to the console, so buffered text
        // has to go out before it.
        std::cout.flush();
        std::cerr.flush();
        wait_for_a_key_to_close(closing_line(usage.name, outcome));
    }
    return exit_code;
}

}  // namespace cvx
