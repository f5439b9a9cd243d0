/*
 * Turns a subcommand's arguments into options, positionals and a catalogue folder, and reports
 * what is wrong with them on standard error. A subcommand builds a SubcommandParser, adds its
 * options and positionals, then calls parse; an exit code from it ends the run, and only without
 * one are the values ready to be read. Arguments pass through Qt as Latin-1, one character for
 * each byte, so a file name comes back with exactly the bytes typed, whatever its encoding. The
 * catalogue is the folder given by option, the current one, or one the search finds elsewhere.
 */
#include "command_line.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "catalogue/file_access.h"
#include "catalogue_search/catalogue_locator.h"
#include "catalogue_search/catalogue_messages.h"
#include "files/message_text.h"
#include "files/path_text.h"
#include "qt_path/qt_path.h"
#include "settings/editor_settings.h"

namespace cvx::cli {

void report(const std::string& subcommand, const std::string& message) {
    std::cerr << kProgramName << ": " << subcommand << ": " << message << '\n';
}

namespace {

// `text` with its lines broken at spaces to fit 79 columns (the help is printed
// as it is, and Qt breaks only the options' descriptions).
std::string wrapped(const std::string& text) {
    constexpr std::size_t kColumns = 79;
    std::string out;
    std::size_t column = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '\n') {
            out += '\n';
            column = 0;
            ++pos;
            continue;
        }
        std::size_t end = text.find_first_of(" \n", pos);
        if (end == std::string::npos) end = text.size();
        const std::size_t length = end - pos;
        // The 1 is the space before the word: at column 70 a word of 8 still fits (79), one of 9
        // goes to the next line. A word longer than a line is left whole, because no break is made
        // at column 0.
        if (column > 0 && column + 1 + length > kColumns) {
            out += '\n';
            column = 0;
        } else if (column > 0) {
            out += ' ';
            ++column;
        }
        out += text.substr(pos, length);
        column += length;
        // Steps over one space but stays on a newline, which the next round turns into a line
        // break.
        pos = end < text.size() && text[end] == ' ' ? end + 1 : end;
    }
    return out;
}

}  // namespace

// The inverse of latin1_of. Characters above U+00FF have no Latin-1 byte and would be lost, so
// pass only text that came from latin1_of or is plain ASCII.
std::string bytes_of(const QString& latin1) { return latin1.toLatin1().toStdString(); }

