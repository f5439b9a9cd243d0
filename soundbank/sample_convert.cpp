/*
 * Converts WAV samples of several encodings to 16-bit mono and puts their formats into words for
 * messages. decoder_for decides whether a format can be read and returns a SampleDecoder;
 * convert_frames then decodes each channel's sample with it, averages the channels of a frame and
 * writes the result as little-endian bytes. The decoding steps do not check the decoder again, so
 * its coding and sample size must agree as decoder_for sets them. No state is kept between calls,
 * so a long sound can be converted in pieces that hold whole frames.
 */
#include "sample_convert.h"

#include <bit>
#include <cmath>
#include <cstdio>

#include "bytes/little_endian.h"

namespace cvx {
namespace {

// `n` / `d` rounded to the nearest integer, halves away from zero (`d` > 0).
std::int64_t divide_rounded(std::int64_t n, std::int64_t d) {
    const std::int64_t magnitude = n < 0 ? -n : n;
    // Adding half the divisor before a truncating division rounds to nearest, and doubling both
    // sides keeps that half whole when `d` is odd. For 5 / 2 this is (10 + 2) / 4 = 3; working on
    // the magnitude makes -5 / 2 give -3.
    const std::int64_t q = (2 * magnitude + d) / (2 * d);
    return n < 0 ? -q : q;
}

// Rounding can step just past the range: the largest 24-bit sample, 8388607, divided by 256 rounds
// to 32768 and must become 32767 rather than wrap to -32768.
std::int16_t clip16(std::int64_t value) {
    if (value > 32767) return 32767;
    if (value < -32768) return -32768;
    return static_cast<std::int16_t>(value);
}

std::int64_t signed_le(const unsigned char* p, std::size_t bytes) {
    std::uint32_t v = 0;
    for (std::size_t i = bytes; i-- > 0;) v = v << 8 | p[i];
    // `bytes` must be 1 to 4, as 0 would shift by the full 32 bits. For the three bytes 00 00 80
    // the shift is 8: 0x800000 moves up to 0x80000000 and comes back as -8388608.
    const unsigned shift = static_cast<unsigned>(32 - 8 * bytes);
    // Sign-extended from the sample's top bit.
    return static_cast<std::int32_t>(v << shift) >> shift;
}

std::uint64_t unsigned_le(const unsigned char* p, std::size_t bytes) {
    std::uint64_t v = 0;
    for (std::size_t i = bytes; i-- > 0;) v = v << 8 | p[i];
    return v;
}

// One channel's sample at `p` as a 16-bit value.
std::int16_t channel_sample(const SampleDecoder& decoder, const unsigned char* p) {
    switch (decoder.coding) {
        case SampleCoding::UnsignedPcm8:
            // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            return static_cast<std::int16_t>((p[0] - 128) * 256);
        case SampleCoding::SignedPcm:
            if (decoder.sample_bytes == 2) return static_cast<std::int16_t>(signed_le(p, 2));
            // The divisor drops the bytes beyond the top two: 256 for 3-byte samples, 65536 for
            // 4-byte ones. One-byte samples must not get here, since the subtraction would wrap.
            return scaled_to_pcm16(signed_le(p, decoder.sample_bytes),
                                   std::int64_t{1} << (8 * (decoder.sample_bytes - 2)));
        case SampleCoding::Float32:
            return float_to_pcm16(std::bit_cast<float>(static_cast<std::uint32_t>(unsigned_le(p, 4))));
        case SampleCoding::Float64:
            return float_to_pcm16(std::bit_cast<double>(unsigned_le(p, 8)));
        case SampleCoding::ALaw:
            return alaw_to_pcm16(p[0]);
        case SampleCoding::MuLaw:
            return mulaw_to_pcm16(p[0]);
    }
    return 0;
}

// For counts other than 1 and 2 the result points into `buffer`, which must stay alive and
// unchanged while the text is in use.
const char* channel_words(std::uint16_t channels, std::string& buffer) {
    if (channels == 1) return "mono";
    if (channels == 2) return "stereo";
    buffer = std::to_string(channels) + "-channel";
    return buffer.c_str();
}

std::string tag_text(std::uint16_t tag) {
    // "0x", four digits and the closing NUL take 7 bytes, and a 16-bit tag never needs more
    // digits.
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(tag));
    std::string text = "format tag ";
    text += hex;
    const char* name = nullptr;
    switch (tag) {
        case kFormatPcm:
            name = "PCM";
            break;
        case 0x0002:
            name = "Microsoft ADPCM";
            break;
        case kFormatFloat:
            name = "IEEE float";
            break;
        case kFormatALaw:
            name = "A-law";
            break;
        case kFormatMuLaw:
            name = "mu-law";
            break;
        case 0x0011:
            name = "IMA ADPCM";
            break;
        case 0x0031:
            name = "GSM 6.10";
            break;
        case 0x0050:
            name = "MPEG";
            break;
        case 0x0055:
            name = "MPEG Layer 3";
            break;
        case kFormatExtensible:
            name = "extensible, with an unknown sub-format";
            break;
        default:
            break;
    }
    if (name) {
        text += " (";
        text += name;
        text += ')';
    }
    return text;
}

}  // namespace

