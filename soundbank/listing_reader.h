#pragma once
// The listing sfx.INF read as bankbuild reads it (a build and a check alike): line
// by line with each line's number, after a look at its first bytes for text that
// is not single-byte (UTF-16, UTF-32). A UTF-8 byte-order mark at the very start
// is dropped; every other byte reads as it stands.

#include <cstddef>
#include <optional>
#include <string>

#include "file_io.h"
#include "formats.h"
#include "text_io.h"

namespace cvx {

class ListingReader {
public:
    // Reads `listing` (sfx.INF) from its current position; a failed read fails
    // with the note "sfx.INF: cannot read: ...".
    explicit ListingReader(File& listing);
    ListingReader(const ListingReader&) = delete;
    ListingReader& operator=(const ListingReader&) = delete;

    // Why the listing is no single-byte text, from its first bytes (see
    // wide_text_problem), or nothing. Call it before the first line.
    std::optional<std::string> wide_text();

    // Reads the next line; false at the end of the listing.
    bool next(ListingLine& line);
    // The number of the line last read, 1 for the first.
    std::size_t line_number() const { return line_number_; }

private:
    LineReader reader_;
    std::string head_;  // the first chunk read
    bool head_read_ = false;
    std::string text_;
    std::size_t line_number_ = 0;
};

// The lines of a listing that were skipped although they were neither blank nor
// comments: how many, and the first one's number and reason.
struct SkippedLines {
    std::size_t count = 0;
    std::size_t first_line = 0;
    std::string first_reason;

    void add(std::size_t line_number, const std::string& reason);
};

// "sfx.INF:12: skipped: no TAB after the file name"
std::string skipped_line_text(std::size_t line_number, const std::string& reason);

// The note of a listing that has lines but not one entry among them:
// "sfx.INF: no entry among its lines: line 9 skipped: no TAB after the file name
// (and 2 more skipped lines)".
std::string no_entry_note(const SkippedLines& skipped);

}  // namespace cvx
