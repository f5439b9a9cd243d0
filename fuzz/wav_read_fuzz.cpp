// A WAV file read as bankbuild reads it, through its own step append_sample on
// the input held as an in-memory file: the first 44 bytes as a WavHeader, the
// data_size bytes behind them appended to the sample file, and the bank-size
// checks that turn a sample too large for the signed 32-bit fields into a failure.
// The first byte of the input chooses how full the bank already is. Memory for a
// sample is limited to 1 MiB here (a bigger one fails as "Out of memory", as a
// buffer bankbuild cannot obtain does), so a data_size of 2 GiB costs nothing.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "fuzz_check.h"
#include "memory_file.h"
#include "sample_memory.h"
#include "soundbank/bank_build.h"
#include "soundbank/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const fuzz::MemoryFile wav_file("sample.wav"), raw_file("sfx.RAW");
    const std::int32_t raw_lengths[] = {0, 1, 65536, std::numeric_limits<std::int32_t>::max() - 70000,
                                        std::numeric_limits<std::int32_t>::max()};
    const std::int32_t raw_length = raw_lengths[data[0] % 5];
    ++data;
    --size;
    wav_file.fill(data, size);

    // The two fields bankbuild takes, at their fixed places.
    const auto le32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
               static_cast<std::uint32_t>(data[at + 2]) << 16 |
               static_cast<std::uint32_t>(data[at + 3]) << 24;
    };
    if (size >= cvx::kWavHeaderBytes) {
        cvx::WavHeaderBytes header_bytes;
        std::memcpy(header_bytes.data(), data, header_bytes.size());
        const cvx::WavHeader header = cvx::read_wav_header(header_bytes);
        FUZZ_CHECK(cvx::write_wav_header(header) == header_bytes);
        FUZZ_CHECK(header.data_size == le32(40));
        FUZZ_CHECK(header.sample_rate == le32(24));
    }

    const cvx::ListingEntry entry{wav_file.path(), 7, -7};
    cvx::File raw = cvx::create_for_writing(raw_file.path());
    try {
        const cvx::SdtRecord record = cvx::append_sample(entry, raw_length, raw, fuzz::limited_sample_buffer);
        FUZZ_CHECK(size >= cvx::kWavHeaderBytes);
        const std::uint32_t data_size = le32(40);
        FUZZ_CHECK(record.offset == raw_length);
        FUZZ_CHECK(static_cast<std::uint32_t>(record.size) == data_size);
        FUZZ_CHECK(static_cast<std::uint32_t>(record.sample_rate) == le32(24));
        FUZZ_CHECK(record.unknown1 == 7 && record.unknown2 == -7);
        FUZZ_CHECK(static_cast<std::uint64_t>(raw_length) + data_size <=
                   static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()));
        FUZZ_CHECK(data_size <= size - cvx::kWavHeaderBytes);
        cvx::close_file(raw);
        const std::string appended = raw_file.contents();
        FUZZ_CHECK(appended.size() == data_size);
        FUZZ_CHECK(std::memcmp(appended.data(), data + cvx::kWavHeaderBytes, data_size) == 0);
    } catch (const cvx::ToolFailure& failure) {
        FUZZ_CHECK(raw_file.contents().empty());  // nothing is appended by a failed entry
        if (size < cvx::kWavHeaderBytes) {
            FUZZ_CHECK(failure.kind() == cvx::FailureKind::InOut &&
                       failure.error() == cvx::kErrorReadBeyondEnd);
            return 0;
        }
        const std::uint32_t data_size = le32(40);
        const bool fits = static_cast<std::uint64_t>(raw_length) + data_size <=
                          static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
        if (!fits) {
            // The bank is full: a reported failure before anything is read.
            FUZZ_CHECK(failure.kind() == cvx::FailureKind::InOut && failure.error() == cvx::kErrorDiskFull);
        } else if (failure.kind() == cvx::FailureKind::OutOfMemory) {
            FUZZ_CHECK(data_size > fuzz::kSampleMemory);
        } else {
            // Fewer than data_size bytes after the header.
            FUZZ_CHECK(failure.error() == cvx::kErrorReadBeyondEnd);
            FUZZ_CHECK(data_size > size - cvx::kWavHeaderBytes);
        }
    }
    return 0;
}