std::int16_t alaw_to_pcm16(std::uint8_t value) {
    // The XOR undoes the inversion of every other bit that A-law applies. What remains is a sign
    // bit (set for positive), three segment bits and four step bits.
    const int a = value ^ 0x55;
    int magnitude = (a & 0x0F) << 4;
    const int segment = (a & 0x70) >> 4;
    if (segment == 0) {
        magnitude += 8;
    } else {
        // 0x108 is the implied leading bit 0x100 plus 8, half a step, which puts the value in the
        // middle of its interval. The code 0xAA has segment 7 and step 15: (240 + 264) << 6 =
        // 32256.
        magnitude = (magnitude + 0x108) << (segment - 1);
    }
    return static_cast<std::int16_t>((a & 0x80) ? magnitude : -magnitude);
}

std::int16_t mulaw_to_pcm16(std::uint8_t value) {
    const int u = ~value & 0xFF;
    // Mu-law stores its bits inverted and its magnitude with a bias of 0x84, which is taken off
    // again below. The code 0xFF gives 0, and 0x00 gives 132 - (252 << 7) = -32124.
    const int magnitude = (((u & 0x0F) << 3) + 0x84) << ((u & 0x70) >> 4);
    return static_cast<std::int16_t>((u & 0x80) ? 0x84 - magnitude : magnitude - 0x84);
}

std::int16_t float_to_pcm16(double value) {
    // NaN fails both range tests below and would reach the cast, where the conversion is
    // undefined.
    if (std::isnan(value)) return 0;
    const double scaled = value * 32768.0;
    // The limits come before the cast because an out-of-range double has no defined 16-bit value;
    // they catch infinities as well. Full scale 1.0 scales to 32768 and becomes 32767, while -1.0
    // fits exactly.
    if (scaled >= 32767.0) return 32767;
    if (scaled <= -32768.0) return -32768;
    return static_cast<std::int16_t>(std::round(scaled));  // halves away from zero
}

std::int16_t scaled_to_pcm16(std::int64_t value, std::int64_t divisor) {
    return clip16(divide_rounded(value, divisor));
}

// `channels` must not be 0. A stereo pair of 100 and 101 gives 201 / 2, rounded to 101.
std::int16_t average_of(std::int64_t sum, std::size_t channels) {
    return clip16(divide_rounded(sum, static_cast<std::int64_t>(channels)));
}

// The sample rate plays no part. A 12-bit PCM format does not count, although its samples fill two
// bytes as well.
bool is_bank_encoding(const WavFormat& format) {
    return format.format_tag == kFormatPcm && format.channels == 1 && format.bits_per_sample == 16;
}

