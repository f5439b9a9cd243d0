#pragma once
// Where the samples of a WAV file are and how they are stored, as bankbuild reads
// it (a build and a check alike).
//
// A file that starts with "RIFF", a size and "WAVE" is read by its chunks: the
// "fmt " chunk (16 bytes or longer, WAVE_FORMAT_EXTENSIBLE included) and the
// "data" chunk wherever they stand, every other chunk skipped, each chunk padded
// to an even length; the walk stops once both are found, so nothing after them is
// read. The RIFF size is not looked at. A "data" size of 0xFFFFFFFF, as recorders
// that were stopped leave it, means "to the end of the file".
//
// Any other file is read at the fixed places of the canonical 44-byte header, as
// the tools always read it: the rate at byte 24, the data size at byte 40, the
// sample bytes from byte 44 on, and nothing checked.

#include <cstdint>
#include <string_view>

#include "file_io.h"

namespace cvx {

inline constexpr std::uint16_t kFormatPcm = 0x0001;
inline constexpr std::uint16_t kFormatFloat = 0x0003;
inline constexpr std::uint16_t kFormatALaw = 0x0006;
inline constexpr std::uint16_t kFormatMuLaw = 0x0007;
inline constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// A "fmt " chunk's description of the samples.
struct WavFormat {
    // The encoding's tag; for WAVE_FORMAT_EXTENSIBLE the one of its sub-format
    // (with `extensible` set), or kFormatExtensible itself when the sub-format is
    // not one of the tag kind.
    std::uint16_t format_tag = 0;
    bool extensible = false;
    std::uint16_t channels = 0;
    std::uint32_t sample_rate = 0;
    std::uint16_t bits_per_sample = 0;

    friend bool operator==(const WavFormat&, const WavFormat&) = default;
};

struct WavSamples {
    bool by_chunks = false;  // a RIFF WAVE file; `format` is its "fmt " chunk's
    WavFormat format;
    std::uint32_t sample_rate = 0;  // the rate the record gets
    std::int64_t data_offset = 0;   // the first sample byte's place in the file
    std::uint64_t data_size = 0;    // the number of sample bytes (may reach past the end)

    friend bool operator==(const WavSamples&, const WavSamples&) = default;
};

// Reads `wav`, named `name` in the failures' notes. Fails with error 100 ("Read
// beyond end of file") for a file that ends before its 44 bytes (no RIFF WAVE
// file) or before its "fmt " and "data" chunks; with error 13 (invalid data) for
// a "fmt " chunk shorter than 16 bytes (40 for an extensible format) or one that
// says 0 channels.
WavSamples read_wav_samples(File& wav, std::string_view name);

}  // namespace cvx