QString latin1_of(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

namespace {

// How the user typed the option Qt names `name`: "--name" or "-n", as in `typed`.
std::string as_typed(const QString& name, const QStringList& typed) {
    // Starts after the program's name and stops at "--", behind which nothing is an option. For
    // "--fcae=x" the bare name is "fcae" and the result "--fcae"; without a "=", indexOf gives -1
    // and left(-1) keeps the whole string.
    for (qsizetype i = 1; i < typed.size(); ++i) {
        const QString& argument = typed[i];
        if (argument == QStringLiteral("--")) break;
        if (!argument.startsWith(u'-')) continue;
        QString bare = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
        bare = bare.left(bare.indexOf(u'='));
        if (bare == name) return bytes_of(argument.left(argument.indexOf(u'=')));
    }
    // Reached when no argument matches by itself, such as an unknown "z" inside the cluster "-xz":
    // the dashes then follow from the name's length.
    return (name.size() == 1 ? "-" : "--") + bytes_of(name);
}

// "--face", or "-o/--output" for an option with a short name too.
std::string option_label(const QStringList& names) {
    std::string label;
    for (const QString& name : names) {
        if (!label.empty()) label += "/";
        label += (name.size() == 1 ? "-" : "--") + bytes_of(name);
    }
    return label;
}

}  // namespace

// usage_line_ is built from name_, not from the parameter, which has been moved from by then;
// name_ must therefore stay declared before usage_line_ in the class.
SubcommandParser::SubcommandParser(std::string name, const std::string& synopsis,
                                   const std::string& description)
    : name_(std::move(name)),
      usage_line_(std::string("Usage: ") + kProgramName + " " + name_ + " " + synopsis) {
    parser_.setApplicationDescription(latin1_of(wrapped(description)));
    // Letters after a single dash are separate short options, and an option that takes a value
    // takes the rest: "-Cskins" means -C with the value "skins".
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser_.addOption(QCommandLineOption({"h", "help"}, "Show this help and exit."));
    add_value_option({"C", "catalogue"},
                     "The catalogue folder (default: the current folder). Files named on the "
                     "command line are still found from the current folder.",
                     "DIR");
}

void SubcommandParser::add_value_option(const QStringList& names, const std::string& description,
                                        const std::string& value_name) {
    parser_.addOption(QCommandLineOption(names, latin1_of(description), latin1_of(value_name)));
    // Remembered for parse, which refuses a value option given twice. Qt gathers the values under
    // all of an option's names, so "-C a --catalogue b" counts as two.
    value_options_.push_back(names);
}

void SubcommandParser::add_flag(const QStringList& names, const std::string& description) {
    parser_.addOption(QCommandLineOption(names, latin1_of(description)));
}

void SubcommandParser::add_positional(const std::string& name, const std::string& description) {
    parser_.addPositionalArgument(latin1_of(name), latin1_of(description));
    // Kept in the order added, which is the order parse expects them in when it names a missing
    // one.
    positional_names_.push_back(name);
}

// `positionals` is the exact number wanted and must not exceed the number added, or naming a
// missing one would index past the names. arguments[0] is skipped. An empty result means the run
// goes on.
std::optional<int> SubcommandParser::parse(const Arguments& arguments, int positionals) {
    // The parser skips its first argument as the program's name.
    QStringList list{QString::fromLatin1(kProgramName)};
    for (std::size_t i = 1; i < arguments.size(); ++i) list << latin1_of(arguments[i]);
    if (!parser_.parse(list)) {
        // Qt names an unknown option without the dashes typed before it: name it as
        // the user wrote it.
        const QStringList unknown = parser_.unknownOptionNames();
        if (!unknown.isEmpty())
            return usage_error("unknown option " + files::quoted_text(as_typed(unknown.first(), list)));
        return usage_error(bytes_of(parser_.errorText()));
    }
    // An option with a value given twice would silently take the last: say so.
    for (const QStringList& names : value_options_) {
        if (parser_.values(names.first()).size() > 1)
            return usage_error(option_label(names) + " is given more than once");
    }
    // Comes before the positionals are counted, so --help works without the required ones; an
    // unknown or doubled option is still reported first.
    if (parser_.isSet("help")) {
        // Qt's first line names the program as started; ours names the subcommand.
        const std::string help = bytes_of(parser_.helpText());
        std::cout << usage_line_ << help.substr(help.find('\n')) << std::flush;
        return kExitSuccess;
    }
    const qsizetype given = parser_.positionalArguments().size();
    // Counted from 0, the entry at `positionals` is the first one too many: with 1 wanted and 3
    // given, the second is named.
    if (given > positionals)
        return usage_error("unexpected argument " +
                           files::quoted_text(bytes_of(parser_.positionalArguments().at(positionals))));
    if (given < positionals) return usage_error("missing argument " + positional_names_.at(given));
    return std::nullopt;
}

std::string SubcommandParser::value(const QString& name) const { return bytes_of(parser_.value(name)); }

// Valid only after parse has returned no exit code, and for an index below the count it was given.
std::string SubcommandParser::positional(int index) const {
    return bytes_of(parser_.positionalArguments().at(index));
}

int SubcommandParser::usage_error(const std::string& message) const {
    report(name_, message);
    std::cerr << usage_line_ << "\nTry '" << kProgramName << " " << name_ << " --help'.\n";
    return kExitUsage;
}

int SubcommandParser::failure(const std::string& message) const {
    report(name_, message);
    return kExitFailure;
}

// With --catalogue the path is tied to the current folder at once, so it still means the user's
// file when something else is resolved from the catalogue folder.
std::string SubcommandParser::path_argument(const std::string& given) const {
    return is_set("catalogue") ? absolute_path(given) : given;
}

// On failure the error is already reported, the exit code is returned and `catalogue` is left as
// it was. Without the option, an empty path stands for the current folder.
std::optional<int> SubcommandParser::take_catalogue(Catalogue& catalogue) const {
    if (!is_set("catalogue")) {
        catalogue = Catalogue(catalogue_elsewhere().value_or(std::filesystem::path()));
        return std::nullopt;
    }
    const std::string folder = value("catalogue");
    const std::filesystem::path root = files::to_fs_path(folder);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(root, ec);
    // status succeeds on a plain file, so that case gets an error code of its own and shares the
    // report below.
    if (!ec && !std::filesystem::is_directory(status)) ec = std::make_error_code(std::errc::not_a_directory);
    // Its files can be opened only with the right to search it, which "." needs too.
    if (!ec) (void)std::filesystem::status(root / ".", ec);
    if (ec) {
        std::string reason = ec == std::errc::no_such_file_or_directory ? "folder not found"
                             : ec == std::errc::not_a_directory         ? "not a folder"
                                                                : read_failure_reason(folder, ec.value());
        return failure("Cannot use the catalogue folder " + files::quoted_text(folder) + ": " + reason);
    }
    catalogue = Catalogue(root);
    return std::nullopt;
}

// Returns nothing when the current folder is to be used: it holds a catalogue itself, it cannot be
// determined, or the search finds nothing or only the folder started in. Needs the
// QCoreApplication to exist, for the program's folder.
std::optional<std::filesystem::path> SubcommandParser::catalogue_elsewhere() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    if (ec || holds_catalogue(here)) return std::nullopt;
    const fs::path program_folder = fs_path(QCoreApplication::applicationDirPath());
    choose_editor_settings(program_folder);
    const EditorSettings settings;
    CataloguePlaces places =
        catalogue_places(here, std::nullopt, settings.catalogue_used_last(program_folder), program_folder,
                         portable_settings_folder().has_value());
    places.may_make_working_copy = false;  // only the editor makes one
    const CatalogueSearch search = find_catalogue(places);
    if (!search.found || found_where_started(search)) return std::nullopt;
    std::string said = describe_catalogue_search(search);
    // The description spans lines and begins with a capital T; it is joined and lowered to follow
    // the colon in a one-line report. A description that began with another letter would be
    // garbled here.
    std::replace(said.begin(), said.end(), '\n', ' ');
    said[0] = 't';
    report(name_, "no catalogue in the current folder: " + said);
    return search.found;
}

// Settles the folder first and loads the parts from it second; either step reports its own
// failure.
std::optional<int> SubcommandParser::load_catalogue(PartCatalogue& catalogue) const {
    Catalogue folder{std::filesystem::path()};
    if (auto exit = take_catalogue(folder)) return exit;
    if (Status s = catalogue.load(folder); !s) return failure(s.message());
    return std::nullopt;
}

// Joins without tidying: "../a" from /w gives "/w/../a". An empty or absolute path comes back
// unchanged, as does any path when the current folder cannot be determined.
std::string absolute_path(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    const std::string start = ec ? std::string() : files::from_fs_path(cwd);
    if (start.empty() || path.empty() || files::to_fs_path(path).is_absolute()) return path;
    // A root folder already ends in a separator, so "a" from "/" becomes "/a" and not "//a".
    return start.back() == '/' || start.back() == '\\' ? start + path : start + "/" + path;
}

}  // namespace cvx::cli
