#pragma once
// What every subcommand of corvatex-cli shares: the exit codes, parsing its
// arguments with QCommandLineParser (--help, -C/--catalogue, usage errors), paths
// given on the command line, the catalogue folder they work on (never entered: the
// working folder stays as it was) and messages.
//
// Arguments are bytes: file names reach the file system exactly as typed, whatever
// their encoding. They are carried through the parser as Latin-1 text (one
// character per byte), which gives every byte back unchanged. Part names are text:
// they are matched and imported by their letters (catalogue/list_text.h: UTF-8,
// else the ANSI code page; on Windows the arguments always arrive as UTF-8).

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "part_catalogue.h"
#include "status/status.h"
#include "subcommand_help.h"

namespace cvx::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // something failed, or check found an error
inline constexpr int kExitUsage = 2;    // unknown option, missing or bad argument

inline constexpr const char* kProgramName = "corvatex-cli";

// The command line as bytes, one entry per argument: argv[1] (the subcommand)
// first, then the subcommand's own arguments.
using Arguments = std::vector<std::string>;

// "corvatex-cli: compose: <message>" on standard error.
void report(const std::string& subcommand, const std::string& message);

class SubcommandParser {
public:
    // `synopsis` follows "Usage: corvatex-cli <name> " in the help text.
    SubcommandParser(std::string name, const std::string& synopsis, const std::string& description);
    // The parser of the subcommand `help` tells of (subcommand_help.h).
    explicit SubcommandParser(const SubcommandHelp& help)
        : SubcommandParser(help.name, help.synopsis, help.description) {}

    // An option with a value; names as for QCommandLineOption ("o", "output").
    void add_value_option(const QStringList& names, const std::string& description,
                          const std::string& value_name);
    void add_flag(const QStringList& names, const std::string& description);
    void add_positional(const std::string& name, const std::string& description);

    // Parses the arguments behind the subcommand. Returns an exit code when the run
    // ends here: --help (help on standard output, 0) or a usage error (2, reported).
    // Checks that exactly `positionals` positional arguments are given.
    std::optional<int> parse(const Arguments& arguments, int positionals);

    bool is_set(const QString& name) const { return parser_.isSet(name); }
    // The value of an option as the bytes given.
    std::string value(const QString& name) const;
    std::string positional(int index) const;

    // Reports a usage error (with the hint to --help) and returns 2.
    int usage_error(const std::string& message) const;
    // Reports a failure and returns 1.
    int failure(const std::string& message) const;
    // Reports `failure`'s message (Status::message) and returns 1.
    int failure(const Status& failure) const { return this->failure(failure.message()); }

    // A file named on the command line as messages name it: unchanged without -C,
    // else made absolute (absolute_path), so that a message about it cannot be read
    // as a path in the catalogue folder.
    std::string path_argument(const std::string& given) const;

    // The catalogue of -C; without -C the current folder's, and where that holds
    // none, the one the editor would find (catalogue_elsewhere). Returns an exit
    // code when -C names a folder that cannot be used.
    std::optional<int> take_catalogue(Catalogue& catalogue) const;

    // Where the current folder holds no catalogue: the catalogue the editor would
    // use, looked for in the same order (the catalogue used last, catalogue\ beside
    // the program on Windows and in portable copies, the working catalogue when it
    // exists; none is ever made here), named in a line on standard error.
    std::optional<std::filesystem::path> catalogue_elsewhere() const;

    // take_catalogue, then reads its eight part lists as the editor does at
    // start-up. Returns an exit code when either fails.
    std::optional<int> load_catalogue(PartCatalogue& catalogue) const;

    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::string usage_line_;
    std::vector<std::string> positional_names_;
    std::vector<QStringList> value_options_;
    QCommandLineParser parser_;
};

// A path given on the command line made absolute: relative paths are joined to the
// working folder, byte for byte; absolute ones stay as they are.
std::string absolute_path(const std::string& path);

// Text from Latin-1 QStrings back to bytes and the other way.
std::string bytes_of(const QString& latin1);
QString latin1_of(const std::string& bytes);

}  // namespace cvx::cli
