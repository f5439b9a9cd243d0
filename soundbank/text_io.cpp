/*
 * Turns a byte source into lines and gathers small writes into blocks. next_line and has_more both
 * go through fill, which asks the source for more only when the chunk is used up, so a line may
 * span many chunks. The writer has no destructor that flushes: its user must call flush after the
 * last write.
 */
#include "text_io.h"

#include <cstring>
#include <utility>

namespace cvx {
namespace {
constexpr char kCtrlZ = 26;
}

// A chunk of 0 bytes would make the source return 0, which reads as the end of the input, so it
// becomes 1.
LineReader::LineReader(Source source, std::size_t chunk_size)
    : source_(std::move(source)), chunk_(chunk_size == 0 ? 1 : chunk_size) {}

bool LineReader::fill() {
    if (pos_ < end_) return true;
    // Once the source has returned 0 it is not called again.
    if (at_end_) return false;
    pos_ = 0;
    end_ = source_(chunk_.data(), chunk_.size());
    if (end_ == 0) at_end_ = true;
    return end_ > 0;
}

bool LineReader::has_more() { return fill() && chunk_[pos_] != kCtrlZ; }

bool LineReader::next_line(std::string& line) {
    line.clear();
    if (!has_more()) return false;
    bool text_ended = false;  // a CR ends the text; the line goes on to its LF
    // Ctrl-Z is not looked for here, so one inside a line stays text.
    while (fill()) {
        const char* begin = chunk_.data() + pos_;
        const std::size_t available = end_ - pos_;
        const void* lf = std::memchr(begin, '\n', available);
        const std::size_t span =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : available;
        if (!text_ended) {
            const void* cr = std::memchr(begin, '\r', span);
            const std::size_t text =
                cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - begin) : span;
            line.append(begin, text);
            text_ended = cr != nullptr;
        }
        pos_ += span;
        if (lf) {
            ++pos_;  // the LF itself
            return true;
        }
    }
    return true;  // the last line, without a line end
}

BufferedWriter::BufferedWriter(File& file, std::size_t capacity)
    : file_(file), buffer_(capacity == 0 ? 1 : capacity) {}

void BufferedWriter::write(std::string_view text, const Where& where) {
    write(reinterpret_cast<const unsigned char*>(text.data()), text.size(), where);
}

void BufferedWriter::write(const unsigned char* data, std::size_t size, const Where& where) {
    // With a capacity of 4 and 3 bytes held, 2 more force a flush and are then kept; 4 or more go
    // straight to the file, after the held bytes, which keeps the order.
    if (size > buffer_.size() - used_) {
        flush(where);
        if (size >= buffer_.size()) {
            write_all(file_, data, size, where);
            return;
        }
    }
    std::memcpy(buffer_.data() + used_, data, size);
    used_ += size;
}

void BufferedWriter::flush(const Where& where) {
    if (used_ == 0) return;
    // Emptied before the write, so a block that fails is not written again by a later flush.
    const std::size_t count = std::exchange(used_, 0);
    write_all(file_, buffer_.data(), count, where);
}

}  // namespace cvx