std::optional<SampleDecoder> decoder_for(const WavFormat& format) {
    SampleDecoder decoder;
    decoder.channels = format.channels;
    // Samples of fewer bits than their container lie in its top bits.
    decoder.sample_bytes = (static_cast<std::size_t>(format.bits_per_sample) + 7) / 8;
    // Turning away zeros here keeps sample_bytes at 1 or more and keeps average_of from dividing
    // by zero.
    if (format.channels == 0 || format.bits_per_sample == 0) return std::nullopt;
    switch (format.format_tag) {
        case kFormatPcm:
            // signed_le gathers a sample in 32 bits, so four bytes are the most it can hold.
            if (decoder.sample_bytes > 4) return std::nullopt;
            decoder.coding = decoder.sample_bytes == 1 ? SampleCoding::UnsignedPcm8 : SampleCoding::SignedPcm;
            return decoder;
        case kFormatFloat:
            // Float samples are reinterpreted bit for bit, so only the exact widths will do; PCM
            // widths such as 20 bits are rounded up to whole bytes instead.
            if (format.bits_per_sample != 32 && format.bits_per_sample != 64) return std::nullopt;
            decoder.coding = format.bits_per_sample == 32 ? SampleCoding::Float32 : SampleCoding::Float64;
            return decoder;
        case kFormatALaw:
        case kFormatMuLaw:
            if (format.bits_per_sample != 8) return std::nullopt;
            decoder.coding = format.format_tag == kFormatALaw ? SampleCoding::ALaw : SampleCoding::MuLaw;
            return decoder;
        default:
            return std::nullopt;
    }
}

std::string describe_format(const WavFormat& format) {
    // Declared ahead of the text because channel_words may return a pointer into it. A result
    // reads "44100 Hz stereo 24-bit PCM".
    std::string buffer;
    std::string text =
        std::to_string(format.sample_rate) + " Hz " + channel_words(format.channels, buffer) + " ";
    const std::string bits = std::to_string(format.bits_per_sample) + "-bit ";
    switch (format.format_tag) {
        case kFormatPcm:
            return text + bits + "PCM";
        case kFormatFloat:
            return text + bits + "float";
        case kFormatALaw:
            return text + "A-law";
        case kFormatMuLaw:
            return text + "mu-law";
        default:
            return text + bits + tag_text(format.format_tag);
    }
}

std::string conversion_text(const WavFormat& format) {
    return describe_format(format) +
           (format.channels > 1 ? ", mixed down to 16-bit mono" : ", converted to 16-bit mono");
}

std::string unconvertible_text(const WavFormat& format) {
    std::string text = tag_text(format.format_tag);
    switch (format.format_tag) {
        case kFormatPcm:
        case kFormatFloat:
        case kFormatALaw:
        case kFormatMuLaw:
            // For a tag that decoder_for knows, the tag alone does not explain the refusal, so the
            // width is added: "format tag 0x0001 (PCM) with 40-bit samples".
            text += " with " + std::to_string(format.bits_per_sample) + "-bit samples";
            break;
        default:
            break;
    }
    return text;
}

// `in` must hold frames * channels * sample_bytes bytes and `out` 2 * frames: four stereo 24-bit
// frames read 24 bytes and write 8. The buffers should not overlap, since 8-bit mono grows and
// would overwrite samples not yet read.
void convert_frames(const SampleDecoder& decoder, const unsigned char* in, std::size_t frames,
                    unsigned char* out) {
    for (std::size_t f = 0; f < frames; ++f) {
        std::int16_t value;
        if (decoder.channels == 1) {
            value = channel_sample(decoder, in);
            in += decoder.sample_bytes;
        } else {
            // The channels are summed in 64 bits and divided once, so loud channels cannot
            // overflow the sum and the average is rounded only once.
            std::int64_t sum = 0;
            for (std::size_t c = 0; c < decoder.channels; ++c) {
                sum += channel_sample(decoder, in);
                in += decoder.sample_bytes;
            }
            value = average_of(sum, decoder.channels);
        }
        write_le16(out, static_cast<std::uint16_t>(value));
        out += 2;
    }
}

}  // namespace cvx
