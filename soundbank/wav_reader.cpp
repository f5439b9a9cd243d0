/*
 * Finds the sample bytes and the format of a WAV file. read_wav_samples looks at the first bytes
 * through a ByteWindow and either takes the rate and size from fixed places or walks the chunks
 * from byte 12, handing the "fmt " body to read_format. Failures are thrown with a note that names
 * the file. The sample bytes themselves are not interpreted or checked, only located.
 */
#include "wav_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "bytes/little_endian.h"
#include "failure.h"

namespace cvx {
namespace {

// Taking an array of five characters makes the compiler reject a tag that is not four characters
// and its ending NUL.
bool is_tag(const unsigned char* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

constexpr std::uint32_t kToTheEnd = 0xFFFFFFFFu;
constexpr std::size_t kCanonicalHeader = 44;
constexpr std::size_t kShortFormat = 16;
constexpr std::size_t kExtensibleFormat = 40;

// The bytes 2 to 15 of the sub-format GUID of every format that has a tag:
// {tag-0000-0010-8000-00AA00389B71}.
constexpr unsigned char kTagGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The file's bytes through a window of a few KiB. The first read brings the 44
// bytes of a canonical header, all that the usual file needs, in one call; later
// ones move the window to where the walk has got.
class ByteWindow {
public:
    // For a canonical file these 44 bytes serve the whole walk: the "fmt " header at 12, its body
    // at 20 and the "data" header at 36, which ends exactly at 44.
    ByteWindow(File& file, std::string_view name) : file_(file), name_(name) { fill(0, kCanonicalHeader); }

    // Copies up to `count` bytes from byte `at` on into `out`; fewer only at the
    // end of the file.
    std::size_t get(std::int64_t at, unsigned char* out, std::size_t count) {
        // A request that is not wholly inside the window restarts the window at `at`, so `count`
        // must not exceed the window's 4096 bytes.
        if (at < start_ ||
            at + static_cast<std::int64_t>(count) > start_ + static_cast<std::int64_t>(filled_))
            move_to(at);
        const std::size_t from = static_cast<std::size_t>(at - start_);
        // The inner min keeps the unsigned subtraction from wrapping below zero.
        const std::size_t n = std::min(count, filled_ - std::min(from, filled_));
        if (n > 0) std::memcpy(out, bytes_.data() + from, n);
        return n;
    }

    // Gives 0 once the window has moved, since head() then no longer points at the file's start.
    // The caller looks at the head before its first get.
    std::size_t head_size() const { return start_ == 0 ? filled_ : 0; }
    const unsigned char* head() const { return bytes_.data(); }

private:
    void move_to(std::int64_t at) { fill(at, bytes_.size()); }

    void fill(std::int64_t at, std::size_t count) {
        start_ = at;
        filled_ =
            naming_file(name_, "cannot read", [&] { return read_up_to_at(file_, bytes_.data(), count, at); });
    }

    File& file_;
    std::string_view name_;
    std::array<unsigned char, 4096> bytes_{};
    std::int64_t start_ = 0;
    std::size_t filled_ = 0;
};

// Reads the "fmt " body of `size` bytes at `at`. The size is checked before the bytes are, so a
// chunk that is both too short and cut off is reported as invalid data.
WavFormat read_format(ByteWindow& bytes, std::int64_t at, std::uint32_t size, std::string_view name) {
    // The three invalid-data failures below share this one site; the cut-off chunk reports its
    // own.
    const Where invalid = Where::current();
    if (size < kShortFormat)
        fail_io(kErrorInvalidData, invalid,
                file_note(name, "its \"fmt \" chunk has " + std::to_string(size) + " bytes, fewer than 16"));
    std::array<unsigned char, kExtensibleFormat> fmt{};
    // A longer chunk is read only up to 40 bytes; the walk skips the rest by the declared size.
    const std::size_t wanted = std::min<std::size_t>(size, fmt.size());
    if (bytes.get(at, fmt.data(), wanted) != wanted)
        fail_io(kErrorReadBeyondEnd, Where::current(),
                file_note(name, "the file ends inside its \"fmt \" chunk"));

    WavFormat format;
    format.format_tag = read_le16(&fmt[0]);
    format.channels = read_le16(&fmt[2]);
    format.sample_rate = read_le32(&fmt[4]);
    format.bits_per_sample = read_le16(&fmt[14]);
    if (format.format_tag == kFormatExtensible) {
        if (size < kExtensibleFormat)
            fail_io(kErrorInvalidData, invalid,
                    file_note(name, "its \"fmt \" chunk of the extensible format (tag 0xFFFE) has " +
                                        std::to_string(size) + " bytes, fewer than 40"));
        format.extensible = true;
        // The sub-format GUID fills bytes 24 to 39: the tag in the first two, the fixed tail in
        // the other 14. Bytes 03 00 before that tail give tag 3; with another tail the tag stays
        // 0xFFFE.
        if (std::memcmp(&fmt[26], kTagGuidTail, sizeof kTagGuidTail) == 0)
            format.format_tag = read_le16(&fmt[24]);
    }
    if (format.channels == 0)
        fail_io(kErrorInvalidData, invalid, file_note(name, "its \"fmt \" chunk says 0 channels"));
    return format;
}

}  // namespace

WavSamples read_wav_samples(File& wav, std::string_view name) {
    ByteWindow bytes(wav, name);
    WavSamples samples;
    const unsigned char* head = bytes.head();
    // Twelve bytes are enough to choose the walk; the 44-byte minimum holds only for the fixed
    // places, which reach up to byte 43.
    if (bytes.head_size() < 12 || !is_tag(head, "RIFF") || !is_tag(head + 8, "WAVE")) {
        if (bytes.head_size() < kCanonicalHeader)
            fail_io(kErrorReadBeyondEnd, Where::current(),
                    file_note(name, "the file ends before the end of its 44-byte header"));
        samples.sample_rate = read_le32(head + 24);
        samples.data_offset = kCanonicalHeader;
        samples.data_size = read_le32(head + 40);
        return samples;
    }

    samples.by_chunks = true;
    std::optional<WavFormat> format;
    bool have_data = false;
    std::int64_t at = 12;
    while (!format || !have_data) {
        unsigned char chunk[8];
        if (bytes.get(at, chunk, sizeof chunk) != sizeof chunk)
            fail_io(kErrorReadBeyondEnd, Where::current(),
                    file_note(name, format ? "the file ends before its \"data\" chunk"
                                           : "the file ends before its \"fmt \" chunk"));
        const std::uint32_t size = read_le32(chunk + 4);
        const std::int64_t body = at + static_cast<std::int64_t>(sizeof chunk);
        // Kept in 64 bits, so that adding the pad byte to a size near 4 GiB cannot wrap.
        std::uint64_t length = size;
        if (is_tag(chunk, "fmt ") && !format) {
            format = read_format(bytes, body, size, name);
        } else if (is_tag(chunk, "data") && !have_data) {
            have_data = true;
            if (size == kToTheEnd) {
                // In a file of 51 bytes whose "data" body starts at 44, this gives a length of 7.
                const std::int64_t end = naming_file(name, "cannot read", [&] { return file_size(wav); });
                length = static_cast<std::uint64_t>(std::max<std::int64_t>(end - body, 0));
            }
            samples.data_offset = body;
            samples.data_size = length;
        }
        // Chunks begin at even distances: a body of 3 bytes moves the walk on by 4. A second "fmt
        // " or "data" is passed over here like any unknown chunk.
        at = body + static_cast<std::int64_t>(length + (length & 1));
    }
    // The loop ends only when both chunks were found, so `format` holds a value here.
    samples.format = *format;
    samples.sample_rate = format->sample_rate;
    return samples;
}

}  // namespace cvx
