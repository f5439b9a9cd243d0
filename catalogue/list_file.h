#pragma once
// List files ("content.txt"): reading one field by field, and rewriting one with a
// part name added.
//
// The rules, with the cases the format leaves open decided so that every name the
// part import writes (one name per line, ended by CR LF) reads back byte for byte:
// - A UTF-8 byte-order mark at the start of the file is dropped (list_text.h).
// - Leading spaces and tabs of a field are skipped.
// - An unquoted field runs to the next comma or line end. Its bytes are kept as they
//   are: trailing spaces and tabs stay part of the name, bytes above 127 and any
//   other byte pass through unchanged. Which letters the bytes are is decided for
//   the whole file afterwards (list_text.h), as fields end only at ASCII bytes.
// - A field that begins with a double quote runs to the next double quote, across
//   line ends, which then belong to the name; the quotes are not part of the name.
//   What follows the closing quote up to the next comma or line end is dropped. A
//   quote that is never closed (no double quote follows anywhere in the data) ends
//   at its line end, so the names on the lines after it still read.
// - A line ends at CR LF, at LF or at a lone CR.
// - A comma starts a further field unless the data ends right behind it, so "a,,b"
//   gives "a", "", "b" and a line "a," ended by a line end gives "a" and "".
//   A quoted "" gives an empty field.
// - A blank line (nothing, or only spaces and tabs, before its line end) gives no
//   field. So a file's final line end, or blank lines at its end, add no entry.
// - Reading stops when the end of the data has been reached after a field. A read
//   that finds the end before any field (an empty file, or one of blank lines only)
//   fails: that is an empty list file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"
#include "list_text.h"
#include "status/result.h"
#include "status/status.h"

namespace cvx {

class ListFieldReader {
public:
    explicit ListFieldReader(std::string_view data);

    // Reads the next field into `field`. Returns false, leaving `field` empty, when
    // the end of the data came before any field.
    bool read_list_field(std::string& field);

    // True once the end of the data has been reached: no further field follows.
    bool at_end() const;

    // The line, counted from 1, on which the field read last begins.
    int field_line() const { return field_line_; }

private:
    void skip_blank_lines();
    void skip_line_end_at(std::size_t p);

    std::string_view data_;
    std::size_t pos_ = 0;
    bool started_ = false;  // a field has been looked for
    int line_ends_passed_ = 0;
    int field_line_ = 0;
    bool no_quote_ahead_ = false;  // no double quote lies past pos_
};

// All fields of a list file's content, in file order, as their bytes; false when
// it holds none.
bool read_list_fields(std::string_view data, std::vector<std::string>& fields);

// The part names of a list file's content: its fields' letters as UTF-8, the file
// read by the list-text rule (list_text.h); false when it holds none.
bool read_list_names(std::string_view data, std::vector<std::string>& names);

// The line that holds `entry` in a list file (without its line end): the entry
// unchanged when it reads back so, else the entry in double quotes (an empty entry,
// one with a comma, leading blanks or a line end, as a quoted field gives them).
// One entry per line, each line ended, reads back as the same entries when the
// file keeps the byte-order mark it had (an entry may begin with the mark's bytes).
std::string list_line_for(const std::string& entry);

// Reads the part names (read_list_names) of the list file at a catalogue path of
// `catalogue`. Fails naming the resolved file (relative to the catalogue's root) with "file not found",
// "folder not found", a read error, or "the list file is empty (input past end of file)".
Status read_list_file(const Catalogue& catalogue, const std::string& catalogue_path,
                      std::vector<std::string>& fields);

// The content of the list file whose content is `data` with the part name
// `name` (letters, UTF-8) added: every entry of the file as one line (list_line_for,
// so that every entry reads back as it was, its bytes unchanged, a byte-order mark
// kept), followed by the name in the file's encoding (list_text.h: UTF-8 in a UTF-8
// or pure ASCII file, the ANSI code page in an ANSI one), every line ended by CR LF.
// A file without entries (empty, or blank lines only) gives the name alone.
// Fails, naming no file, with why the name cannot be added (the ANSI code page has
// no byte for one of its letters, or the file would not read back as its names and
// the new one).
Result<std::string> list_with_name(std::string_view data, const std::string& name);

// Adds `name` (letters, UTF-8) as the last line of the list file at the catalogue
// path `list_file` of `catalogue`: rewrites the file as list_with_name gives it,
// through write_whole_file (a temporary file beside it that takes the list file's
// place once it is complete). On failure the file is left as it was and the result
// names it (as read_list_file does) and the reason.
Status append_part_name(const Catalogue& catalogue, const std::string& list_file, const std::string& name);

}  // namespace cvx
