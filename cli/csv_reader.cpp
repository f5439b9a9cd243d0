/*
 * Splits CSV bytes into records in one forward pass, and writes values back as CSV. The reader
 * holds only a view, so the caller's bytes must outlive it. Position and line number carry over
 * between calls of next, which leaves off behind a line end or at the end of the data, even after
 * a failure, so the caller can simply call again until at_end.
 */
#include "csv_reader.h"

namespace cvx::cli {

namespace {

bool is_line_end(char ch) { return ch == '\r' || ch == '\n'; }

}  // namespace

CsvReader::CsvReader(std::string_view data) : data_(data) {
    if (data_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

// Called at the end of the data, this succeeds with no fields at all, whereas an empty line gives
// one empty field.
Status CsvReader::next(CsvRecord& record) {
    record.fields.clear();
    record.line = line_;
    const std::size_t n = data_.size();
    if (pos_ >= n) return Status::success();

    // Moves past one line end at pos_ (CR LF, LF or CR) and counts it.
    auto pass_line_end = [&] {
        if (data_[pos_] == '\r' && pos_ + 1 < n && data_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    };

    std::string field;
    // Each round reads one field. A comma always starts another round, even at the end of the
    // data, so "a," gives "a" and an empty field.
    for (;;) {
        field.clear();
        if (pos_ < n && data_[pos_] == '"') {
            ++pos_;
            for (;;) {
                if (pos_ >= n) {
                    record.fields.push_back(field);
                    return Status::failure("a quoted field is not closed before the end of the file");
                }
                const char ch = data_[pos_];
                if (ch == '"') {
                    // A doubled quote has to be recognised before a closing one: "a""b" in quotes
                    // reads as a"b.
                    if (pos_ + 1 < n && data_[pos_ + 1] == '"') {
                        field += '"';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                if (is_line_end(ch)) {
                    // A line end inside quotes belongs to the field, CR LF included.
                    if (ch == '\r' && pos_ + 1 < n && data_[pos_ + 1] == '\n') {
                        field += "\r\n";
                        pos_ += 2;
                    } else {
                        field += ch;
                        ++pos_;
                    }
                    ++line_;
                    continue;
                }
                field += ch;
                ++pos_;
            }
            if (pos_ < n && data_[pos_] != ',' && !is_line_end(data_[pos_])) {
                // For "a"b,c the field a is kept and b,c is skipped, so the next call starts on a
                // fresh line.
                record.fields.push_back(field);
                while (pos_ < n && !is_line_end(data_[pos_])) ++pos_;
                if (pos_ < n) pass_line_end();
                return Status::failure("text after the closing quote of a field");
            }
        } else {
            while (pos_ < n && data_[pos_] != ',' && !is_line_end(data_[pos_])) field += data_[pos_++];
        }
        record.fields.push_back(field);
        if (pos_ >= n) return Status::success();
        if (data_[pos_] == ',') {
            ++pos_;
            continue;
        }
        pass_line_end();
        return Status::success();
    }
}

std::string csv_field(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string quoted = "\"";
    for (char ch : value) {
        if (ch == '"') quoted += '"';
        quoted += ch;
    }
    return quoted + "\"";
}

std::string csv_record(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += csv_field(fields[i]);
    }
    return line + "\r\n";
}

}  // namespace cvx::cli
