// A whole listing through LineReader as bankbuild reads it, with the reader's
// chunk size and the source's read sizes taken from the input so that line ends,
// CR LF pairs and Ctrl-Z fall on every kind of chunk boundary. The lines must be
// exactly those of a plain split of the bytes, and each must parse as it does on
// its own.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "soundbank/formats.h"
#include "soundbank/text_io.h"

namespace {

// Lines end at LF; a line's text stops at its first CR; reading stops at the end
// or at a Ctrl-Z where a line would begin.
std::vector<std::string> reference_lines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size() && bytes[pos] != 26) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        lines.emplace_back(line.substr(0, line.find('\r')));
        pos = end + 1;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t chunk_size = 1 + data[0] % 64;
    const std::size_t read_size = 1 + data[1] % 32;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    std::size_t served = 0;
    cvx::LineReader reader(
        [&](char* buffer, std::size_t capacity) {
            const std::size_t n = std::min({capacity, read_size, bytes.size() - served});
            std::memcpy(buffer, bytes.data() + served, n);
            served += n;
            return n;
        },
        chunk_size);

    const std::vector<std::string> expected = reference_lines(bytes);
    std::size_t count = 0;
    std::string line;
    while (reader.next_line(line)) {
        FUZZ_CHECK(count < expected.size());
        FUZZ_CHECK(line == expected[count]);
        FUZZ_CHECK(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos);
        const auto entry = cvx::parse_listing_line(line);
        if (entry) FUZZ_CHECK(!entry->wav_file.empty());
        ++count;
    }
    FUZZ_CHECK(count == expected.size());
    FUZZ_CHECK(line.empty());
    FUZZ_CHECK(!reader.has_more());
    return 0;
}
