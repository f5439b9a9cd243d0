// A WAV file read as bankbuild reads it, through its own step append_sample on the
// input held as an in-memory file: the chunk walk of a RIFF WAVE file (or the
// fixed places of any other file), the conversion of other encodings to 16-bit
// mono, and the bank-size checks that turn a sample too large for the signed
// 32-bit fields into a failure. The first byte of the input chooses how full the
// bank already is. Memory for a sample is limited to 1 MiB here (a bigger one
// fails as "Out of memory", as a buffer bankbuild cannot obtain does), so a data
// size of 2 GiB costs nothing.
//
// What it checks: a failure appends nothing and always has a note naming the
// file; a sample taken as it is is the bytes the reader found; a converted one is
// the reader's bytes through convert_frames, with its note; and every converted
// mono sample of integer PCM matches a plain formula of its own.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "bytes/little_endian.h"
#include "fuzz_check.h"
#include "memory_file.h"
#include "sample_memory.h"
#include "soundbank/bank_build.h"
#include "soundbank/failure.h"

namespace {

// One mono integer PCM sample of `bytes` bytes as 16 bits, by a formula of its own.
std::int16_t expected_pcm(const std::uint8_t* p, std::size_t bytes) {
    if (bytes == 1) return static_cast<std::int16_t>((p[0] - 128) * 256);
    std::int64_t v = 0;
    for (std::size_t i = bytes; i-- > 0;) v = v * 256 + p[i];
    if (p[bytes - 1] & 0x80) v -= std::int64_t{1} << (8 * bytes);
    const double scaled = static_cast<double>(v) / static_cast<double>(std::int64_t{1} << (8 * (bytes - 2)));
    const double rounded = std::round(scaled);  // halves away from zero
    return static_cast<std::int16_t>(std::fmax(-32768.0, std::fmin(32767.0, rounded)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const fuzz::MemoryFile wav_file("sample.wav"), raw_file("sfx.RAW");
    const std::int32_t raw_lengths[] = {0, 1, 65536, std::numeric_limits<std::int32_t>::max() - 70000,
                                        std::numeric_limits<std::int32_t>::max()};
    const std::int32_t raw_length = raw_lengths[data[0] % 5];
    ++data;
    --size;
    wav_file.fill(data, size);

    // What the reader finds, on its own.
    cvx::WavPlan plan;
    bool readable = true;
    try {
        cvx::File wav = cvx::open_for_reading(wav_file.path());
        plan = cvx::plan_wav(wav, "sample.wav");
    } catch (const cvx::ToolFailure& failure) {
        readable = false;
        FUZZ_CHECK(failure.note().rfind("sample.wav: ", 0) == 0);
    }
    if (readable && !plan.samples.by_chunks) {
        // No RIFF WAVE file: the fixed places of the canonical header.
        FUZZ_CHECK(size >= cvx::kWavHeaderBytes);
        FUZZ_CHECK(plan.samples.sample_rate == cvx::read_le32(data + 24));
        FUZZ_CHECK(plan.samples.data_size == cvx::read_le32(data + 40));
        FUZZ_CHECK(plan.samples.data_offset == 44 && !plan.decoder);
    }
    if (readable && plan.samples.by_chunks) {
        FUZZ_CHECK(size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0);
        FUZZ_CHECK(plan.samples.data_offset >= 20 && plan.samples.format.channels > 0);
        FUZZ_CHECK(plan.decoder.has_value() != cvx::is_bank_encoding(plan.samples.format));
    }

    const cvx::ListingEntry entry{wav_file.path(), 7, -7};
    cvx::File raw = cvx::create_for_writing(raw_file.path());
    std::ostringstream notes;
    try {
        const cvx::SdtRecord record =
            cvx::append_sample(entry, raw_length, raw, notes, fuzz::limited_sample_buffer);
        FUZZ_CHECK(readable);
        FUZZ_CHECK(record.offset == raw_length);
        FUZZ_CHECK(static_cast<std::uint64_t>(record.size) == plan.bank_bytes);
        FUZZ_CHECK(static_cast<std::uint32_t>(record.sample_rate) == plan.samples.sample_rate);
        FUZZ_CHECK(record.unknown1 == 7 && record.unknown2 == -7);
        FUZZ_CHECK(static_cast<std::uint64_t>(raw_length) + plan.bank_bytes <=
                   static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()));
        cvx::close_file(raw);
        const std::string appended = raw_file.contents();
        FUZZ_CHECK(appended.size() == plan.bank_bytes);
        const std::uint8_t* sample = data + plan.samples.data_offset;
        if (!plan.decoder) {
            FUZZ_CHECK(notes.str().empty());
            FUZZ_CHECK(plan.samples.data_offset + plan.bank_bytes <= size);
            FUZZ_CHECK(std::memcmp(appended.data(), sample, appended.size()) == 0);
            return 0;
        }
        const cvx::SampleDecoder& decoder = *plan.decoder;
        const std::size_t frames = appended.size() / 2;
        FUZZ_CHECK(plan.samples.data_offset + frames * decoder.frame_bytes() <= size);
        FUZZ_CHECK(notes.str() == cvx::conversion_note(entry.wav_file, plan.samples.format) + "\n");
        if (frames > 0) {  // (memcmp takes no null pointer, even for 0 bytes)
            std::vector<unsigned char> converted(appended.size());
            cvx::convert_frames(decoder, sample, frames, converted.data());
            FUZZ_CHECK(std::memcmp(appended.data(), converted.data(), converted.size()) == 0);
        }
        const bool integer = decoder.coding == cvx::SampleCoding::UnsignedPcm8 ||
                             decoder.coding == cvx::SampleCoding::SignedPcm;
        if (integer && decoder.channels == 1) {
            for (std::size_t f = 0; f < frames; ++f) {
                const auto got =
                    static_cast<std::int16_t>(static_cast<std::uint8_t>(appended[2 * f]) |
                                              static_cast<std::uint8_t>(appended[2 * f + 1]) << 8);
                FUZZ_CHECK(got == expected_pcm(sample + f * decoder.sample_bytes, decoder.sample_bytes));
            }
        }
    } catch (const cvx::ToolFailure& failure) {
        FUZZ_CHECK(raw_file.contents().empty());  // nothing is appended by a failed entry
        FUZZ_CHECK(notes.str().empty());
        FUZZ_CHECK(!failure.note().empty());
        if (failure.kind() == cvx::FailureKind::OutOfMemory) {
            FUZZ_CHECK(readable && plan.bank_bytes > fuzz::kSampleMemory);
            return 0;
        }
        const int error = failure.error();
        FUZZ_CHECK(error == cvx::kErrorReadBeyondEnd || error == cvx::kErrorDiskFull ||
                   error == cvx::kErrorInvalidData || error == cvx::kErrorNotSupported);
        if (error == cvx::kErrorDiskFull) {
            // The bank is full: a reported failure before anything is read.
            FUZZ_CHECK(readable && static_cast<std::uint64_t>(raw_length) + plan.bank_bytes >
                                       static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()));
        }
        if (error == cvx::kErrorReadBeyondEnd && readable) {
            // Fewer sample bytes in the file than the data size says.
            FUZZ_CHECK(plan.samples.data_offset + plan.samples.data_size > size);
        }
    }
    return 0;
}
