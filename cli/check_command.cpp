// check: findings about a catalogue, one a line: <path>:<line>: <severity>: <message>.

#include <iostream>

#include "catalogue_check/catalogue_check.h"
#include "json_text.h"
#include "subcommands.h"

namespace cvx::cli {

// Prints what check_catalogue finds in the folder that take_catalogue settles on, as plain lines
// or as one JSON array; in both forms the exit code fails only for a finding of severity Error or
// for output that cannot be written.
int run_check(const Arguments& arguments) {
    SubcommandParser parser(subcommand_help("check"));
    parser.add_flag({"json"},
                    "Print the findings as one JSON array of objects with path, line, "
                    "severity and message.");
    if (auto exit = parser.parse(arguments, 0)) return *exit;
    Catalogue catalogue{std::filesystem::path()};
    if (auto exit = parser.take_catalogue(catalogue)) return *exit;

    const std::vector<Finding> findings = check_catalogue(catalogue);
    bool error = false;
    if (parser.is_set("json")) {
        std::cout << '[';
        for (std::size_t i = 0; i < findings.size(); ++i) {
            const Finding& f = findings[i];
            std::cout << (i == 0 ? "\n  " : ",\n  ") << "{\"path\": " << json_string(f.path)
                      << ", \"line\": " << f.line << ", \"severity\": \"" << severity_name(f.severity)
                      << "\", \"message\": " << json_string(f.message) << '}';
        }
        // Without findings the array is "[]" on one line; otherwise the bracket closes on a line
        // of its own.
        std::cout << (findings.empty() ? "]\n" : "\n]\n");
    } else {
        for (const Finding& f : findings)
            std::cout << f.path << ':' << f.line << ": " << severity_name(f.severity) << ": " << f.message
                      << '\n';
    }
    for (const Finding& f : findings) error = error || f.severity == Severity::Error;
    // Buffered output may fail only when it is written out, on a full disk for example, so the
    // flush comes before the exit code is chosen.
    if (!std::cout.flush()) return parser.failure("Cannot write to standard output");
    return error ? kExitFailure : kExitSuccess;
}

}  // namespace cvx::cli
