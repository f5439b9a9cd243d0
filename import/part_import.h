#pragma once
// The part import: cutting parts out of a skin picture into the catalogue.
//
// The import dialog collects one row per base category (ticked or not, and the
// name typed for it) and hands them to import_selected_parts together with the
// picture of its skin view. Everything here works on files, pictures and the
// PartLists seam; nothing touches a widget.
//
// Safety rules of this import:
// - Before anything is written, every ticked row with a name is checked: the name
//   (check_part_name), its category folder and its list file. The first row that
//   fails refuses the whole import and nothing is written.
// - A list file is rewritten through a temporary file and a rename (write_whole_file),
//   has no entry limit, and reads back with the same entries plus the new name.
// - A write that fails after the checks stops the import at that row; rows
//   finished before it stay as written.

#include <QImage>
#include <array>
#include <string>

#include "catalogue/part_lists.h"
#include "catalogue/status.h"

namespace cvx {

// The six base categories, in the order the import works through them.
inline constexpr int kImportRowCount = kBaseCategoryCount;
inline constexpr std::array<PartCategory, kImportRowCount> kImportCategories = {
    PartCategory::Face,   PartCategory::Jacket, PartCategory::Pants,
    PartCategory::Pocket, PartCategory::Shoes,  PartCategory::Hands,
};

// One row of the import dialog: its tick state and the name as typed (the bytes
// that go into the file name and the list file, unchanged).
struct ImportRow {
    bool ticked = false;
    std::string name;
};
using ImportRows = std::array<ImportRow, kImportRowCount>;

// The caption of a row's check box: "Face", "Jacket", ... "Hands".
const char* import_row_caption(PartCategory c);
// The import's own spelling of the catalogue paths, folders in lower case (they
// reach the catalogue folders through the case-insensitive path resolution):
// "face\\", "face\\content.txt", "face\\<name>.gif".
std::string import_folder_prefix(PartCategory c);
std::string import_list_file(PartCategory c);
std::string import_picture_path(PartCategory c, const std::string& name);

// Why `name` cannot be a part name, or an empty text when it can. Refused: a name
// that would change the path (a slash, a backslash, "." or ".."), one the list file
// would not read back as the same single entry (a comma, a double quote, leading
// blanks, a control character), one of the two special list texts, and one the
// file system refuses (a file name too long for `folder`, given as a native path;
// on Windows also its reserved characters and device names). An empty name is
// not checked here: the import passes over rows without a name.
std::string check_part_name(const std::string& name, const std::string& folder = ".");

// Why Windows would refuse "<name>.gif" as a file name (one of its reserved
// characters, or a device name such as "CON"), or an empty text. check_part_name
// applies it on Windows.
std::string windows_name_refusal(const std::string& name);

// The part of category `c` cut out of `source`: exactly the part size, holding the
// pixels of the import cut rectangle at one-to-one scale. Pixels of the rectangle
// that lie outside a smaller source picture are black (0, 0, 0), the colour the
// skin canvas shows around a smaller loaded skin.
QImage cut_part(const QImage& source, PartCategory c);

// The line the list file holds for one entry, without its CR LF: the entry's text
// unchanged, unless the list file would then read it back differently (an empty
// entry, or one read from a quoted field with a comma or leading blanks); such an
// entry is written as a quoted field so that it reads back as it was.
std::string list_line_for(const std::string& entry);

// Adds `name` as the last line of the list file at the catalogue path `list_file`.
// Reads every entry of the file, then rewrites it as one line per entry followed
// by the name, every line ended by CR LF, through write_whole_file (a temporary
// file beside it, renamed over it). A file without
// entries (empty, or blank lines only) ends up holding the name alone. On failure
// the file is left as it was and the result names it and the reason.
Status append_part_name(const std::string& list_file, const std::string& name);

// Rebuilds the eight lists from the catalogue: afterwards each list holds exactly
// what fill_lists puts into an empty list, and every list keeps the current text
// it had. The files are read into lists of their own first: when one cannot be
// read, the result names it and `lists` stay exactly as they were.
Status refresh_lists(PartLists& lists);

// The message for the number of parts imported.
std::string imported_count_message(int count);

struct ImportResult {
    enum class Outcome {
        Done,         // every row with a name was imported (possibly none)
        Refused,      // a check failed: nothing was written
        WriteFailed,  // a write failed; rows before it stay imported
    };
    Outcome outcome = Outcome::Done;
    int imported = 0;     // rows whose picture was written and name listed
    std::string message;  // the text for the message box
    // When Refused: the row whose check failed, and why (the message without the
    // row's caption and without the closing line).
    PartCategory refused_category = PartCategory::Face;
    std::string refused_reason;
};

// Checks every ticked row with a name, then imports them in table order: cuts the
// row's part out of `source`, writes it as an uncompressed 24-bit BMP under the
// ".gif" name (replacing a file of that name) and appends the name to the list
// file. Rows that are not ticked or have an empty name are passed over.
ImportResult import_selected_parts(const QImage& source, const ImportRows& rows);

}  // namespace cvx
