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

#include "status/status.h"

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

    // True once every record has been read.
    bool at_end() const { return pos_ >= data_.size(); }

    // Reads the next record into `record` (only before at_end). A record that breaks
    // the quoting rules comes back as far as it was read, with its line, and the
    // result is a failure, naming no file, that says what is wrong; reading goes on
    // with the next line.
    Status next(CsvRecord& record);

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
