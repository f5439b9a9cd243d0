/*
 * Holds the import's spelling of captions and catalogue paths and decides whether a typed name can
 * become a part. check_part_name puts the rules of the list file and of paths first, then calls
 * check_windows_name, then compares the file name's length with the limit and the name with its
 * list line. The first rule broken supplies the reason, so the order of the tests decides which
 * text the user reads. Reasons are clauses without a closing full stop, because the import sets
 * them into its own sentences.
 */
#include "part_names.h"

#include <cstring>
#include <filesystem>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "catalogue/catalogue.h"
#include "catalogue/file_access.h"
#include "catalogue/list_file.h"
#include "catalogue/part_category.h"
#include "files/message_text.h"

namespace cvx {
namespace fs = std::filesystem;

namespace {

struct ImportTableRow {
    const char* caption;  // the check box's caption
    const char* folder;   // the import's spelling of the category folder
};

// The rows must stand in category_index order, since table_row looks them up by that index. An
// index of 6 or more makes at() throw std::out_of_range.
constexpr std::array<ImportTableRow, kImportRowCount> kImportTable = {{
    {"Face", "face"},
    {"Jacket", "jacket"},
    {"Pants", "pants"},
    {"Pocket", "pocket"},
    {"Shoes", "shoes"},
    {"Hands", "hands"},
}};

const ImportTableRow& table_row(PartCategory c) { return kImportTable.at(category_index(c)); }

// Takes an unsigned char so that bytes from 0x80 up, as in UTF-8 letters, do not turn negative and
// count as control characters.
bool is_control(unsigned char ch) { return ch < 0x20 || ch == 0x7f; }

// Longest file name, in bytes, that the file system holding `folder` accepts.
long longest_file_name(const std::string& folder) {
#if defined(_WIN32)
    (void)folder;
    return 255;
#else
    errno = 0;
    const long max = pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 both for an error and for "no limit"; either way 255 is used.
    return max > 0 ? max : 255;
#endif
}

}  // namespace

Status check_windows_name(const std::string& name) {
    for (char ch : name) {
        if (is_control(static_cast<unsigned char>(ch)))
            return Status::failure("it contains a control character, which Windows file names cannot hold");
        if (ch == '"')
            return Status::failure("it contains a double quote, which Windows file names cannot hold");
        // strchr would also match a zero byte, against the string's terminator, but is_control has
        // refused that above.
        if (std::strchr("<>:|?*", ch))
            return Status::failure(std::string("it contains \"") + ch +
                                   "\", which Windows file names cannot hold");
    }
    // A device name is reserved before any extension: "con", "CON.x", "Aux ".
    std::string stem;
    // "con .x" gives the stem "CON ", and without its trailing blank "CON". Only ASCII letters are
    // raised, whatever the locale.
    for (char ch : name) {
        if (ch == '.') break;
        stem += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    }
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* d : devices)
        if (stem == d) return Status::failure("Windows reserves it for a device");
    // Exactly one digit from 1 to 9 counts, so "COM0" and "COM10" pass.
    if (stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) && stem[3] >= '1' &&
        stem[3] <= '9')
        return Status::failure("Windows reserves it for a device");
    if (!name.empty() && name.back() == ' ')
        return Status::failure("it ends in a blank, which Windows drops from the end of a name");
    if (!name.empty() && name.back() == '.')
        return Status::failure("it ends in a dot, which Windows drops from the end of a name");
    return Status::success();
}

std::string shown_name(const std::string& name) { return files::message_text(name); }

const char* import_row_caption(PartCategory c) { return table_row(c).caption; }

std::string import_folder_prefix(PartCategory c) { return std::string(table_row(c).folder) + "\\"; }

std::string import_list_file(PartCategory c) { return import_folder_prefix(c) + "content.txt"; }

std::string import_picture_path(PartCategory c, const std::string& name) {
    return import_folder_prefix(c) + name + ".gif";
}

Status check_part_name(const std::string& name, const std::string& folder) {
    if (name.empty()) return Status::success();
    if (name == "." || name == "..")
        return Status::failure(
            "\".\" and \"..\" name folders, so the part would be written to the wrong place");
    // Comes before check_windows_name, which would otherwise blame the "<" of "<nothing>".
    if (name == kNothingText || name == kLoadedSkinText)
        return Status::failure("\"" + name + "\" is a special text of the part lists");
    for (char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '/')
            return Status::failure("it contains a slash, which would put the part into another folder");
        if (ch == '\\')
            return Status::failure("it contains a backslash, which would put the part into another folder");
        if (is_control(byte))
            return Status::failure(
                "it contains a control character (such as a tab or a line break), which the "
                "list file cannot hold in a name");
        if (ch == ',') return Status::failure("it contains a comma, at which the list file ends a name");
        if (ch == '"')
            return Status::failure("it contains a double quote, which the list file reads as quoting");
    }
    if (name.front() == ' ') return Status::failure("it begins with a blank, which the list file drops");
    // The catalogue is played on Windows, wherever it was made.
    if (Status refused = check_windows_name(name); !refused) return refused;
    const long longest = longest_file_name(folder);
    // With a limit of 255, a name of 251 bytes just fits (251 + 4) and one of 252 is refused.
    // Bytes count, not letters: "ë" takes two in UTF-8.
    if (static_cast<long>(name.size() + std::strlen(".gif")) > longest)
        return Status::failure("it is too long for a file name (at most " + std::to_string(longest - 4) +
                               " bytes)");
    // Catches whatever the single tests above do not cover: the line for the name must be the name
    // itself.
    if (list_line_for(name) != name) return Status::failure("the list file would not read it back unchanged");
    return Status::success();
}
}  // namespace cvx
