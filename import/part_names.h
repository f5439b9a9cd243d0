#pragma once
// The names that the part import writes into the catalogue: the rows of the
// import table and their catalogue paths, the checks on a part name, the line a
// list file holds for an entry, and appending a name to a list file. No Qt: this
// part of the import is built for Windows as well.

#include <array>
#include <string>

#include "catalogue/part_category.h"
#include "status/status.h"

namespace cvx {

// The six base categories, in the order the import works through them.
inline constexpr int kImportRowCount = kBaseCategoryCount;
inline constexpr std::array<PartCategory, kImportRowCount> kImportCategories = {
    PartCategory::Face,   PartCategory::Jacket, PartCategory::Pants,
    PartCategory::Pocket, PartCategory::Shoes,  PartCategory::Hands,
};

// One row of the import dialog: its tick state and the name as typed, as UTF-8
// (the letters that make the file name, and that the list file gets in its own
// encoding: catalogue/list_text.h).
struct ImportRow {
    bool ticked = false;
    std::string name;
};
using ImportRows = std::array<ImportRow, kImportRowCount>;

// A name as a message shows it, without quotes (files::message_text): control
// characters (which the checks refuse) written out as \t, \n or \xNN, so that
// they cannot break the message's lines, and a long name cut short.
std::string shown_name(const std::string& name);

// The caption of a row's check box: "Face", "Jacket", ... "Hands".
const char* import_row_caption(PartCategory c);
// The import's own spelling of the catalogue paths, folders in lower case (they
// reach the catalogue folders through the case-insensitive path resolution):
// "face\\", "face\\content.txt", "face\\<name>.gif".
std::string import_folder_prefix(PartCategory c);
std::string import_list_file(PartCategory c);
std::string import_picture_path(PartCategory c, const std::string& name);

// Whether `name` can be a part name: success, or a failure naming no file whose
// reason says why not ("it contains a comma, at which the list file ends a
// name"). Refused: a name that would change the path (a slash, a backslash, "."
// or ".."), one the list file would not read back as the same single entry (a
// comma, a double quote, leading blanks, a control character), one of the two
// special list texts, one Windows cannot hold (check_windows_name; on every
// system, as the catalogue is played on Windows wherever it was made), and one the
// file system refuses (a file name too long for `folder`, given as a native path).
// An empty name is not checked here: the import passes over rows without a name.
Status check_part_name(const std::string& name, const std::string& folder = ".");

// Whether Windows can hold the name: success, or a failure naming no file whose
// reason says why not. Refused: one of its reserved characters (< > : " | ? * and
// the control characters), a device name before the first dot in any letter case
// (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, also with blanks behind it:
// "aux.x", "Con "), or a blank or a dot at its end, which Windows drops.
Status check_windows_name(const std::string& name);

}  // namespace cvx
