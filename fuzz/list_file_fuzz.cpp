// read_list_field over a whole list file. A file holds no entry exactly when it
// holds nothing but blanks and line ends; only a quoted field holds a line end; and
// the file as the part import rewrites it with a new name (list_with_name) reads
// back as the same entries and the new one, or the import refuses and writes
// nothing. A UTF-8 byte-order mark at the start is no part of the file's text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/list_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> fields;
    const bool any = cvx::read_list_fields(text, fields);
    const std::string_view body = text.substr(cvx::byte_order_mark_size(text));  // the mark is dropped
    FUZZ_CHECK(any == (body.find_first_not_of(" \t\r\n") != std::string_view::npos));
    FUZZ_CHECK(any == !fields.empty());

    // Field by field, as fill_lists reads it.
    cvx::ListFieldReader reader(text);
    std::string field;
    std::size_t count = 0;
    if (any) {
        do {
            FUZZ_CHECK(reader.read_list_field(field));
            FUZZ_CHECK(count < fields.size() && field == fields[count]);
            if (field.find_first_of("\r\n") != std::string::npos)
                FUZZ_CHECK(text.find('"') != std::string_view::npos);
            ++count;
        } while (!reader.at_end());
    } else {
        FUZZ_CHECK(!reader.read_list_field(field));
    }
    FUZZ_CHECK(count == fields.size());

    const cvx::Result<std::string> rewritten = cvx::list_with_name(text, "new");
    if (rewritten) {
        std::vector<std::string> again;
        FUZZ_CHECK(cvx::read_list_fields(rewritten.value(), again));
        fields.push_back("new");
        FUZZ_CHECK(again == fields);
    } else {
        FUZZ_CHECK(!rewritten.status().reason().empty());
    }
    return 0;
}
