#pragma once
// Samples of other encodings turned into what the bank holds: 16-bit mono PCM at
// the file's own rate. 8-bit unsigned, 16-, 24- and 32-bit integer PCM, 32- and
// 64-bit IEEE float, A-law and mu-law, with any number of channels.
//
// Each channel's sample is first brought to 16 bits, rounded to the nearest value
// and clipped to -32768..32767; then the channels of a frame are averaged, rounded
// to the nearest value. Both roundings take a value exactly halfway away from
// zero (2.5 becomes 3, -2.5 becomes -3). Integer samples of more than 16 bits are
// divided (24-bit by 256, 32-bit by 65536), float samples multiplied by 32768 (a
// float NaN counts as 0); 8-bit samples, A-law and mu-law become 16-bit values
// exactly (G.711's expansion for the last two).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "wav_reader.h"

namespace cvx {

enum class SampleCoding { UnsignedPcm8, SignedPcm, Float32, Float64, ALaw, MuLaw };

// How to read one frame of a format.
struct SampleDecoder {
    SampleCoding coding = SampleCoding::SignedPcm;
    std::size_t sample_bytes = 2;  // one channel's sample
    std::size_t channels = 1;

    std::size_t frame_bytes() const { return sample_bytes * channels; }
};

// True for the bank's own encoding, 16-bit mono PCM: its bytes go in as they are.
bool is_bank_encoding(const WavFormat& format);

// The decoder of a format, or nothing when it cannot be converted: another tag
// than those above, PCM samples of more than 32 bits, float samples other than 32
// or 64 bits, A-law or mu-law samples other than 8 bits.
std::optional<SampleDecoder> decoder_for(const WavFormat& format);

// "48000 Hz stereo 24-bit PCM", "8000 Hz mono A-law", "22050 Hz 6-channel 32-bit float".
std::string describe_format(const WavFormat& format);

// The note of a converted file without its name: "48000 Hz stereo 24-bit PCM,
// mixed down to 16-bit mono" (or "..., converted to 16-bit mono" for one channel).
std::string conversion_text(const WavFormat& format);

// What cannot be converted: "format tag 0x0055 (MPEG Layer 3)", "format tag 0x0003
// (IEEE float) with 16-bit samples".
std::string unconvertible_text(const WavFormat& format);

// Converts `frames` whole frames at `in` into as many 16-bit little-endian samples
// at `out` (2 bytes each).
void convert_frames(const SampleDecoder& decoder, const unsigned char* in, std::size_t frames,
                    unsigned char* out);

// The steps, for tests: one channel's sample brought to 16 bits, and the average
// of a frame's channels.
std::int16_t alaw_to_pcm16(std::uint8_t value);
std::int16_t mulaw_to_pcm16(std::uint8_t value);
std::int16_t float_to_pcm16(double value);
std::int16_t scaled_to_pcm16(std::int64_t value, std::int64_t divisor);
std::int16_t average_of(std::int64_t sum, std::size_t channels);

}  // namespace cvx
