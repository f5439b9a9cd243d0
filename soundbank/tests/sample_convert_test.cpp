// Samples of every encoding bankbuild converts, brought to 16-bit mono: each
// rounding with exact values at its halves and clips, G.711's expansion at its
// ends, frames of several channels averaged, and which formats convert at all.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "soundbank/sample_convert.h"

namespace cvx::test {
namespace {

struct ScaledCase {
    std::int64_t value;
    std::int64_t divisor;
    std::int16_t expected;
};

TEST(SampleConvert, IntegerSamplesRoundHalvesAwayFromZeroAndClip) {
    // Both divisors bring the sample's top 16 bits into place. 640 / 256 is 2.5 and must give 3,
    // which tells this rounding from one that takes halves to the even number and would give 2. In
    // the 32-bit rows 98303 / 65536 lies just under 1.5 and gives 1, while 98304 is exactly 1.5
    // and gives 2. Rounding comes before clipping: 2147483647 first rounds to 32768, which does
    // not fit, and ends as 32767.
    const std::vector<ScaledCase> cases = {
        // 24-bit, divided by 256
        {0, 256, 0},
        {127, 256, 0},
        {128, 256, 1},  // 0.5
        {-128, 256, -1},
        {-127, 256, 0},
        {384, 256, 2},    // 1.5
        {-384, 256, -2},  // -1.5
        {640, 256, 3},    // 2.5
        {8388352, 256, 32767},
        {8388607, 256, 32767},  // 32767.996: 32768, clipped
        {-8388608, 256, -32768},
        {-8388480, 256, -32768},  // -32767.5
        {-8388479, 256, -32767},
        // 32-bit, divided by 65536
        {32768, 65536, 1},
        {-32768, 65536, -1},
        {98303, 65536, 1},
        {98304, 65536, 2},
        {2147483647, 65536, 32767},
        {-2147483648LL, 65536, -32768},
    };
    for (const ScaledCase& c : cases)
        EXPECT_EQ(scaled_to_pcm16(c.value, c.divisor), c.expected) << c.value << " / " << c.divisor;
}

TEST(SampleConvert, FloatSamplesScaleBy32768RoundAndClip) {
    // The range is lopsided: -1.0 scales to -32768, which fits, while 1.0 scales to 32768 and is
    // clipped. Halves are exact here because 32768 is a power of two, so 2.5 / 32768 comes back as
    // 2.5 and rounds to 3. 1e300, the infinities and NaN need handling before the conversion to an
    // integer, as C++ leaves converting a value out of range undefined; NaN becomes silence, 0.
    const std::vector<std::pair<double, std::int16_t>> cases = {
        {0.0, 0},
        {-0.0, 0},
        {0.5, 16384},
        {-0.5, -16384},
        {1.0, 32767},  // 32768 clipped
        {-1.0, -32768},
        {32767.0 / 32768, 32767},
        {32767.5 / 32768, 32767},
        {-32767.5 / 32768, -32768},
        {0.5 / 32768, 1},
        {-0.5 / 32768, -1},
        {1.5 / 32768, 2},
        {2.5 / 32768, 3},
        {-2.5 / 32768, -3},
        {0.49 / 32768, 0},
        {2.0, 32767},
        {-7.0, -32768},
        {1e300, 32767},
        {std::numeric_limits<double>::infinity(), 32767},
        {-std::numeric_limits<double>::infinity(), -32768},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(float_to_pcm16(value), expected) << value;
}

TEST(SampleConvert, ChannelsAverageWithHalvesAwayFromZero) {
    // Each row is the sum over a frame, the number of channels and their average. 21 / 6 is 3.5
    // and gives 4, -21 / 6 gives -4, and 1 / 3 gives 0 where 2 / 3 gives 1. -65535 / 2 is -32767.5
    // and rounds to -32768, which still fits. The last row has 255 channels at full level, whose
    // average must come out as full level again.
    const std::vector<std::tuple<std::int64_t, std::size_t, std::int16_t>> cases = {
        {3, 2, 2},           {-3, 2, -2},
        {1, 2, 1},           {-1, 2, -1},
        {2, 2, 1},           {1, 3, 0},
        {2, 3, 1},           {-2, 3, -1},
        {21, 6, 4},          {-21, 6, -4},
        {65534, 2, 32767},   {-65536, 2, -32768},
        {-65535, 2, -32768}, {32767 * 255LL, 255, 32767},
    };
    for (const auto& [sum, channels, expected] : cases)
        EXPECT_EQ(average_of(sum, channels), expected) << sum << " / " << channels;
}

TEST(SampleConvert, G711ExpansionAtItsEnds) {
    // A set top bit means a positive sample in both codes, so 0xD5 and 0x55 differ only in sign.
    // A-law has no zero: its quietest codes give 8 and -8.
    const std::vector<std::pair<std::uint8_t, std::int16_t>> alaw = {
        {0xD5, 8}, {0x55, -8}, {0xAA, 32256}, {0x2A, -32256}, {0xD4, 24}, {0x80, 5504}, {0x00, -5504}};
    // The code is widened to int for the message, as a std::uint8_t would be printed as a
    // character.
    for (const auto& [code, value] : alaw) EXPECT_EQ(alaw_to_pcm16(code), value) << "A-law " << int{code};
    // Mu-law does have a zero, and has it twice, as 0xFF and 0x7F; both must give plain 0.
    const std::vector<std::pair<std::uint8_t, std::int16_t>> mulaw = {
        {0xFF, 0}, {0x7F, 0}, {0xFE, 8}, {0x7E, -8}, {0x80, 32124}, {0x00, -32124}, {0xF0, 120}};
    for (const auto& [code, value] : mulaw) EXPECT_EQ(mulaw_to_pcm16(code), value) << "mu-law " << int{code};
}

// Runs convert_frames over whole buffers and returns its output as numbers. The division drops
// bytes at the end that do not fill a frame, so the input of a case should be a multiple of
// frame_bytes().
std::vector<std::int16_t> convert(const SampleDecoder& decoder, const std::vector<unsigned char>& in) {
    const std::size_t frames = in.size() / decoder.frame_bytes();
    // A frame gives one 16-bit sample, two bytes, however many channels it had.
    std::vector<unsigned char> out(frames * 2);
    convert_frames(decoder, in.data(), frames, out.data());
    std::vector<std::int16_t> values;
    // The output is read low byte first, whatever the byte order of the machine. The bytes 00 80
    // form 0x8000, and the cast makes that -32768.
    for (std::size_t i = 0; i < frames; ++i)
        values.push_back(static_cast<std::int16_t>(out[2 * i] | out[2 * i + 1] << 8));
    return values;
}

TEST(SampleConvert, FramesOfEachEncoding) {
    struct Case {
        const char* what;
        SampleDecoder decoder;
        std::vector<unsigned char> in;
        std::vector<std::int16_t> out;
    };
    // Decoders are given as coding, bytes per sample and channels, and samples of several bytes
    // have their low byte first. 8-bit samples are centred on 0x80 and scaled by 256: the stereo
    // frame 00 FF is -32768 and 32512, whose sum -256 averages to -128. In 24-bit, 80 00 00 is
    // 128, half a step, and gives 1. The float bytes 00 00 00 3F are 0.5 and give 16384. The A-law
    // frame D5 D4 expands to 8 and 24 and averages to 16.
    const std::vector<Case> cases = {
        {"8-bit unsigned",
         {SampleCoding::UnsignedPcm8, 1, 1},
         {0x00, 0x80, 0xFF, 0x7F},
         {-32768, 0, 32512, -256}},
        {"8-bit unsigned stereo", {SampleCoding::UnsignedPcm8, 1, 2}, {0x81, 0x80, 0x00, 0xFF}, {128, -128}},
        {"16-bit stereo",
         {SampleCoding::SignedPcm, 2, 2},
         {0x01, 0x00, 0x02, 0x00, 0xFF, 0xFF, 0xFE, 0xFF},
         {2, -2}},
        {"24-bit",
         {SampleCoding::SignedPcm, 3, 1},
         {0x80, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0x00, 0x00, 0x80},
         {1, -1, -32768}},
        {"32-bit",
         {SampleCoding::SignedPcm, 4, 1},
         {0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x7F},
         {1, 32767}},
        {"32-bit float",
         {SampleCoding::Float32, 4, 1},
         {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0xBF},
         {16384, -32768}},
        {"64-bit float", {SampleCoding::Float64, 8, 1}, {0, 0, 0, 0, 0, 0, 0xD0, 0x3F}, {8192}},
        {"A-law stereo", {SampleCoding::ALaw, 1, 2}, {0xD5, 0xD4}, {16}},
        {"mu-law", {SampleCoding::MuLaw, 1, 1}, {0x80, 0xFF}, {32124, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(convert(c.decoder, c.in), c.out) << c.what;
}

// An empty coding marks a format that cannot be converted; sample_bytes is then not compared, and
// text is held against the refusal instead of the note.
struct FormatCase {
    WavFormat format;
    bool bank_encoding;
    std::optional<SampleCoding> coding;
    std::size_t sample_bytes;
    std::string text;  // the note, or what cannot be converted
};

// Fills in the four fields that the cases vary and leaves the rest of WavFormat as it is
// constructed.
WavFormat format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    WavFormat f;
    f.format_tag = tag;
    f.channels = channels;
    f.sample_rate = rate;
    f.bits_per_sample = bits;
    return f;
}

TEST(SampleConvert, WhichFormatsConvertAndHowTheyAreNamed) {
    // Sample widths are rounded up to whole bytes, so 20-bit PCM is read from 3 bytes a sample.
    // One channel is "converted", several are "mixed down". For tags whose conversion depends on
    // the width, such as PCM with 40 bits, the refusal names the width; for tags that do not
    // convert at any width shown here, such as 0x0002, it names the tag alone.
    const std::vector<FormatCase> cases = {
        {format(1, 1, 22050, 16), true, SampleCoding::SignedPcm, 2,
         "22050 Hz mono 16-bit PCM, converted to 16-bit mono"},
        {format(1, 2, 48000, 24), false, SampleCoding::SignedPcm, 3,
         "48000 Hz stereo 24-bit PCM, mixed down to 16-bit mono"},
        {format(1, 1, 11025, 8), false, SampleCoding::UnsignedPcm8, 1,
         "11025 Hz mono 8-bit PCM, converted to 16-bit mono"},
        {format(1, 6, 44100, 20), false, SampleCoding::SignedPcm, 3,
         "44100 Hz 6-channel 20-bit PCM, mixed down to 16-bit mono"},
        {format(1, 1, 8000, 32), false, SampleCoding::SignedPcm, 4,
         "8000 Hz mono 32-bit PCM, converted to 16-bit mono"},
        {format(3, 2, 96000, 32), false, SampleCoding::Float32, 4,
         "96000 Hz stereo 32-bit float, mixed down to 16-bit mono"},
        {format(3, 1, 8000, 64), false, SampleCoding::Float64, 8,
         "8000 Hz mono 64-bit float, converted to 16-bit mono"},
        {format(6, 1, 8000, 8), false, SampleCoding::ALaw, 1, "8000 Hz mono A-law, converted to 16-bit mono"},
        {format(7, 2, 8000, 8), false, SampleCoding::MuLaw, 1,
         "8000 Hz stereo mu-law, mixed down to 16-bit mono"},
        {format(1, 1, 8000, 40), false, std::nullopt, 0, "format tag 0x0001 (PCM) with 40-bit samples"},
        {format(1, 1, 8000, 0), false, std::nullopt, 0, "format tag 0x0001 (PCM) with 0-bit samples"},
        {format(3, 1, 8000, 16), false, std::nullopt, 0,
         "format tag 0x0003 (IEEE float) with 16-bit samples"},
        {format(6, 1, 8000, 16), false, std::nullopt, 0, "format tag 0x0006 (A-law) with 16-bit samples"},
        {format(2, 1, 22050, 4), false, std::nullopt, 0, "format tag 0x0002 (Microsoft ADPCM)"},
        {format(0x11, 2, 22050, 4), false, std::nullopt, 0, "format tag 0x0011 (IMA ADPCM)"},
        {format(0x55, 2, 44100, 0), false, std::nullopt, 0, "format tag 0x0055 (MPEG Layer 3)"},
        {format(0xFFFE, 2, 44100, 16), false, std::nullopt, 0,
         "format tag 0xFFFE (extensible, with an unknown sub-format)"},
        {format(0x1234, 1, 8000, 16), false, std::nullopt, 0, "format tag 0x1234"},
        {format(1, 2, 44100, 16), false, SampleCoding::SignedPcm, 2,
         "44100 Hz stereo 16-bit PCM, mixed down to 16-bit mono"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Being the bank's own encoding is a narrower question than being convertible: 16-bit PCM
        // passes in mono but not in stereo, although both have a decoder.
        EXPECT_EQ(is_bank_encoding(c.format), c.bank_encoding);
        const auto decoder = decoder_for(c.format);
        // This has to stop the test on a mismatch, because the branch below dereferences c.coding
        // as soon as there is a decoder.
        ASSERT_EQ(decoder.has_value(), c.coding.has_value());
        if (decoder) {
            EXPECT_EQ(decoder->coding, *c.coding);
            EXPECT_EQ(decoder->sample_bytes, c.sample_bytes);
            EXPECT_EQ(decoder->channels, c.format.channels);
            EXPECT_EQ(conversion_text(c.format), c.text);
        } else {
            EXPECT_EQ(unconvertible_text(c.format), c.text);
        }
    }
}

}  // namespace
}  // namespace cvx::test
