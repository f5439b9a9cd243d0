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
//   (check_part_name), its category folder and its list file, which must be able
//   to hold the name (an ANSI list file has no bytes for letters outside its code
//   page: list_with_name). The first row that fails refuses the whole import and
//   nothing is written.
// - A list file is rewritten safely (write_whole_file: a temporary file that takes
//   its place once complete), has no entry limit, and reads back with the same
//   entries plus the new name; part pictures are written the same way (save_bmp).
// - A write that fails after the checks stops the import at that row; rows
//   finished before it stay as written.

#include <QImage>
#include <string>

#include "catalogue/catalogue.h"
#include "editing/part_lists.h"
#include "part_names.h"
#include "status/status.h"

namespace cvx {

// The part of category `c` cut out of `source`: exactly the part size, holding the
// pixels of the import cut rectangle at one-to-one scale. Pixels of the rectangle
// that lie outside a smaller source picture are black (0, 0, 0), the colour the
// skin canvas shows around a smaller loaded skin.
QImage cut_part(const QImage& source, PartCategory c);

// Rebuilds the eight lists from `catalogue`: afterwards each list holds exactly
// what fill_lists puts into an empty list, and every list keeps the current text
// it had. The files are read into lists of their own first: when one cannot be
// read, the result names it and `lists` stay exactly as they were.
Status refresh_lists(const Catalogue& catalogue, PartLists& lists);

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
    // When Refused: the row whose check failed, and why, as a failure naming no
    // file (its message is the message above without the row's caption and without
    // the closing line); a success otherwise.
    PartCategory refused_category = PartCategory::Face;
    Status refusal;
};

// Checks every ticked row with a name, then imports them into `catalogue` in table
// order: cuts the row's part out of `source`, writes it as an uncompressed 24-bit
// BMP under the ".gif" name (replacing a file of that name) and appends the name to
// the list file. Rows that are not ticked or have an empty name are passed over.
ImportResult import_selected_parts(const Catalogue& catalogue, const QImage& source, const ImportRows& rows);

}  // namespace cvx
