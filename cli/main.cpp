// corvatex-cli: the skin editor's work without a window. Composes, batches, draws
// random skins, imports parts, counts and checks a catalogue from the command line.
// Needs no display: Qt Core and Gui only (no application object that would want
// a window system).

#include <QCoreApplication>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "files/interrupt_cleanup.h"
#include "files/path_text.h"
#include "subcommands.h"
#include "version/version.h"

namespace {

using namespace cvx::cli;

struct Subcommand {
    const char* name;
    int (*run)(const Arguments&);
    const char* summary;
};

constexpr Subcommand kSubcommands[] = {
    {"compose", run_compose, "compose one skin from part names"},
    {"batch", run_batch, "compose one skin per row of a CSV recipe file"},
    {"random", run_random, "compose random skins, with a recipe.csv that makes them again"},
    {"import", run_import, "cut parts out of a skin into the catalogue"},
    {"stats", run_stats, "count the catalogue's parts per category"},
    {"check", run_check, "check a catalogue before publishing it"},
};

void print_usage(std::ostream& out) {
    out << "Usage: " << kProgramName << " <subcommand> [options]\n"
        << "       " << kProgramName << " <subcommand> --help\n"
        << "       " << kProgramName << " --version\n\n"
        << "The skin editor's work without a window, on the catalogue in the current folder\n"
        << "or the one given with -C DIR. Where the current folder holds none, the catalogue\n"
        << "the editor would use is taken, and named on standard error: the catalogue it\n"
#ifdef _WIN32
        << "used last, then catalogue\\ beside corvatex-cli.exe, then the working catalogue\n"
        << "%LOCALAPPDATA%\\Corvatex\\catalogue when it exists (in a portable copy, one\n"
        << "with portable.txt beside the program, catalogue\\ there comes first).\n"
#else
        << "used last, then the working catalogue\n"
        << "${XDG_DATA_HOME:-~/.local/share}/corvatex/catalogue when it exists.\n"
#endif
        << "\nSubcommands:\n";
    for (const Subcommand& s : kSubcommands)
        out << "  " << s.name << std::string(10 - std::strlen(s.name), ' ') << s.summary << '\n';
    out << "\nExit codes: 0 success, 1 a failure (or, for check, an error found), 2 a usage error.\n";
}

// The catalogue option may stand before the subcommand, as "git -C DIR" and
// "make -C DIR" have it: "-C DIR check" is read as "check -C DIR".
Arguments catalogue_option_after_subcommand(Arguments arguments) {
    std::vector<std::string> moved;
    std::size_t at = 0;
    while (at < arguments.size()) {
        const std::string& argument = arguments[at];
        if ((argument == "-C" || argument == "--catalogue") && at + 1 < arguments.size()) {
            moved.insert(moved.end(), {argument, arguments[at + 1]});
            at += 2;
        } else if (argument.rfind("--catalogue=", 0) == 0 ||
                   (argument.size() > 2 && argument.rfind("-C", 0) == 0)) {
            moved.push_back(argument);
            at += 1;
        } else {
            break;
        }
    }
    if (moved.empty()) return arguments;
    if (at >= arguments.size()) return {};  // no subcommand after the option
    Arguments reordered{arguments[at]};
    reordered.insert(reordered.end(), moved.begin(), moved.end());
    reordered.insert(reordered.end(), arguments.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                     arguments.end());
    return reordered;
}

}  // namespace

int main(int argc, char** argv) {
    cvx::files::set_path_encoding(cvx::files::PathEncoding::Utf8);
    // A run that is stopped (Ctrl+C, kill, a closed terminal) leaves no temporary
    // file behind.
    cvx::files::remove_temporaries_on_signals();

    // Qt sees only the program's name: the arguments are ours, as bytes.
    int qt_argc = 1;
    char qt_name[] = "corvatex-cli";
    char* qt_argv[] = {qt_name, nullptr};
    QCoreApplication application(qt_argc, qt_argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgramName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(cvx::kVersion));

    // On Windows the arguments come from the wide command line as UTF-8, the form in
    // which every path of this program is spelled (and read by Qt).
    const Arguments arguments = catalogue_option_after_subcommand(cvx::files::program_arguments(argc, argv));
    if (arguments.empty()) {
        std::cerr << kProgramName << ": name a subcommand\n";
        print_usage(std::cerr);
        return kExitUsage;
    }
    const std::string& first = arguments.front();
    if (first == "--help" || first == "-h" || first == "help") {
        print_usage(std::cout);
        return kExitSuccess;
    }
    if (first == "--version") {
        if (arguments.size() > 1) {
            std::cerr << kProgramName << ": \"--version\" takes no further arguments\nTry '" << kProgramName
                      << " --help'.\n";
            return kExitUsage;
        }
        std::cout << kProgramName << ' ' << cvx::kVersion << '\n';
        return kExitSuccess;
    }
    for (const Subcommand& s : kSubcommands)
        if (first == s.name) return s.run(arguments);
    std::cerr << kProgramName << ": unknown subcommand \"" << first << "\"\nTry '" << kProgramName
              << " --help'.\n";
    return kExitUsage;
}
