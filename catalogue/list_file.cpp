#include "list_file.h"

#include <cerrno>

#include "file_access.h"
#include "files/message_text.h"
#include "list_text.h"

namespace cvx {

namespace {

bool is_blank(char ch) { return ch == ' ' || ch == '\t'; }
bool is_line_end(char ch) { return ch == '\r' || ch == '\n'; }

}  // namespace

// Consumes one line end (CR LF, LF or CR) at pos; returns the position behind it.
static std::size_t skip_line_end(std::string_view d, std::size_t pos) {
    if (pos < d.size() && d[pos] == '\r') {
        ++pos;
        if (pos < d.size() && d[pos] == '\n') ++pos;
    } else if (pos < d.size() && d[pos] == '\n') {
        ++pos;
    }
    return pos;
}

// The line ends (CR LF, LF or CR, each one) in `text`.
static int count_line_ends(std::string_view text) {
    int count = 0;
    std::size_t p = 0;
    while (p < text.size()) {
        if (is_line_end(text[p])) {
            ++count;
            p = skip_line_end(text, p);
        } else {
            ++p;
        }
    }
    return count;
}

// Moves behind the line end at p, if one is there, counting it.
void ListFieldReader::skip_line_end_at(std::size_t p) {
    pos_ = skip_line_end(data_, p);
    if (pos_ != p) ++line_ends_passed_;
}

// Skips whole lines that hold only spaces and tabs, starting at a line start.
void ListFieldReader::skip_blank_lines() {
    for (;;) {
        std::size_t p = pos_;
        while (p < data_.size() && is_blank(data_[p])) ++p;
        if (p == data_.size()) {  // trailing blanks at the very end: nothing follows
            pos_ = p;
            return;
        }
        if (!is_line_end(data_[p])) return;  // a line with content starts at pos_
        skip_line_end_at(p);
    }
}

ListFieldReader::ListFieldReader(std::string_view data) : data_(data), pos_(byte_order_mark_size(data)) {}

bool ListFieldReader::at_end() const { return pos_ >= data_.size(); }

bool ListFieldReader::read_list_field(std::string& field) {
    field.clear();
    if (!started_) skip_blank_lines();  // blank lines at the start of the file
    started_ = true;
    if (at_end()) return false;
    field_line_ = line_ends_passed_ + 1;

    const std::size_t n = data_.size();
    std::size_t p = pos_;
    while (p < n && is_blank(data_[p])) ++p;

    if (p < n && data_[p] == '"') {
        ++p;
        const std::size_t start = p;
        const std::size_t close = no_quote_ahead_ ? std::string_view::npos : data_.find('"', p);
        if (close == std::string_view::npos) {
            no_quote_ahead_ = true;  // nor behind any later opening quote
            while (p < n && !is_line_end(data_[p])) ++p;
            field.assign(data_.substr(start, p - start));
        } else {
            field.assign(data_.substr(start, close - start));
            line_ends_passed_ += count_line_ends(field);
            p = close + 1;
            while (p < n && data_[p] != ',' && !is_line_end(data_[p])) ++p;  // dropped
        }
    } else {
        std::size_t start = p;
        while (p < n && data_[p] != ',' && !is_line_end(data_[p])) ++p;
        field.assign(data_.substr(start, p - start));
    }

    if (p < n && data_[p] == ',') {
        pos_ = p + 1;  // a further field follows, possibly empty
        return true;
    }
    skip_line_end_at(p);
    skip_blank_lines();
    return true;
}

bool read_list_fields(std::string_view data, std::vector<std::string>& fields) {
    fields.clear();
    ListFieldReader reader(data);
    std::string field;
    do {
        if (!reader.read_list_field(field)) return false;
        fields.push_back(field);
    } while (!reader.at_end());
    return true;
}

bool read_list_names(std::string_view data, std::vector<std::string>& names) {
    if (!read_list_fields(data, names)) return false;
    const ListEncoding encoding = list_encoding(data);
    for (std::string& name : names) name = name_letters(name, encoding);
    return true;
}

std::string list_line_for(const std::string& entry) {
    // Judged as a line after another one: only the file's very start may hold a
    // byte-order mark, and the rewrite keeps the file's own mark there.
    std::vector<std::string> fields;
    if (read_list_fields("x\r\n" + entry + "\r\n", fields) && fields.size() == 2 && fields[1] == entry)
        return entry;
    return "\"" + entry + "\"";
}

Status read_list_file(const Catalogue& catalogue, const std::string& catalogue_path,
                      std::vector<std::string>& fields) {
    fields.clear();
    const std::filesystem::path shown = catalogue.resolve(catalogue_path);
    const Result<std::string> data = read_whole_file(catalogue.root() / shown);
    if (!data) return Status::failure(FileAction::Read, shown.string(), data.status().reason());
    if (!read_list_names(data.value(), fields))
        return Status::failure(FileAction::Read, shown.string(),
                               "the list file is empty (input past end of file)");
    return Status::success();
}

Result<std::string> list_with_name(std::string_view data, const std::string& name) {
    const ListEncoding encoding = list_encoding(data);
    std::string missing;
    const std::optional<std::string> name_in_file = name_bytes(name, encoding, &missing);
    if (!name_in_file)
        return Status::failure("it is ANSI text (" + ansi_code_page_name() + "), which has no letter " +
                               files::quoted_text(missing) + "; saved as UTF-8 it can hold every name");

    std::vector<std::string> entries;
    if (!read_list_fields(data, entries)) entries.clear();  // no entry yet
    std::string rewritten(data.substr(0, byte_order_mark_size(data)));
    rewritten.reserve(data.size() + 2 * entries.size() + name_in_file->size() + 2);
    for (const std::string& entry : entries) rewritten += list_line_for(entry) + "\r\n";
    rewritten += *name_in_file + "\r\n";

    // Text dropped by the reading rule (behind a closing quote) may have been all
    // that made the file ANSI; the names must not change their letters.
    std::vector<std::string> before, after;
    if (!read_list_names(data, before)) before.clear();
    before.push_back(name);
    if (!read_list_names(rewritten, after) || after != before)
        return Status::failure(
            "adding the name would change the letters of the names listed (the file is ANSI text only "
            "through text behind a closing quote, which the rewrite drops); saved as UTF-8 it can take "
            "the name");
    return rewritten;
}

Status append_part_name(const Catalogue& catalogue, const std::string& list_file, const std::string& name) {
    const std::filesystem::path shown = catalogue.resolve(list_file);
    const std::filesystem::path path = catalogue.root() / shown;
    const Result<std::string> data = read_whole_file(path);
    if (!data) return Status::failure(FileAction::Read, shown.string(), data.status().reason());

    const Result<std::string> content = list_with_name(data.value(), name);
    if (!content) return Status::failure(FileAction::Write, shown.string(), content.status().reason());
    if (Status written = write_whole_file(path, content.value()); !written)
        return Status::failure(FileAction::Write, shown.string(), written.reason());
    return Status::success();
}

}  // namespace cvx
