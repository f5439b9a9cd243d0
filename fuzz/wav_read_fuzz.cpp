// A WAV file read as bankbuild reads it, through the tools' own file functions on
// the input held as an in-memory file: the first 44 bytes as a WavHeader, the
// data_size bytes behind them as the sample, and the bank-size checks that turn a
// sample too large for the signed 32-bit fields into a failure. The first byte of
// the input chooses how full the bank already is. A data_size beyond the bytes the
// file holds is checked without obtaining a buffer of that size.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "fuzz_check.h"
#include "memory_file.h"
#include "soundbank/failure.h"
#include "soundbank/file_io.h"
#include "soundbank/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::int32_t raw_lengths[] = {0, 1, 65536, std::numeric_limits<std::int32_t>::max() - 70000,
                                        std::numeric_limits<std::int32_t>::max()};
    const std::int32_t raw_length = raw_lengths[data[0] % 5];
    ++data;
    --size;

    cvx::File wav = cvx::open_for_reading(fuzz::memory_file_with(data, size));
    cvx::WavHeaderBytes header_bytes;
    try {
        cvx::read_exact(wav, header_bytes.data(), header_bytes.size());
    } catch (const cvx::ToolFailure& failure) {
        FUZZ_CHECK(size < cvx::kWavHeaderBytes);
        FUZZ_CHECK(failure.kind() == cvx::FailureKind::InOut);
        FUZZ_CHECK(failure.error() == cvx::kErrorReadBeyondEnd);
        return 0;
    }
    FUZZ_CHECK(size >= cvx::kWavHeaderBytes);
    FUZZ_CHECK(std::memcmp(header_bytes.data(), data, cvx::kWavHeaderBytes) == 0);
    const cvx::WavHeader header = cvx::read_wav_header(header_bytes);
    FUZZ_CHECK(cvx::write_wav_header(header) == header_bytes);

    // The two fields bankbuild takes, at their fixed places.
    const auto le32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
               static_cast<std::uint32_t>(data[at + 2]) << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
    };
    FUZZ_CHECK(header.data_size == le32(40));
    FUZZ_CHECK(header.sample_rate == le32(24));

    const auto next_offset = cvx::end_of_sample(raw_length, header.data_size);
    const bool fits = static_cast<std::uint64_t>(raw_length) + header.data_size <=
                      static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    FUZZ_CHECK(next_offset.has_value() == fits);
    if (!next_offset) return 0;  // the bank is full: a reported failure
    FUZZ_CHECK(*next_offset == raw_length + static_cast<std::int32_t>(header.data_size));

    const std::size_t available = size - cvx::kWavHeaderBytes;
    if (header.data_size > available) {
        // bankbuild's read of data_size bytes fails with "Read beyond end of file";
        // the same file reads no more than what it holds.
        std::vector<unsigned char> rest(available + 1);
        FUZZ_CHECK(cvx::read_up_to(wav, rest.data(), rest.size()) == available);
        return 0;
    }
    if (header.data_size > 0) {
        auto sample = cvx::allocate_sample(header.data_size);
        cvx::read_exact(wav, sample.get(), header.data_size);
        FUZZ_CHECK(std::memcmp(sample.get(), data + cvx::kWavHeaderBytes, header.data_size) == 0);
    }
    cvx::close_file(wav);
    return 0;
}
