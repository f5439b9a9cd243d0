#pragma once
// Text and record streams over a File: a line reader with the listing's rules and
// a buffered writer.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "file_io.h"

namespace cvx {

// Reads lines of any length from a byte source. A line ends at LF; its text stops
// at the first CR or LF, so no CR is ever part of a line. The last line needs no
// line end. Reading stops at the end of the input, or at a Ctrl-Z (code 26) where
// the next line would begin. Only the current line and one chunk are held.
class LineReader {
public:
    // Fills up to `capacity` bytes of `buffer`; returns 0 at the end of the input.
    using Source = std::function<std::size_t(char* buffer, std::size_t capacity)>;

    explicit LineReader(Source source, std::size_t chunk_size = 64 * 1024);

    // True while the input has more to read (neither at its end nor at a Ctrl-Z
    // where a line begins).
    bool has_more();

    // Reads the next line into `line`. Returns false, leaving `line` empty, when
    // has_more() is false.
    bool next_line(std::string& line);

private:
    bool fill();

    Source source_;
    std::vector<char> chunk_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool at_end_ = false;
};

// Collects small writes and passes them on in large blocks. A failure shows at the
// write that fills the buffer, or at flush, with that call's site.
class BufferedWriter {
public:
    explicit BufferedWriter(File& file, std::size_t capacity = 64 * 1024);

    void write(std::string_view text, const Where& where = Where::current());
    void write(const unsigned char* data, std::size_t size, const Where& where = Where::current());
    void flush(const Where& where = Where::current());

private:
    File& file_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

}  // namespace cvx
