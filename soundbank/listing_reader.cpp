#include "listing_reader.h"

#include <cstring>
#include <string_view>

#include "failure.h"

namespace cvx {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

ListingReader::ListingReader(File& listing)
    : reader_([this, &listing](char* buffer, std::size_t capacity) {
          const std::size_t got =
              naming_file("sfx.INF", "cannot read", [&] { return read_up_to(listing, buffer, capacity); });
          if (!head_read_) {
              head_.assign(buffer, got);
              head_read_ = true;
          }
          return got;
      }) {}

std::optional<std::string> ListingReader::wide_text() {
    reader_.has_more();  // reads the first chunk
    return wide_text_problem(head_);
}

bool ListingReader::next(ListingLine& line) {
    // A line too long for the memory fails as a failed read of the listing.
    return naming_file("sfx.INF", "cannot read", [&] {
        if (!reader_.next_line(text_)) return false;
        // A UTF-8 byte-order mark (which Notepad used to write) is no part of the
        // first entry's file name.
        if (++line_number_ == 1 && text_.compare(0, kUtf8ByteOrderMark.size(), kUtf8ByteOrderMark) == 0)
            text_.erase(0, kUtf8ByteOrderMark.size());
        line = read_listing_line(text_);
        return true;
    });
}

void SkippedLines::add(std::size_t line_number, const std::string& reason) {
    if (count++ == 0) {
        first_line = line_number;
        first_reason = reason;
    }
}

std::string skipped_line_text(std::size_t line_number, const std::string& reason) {
    return "sfx.INF:" + std::to_string(line_number) + ": skipped: " + reason;
}

std::string no_entry_note(const SkippedLines& skipped) {
    std::string text = "no entry among its lines: line " + std::to_string(skipped.first_line) +
                       " skipped: " + skipped.first_reason;
    if (skipped.count > 1) {
        const std::size_t more = skipped.count - 1;
        text += " (and " + std::to_string(more) + " more skipped line" + (more == 1 ? ")" : "s)");
    }
    return file_note("sfx.INF", text);
}

}  // namespace cvx
