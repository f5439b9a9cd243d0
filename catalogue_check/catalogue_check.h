#pragma once
// Checks a catalogue the way a part-pack author needs before publishing it. The
// catalogue is read as the editor reads it (the same list reader and list-text
// rule, the same case-insensitive paths, pictures recognised by content): a name's
// picture is looked up by the name's letters.
//
// Errors: a missing, unreadable or empty list file; an entry whose picture is
// missing, unreadable, damaged or cut short; an accessory without its alpha picture;
// an empty name, or one the part import would refuse.
// Warnings: a picture whose size differs from its category's part size; an
// accessory pixel that is not white where its alpha picture is white; an alpha
// picture with colours other than black and white; a name listed twice (letter case
// aside, as such names reach the same picture).
// Notes: a picture in a category folder that no list names; a list file whose lines
// do not end in CR LF.

#include <string>
#include <vector>

#include "catalogue/catalogue.h"

namespace cvx {

enum class Severity { Error, Warning, Note };

const char* severity_name(Severity severity);  // "error", "warning", "note"

struct Finding {
    std::string path;  // the file, relative to the catalogue folder, as found on disk
    int line = 0;      // the list file's line of the entry; 0 for the file as a whole
    Severity severity = Severity::Error;
    std::string message;
};

// Every finding of `catalogue`: category by category in
// PartCategory order; in each, the list file's findings by line, then the pictures
// no list names, by name.
std::vector<Finding> check_catalogue(const Catalogue& catalogue);

}  // namespace cvx
