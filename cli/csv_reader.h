#pragma once
// CSV as RFC 4180 has it: fields separated by commas, records by line ends; a field
// in double quotes may hold commas, line ends and doubled quotes ("" for one).
// Bytes pass through unchanged (UTF-8 or any 8-bit text); a UTF-8 byte-order mark
// at the start is skipped. Accepted beyond the RFC: LF or a lone CR as line end, and
// a quote inside an unquoted field, which is kept as it is.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cvx::cli {

struct CsvRecord {
    int line = 0;  // the line, counted from 1, on which the record begins
    std::vector<std::string> fields;

    // A line with nothing on it.
    bool blank() const { return fields.size() == 1 && fields.front().empty(); }
};

class CsvReader {
public:
    explicit CsvReader(std::string_view data);

    // Reads the next record; false at the end of the data. A record that breaks the
    // quoting rules comes back with `problem` set (and its line); reading goes on
    // with the next line.
    bool next(CsvRecord& record, std::string& problem);

private:
    std::string_view data_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// One field as CSV writes it: in quotes (with inner quotes doubled) when it holds a
// comma, a quote or a line end, else unchanged.
std::string csv_field(const std::string& value);
// A whole record, fields joined by commas, ended by CR LF.
std::string csv_record(const std::vector<std::string>& fields);

}  // namespace cvx::cli
