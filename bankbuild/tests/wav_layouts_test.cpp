// bankbuild on the WAV files that recorders and audio editors write: chunks in any
// order and of any size, longer format chunks, the extensible format, and every
// encoding it converts to 16-bit mono. Each layout is built into a bank, which
// bankdump then splits again: the record, the sample bytes (exact values for the
// roundings) and the note on standard error. Files that are no RIFF WAVE file, and
// canonical 44-byte 16-bit mono ones, give the bank they always gave: their header
// fields at the fixed places, their bytes as they are, and no note.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "test_support/tool_harness.h"

namespace cvx::test {
namespace {

const std::string kExe = BANKBUILD_EXE;

struct Layout {
    const char* name;
    std::string file;    // the WAV file's bytes
    std::int32_t rate;   // the record's sample_rate
    std::string sample;  // the bank's bytes of it
    std::string note;    // the line on standard error, or empty for none
};

void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }

const std::string kFmt16Mono = chunk("fmt ", fmt_body(1, 1, 44100, 16));

// Every layout that goes into the bank as it is: its bytes unchanged, no note.
std::vector<Layout> unchanged_layouts() {
    const std::string s = pcm16({1, -2, 300, -32768, 32767});
    return {
        {"Canonical", wav_file(s, 22050), 22050, s, ""},
        {"CanonicalWithoutSamples", wav_file("", 8000), 8000, "", ""},
        {"CanonicalWithBytesAfterItsData", wav_file(s, 11025) + chunk("LIST", "tail"), 11025, s, ""},
        {"CanonicalOfOddLength", wav_file("abcde", 16000), 16000, "abcde", ""},
        {"ChunksBeforeAndBetween",
         riff_wave(chunk("LIST", "INFOsoftware") + kFmt16Mono + chunk("JUNK", std::string(28, '\0')) +
                   chunk("odd ", "abc") + chunk("data", s)),
         44100, s, ""},
        {"OddDataChunkThenMore", riff_wave(kFmt16Mono + chunk("data", "abcde") + chunk("LIST", "more")),
         44100, "abcde", ""},
        {"FormatChunkOf18Bytes",
         riff_wave(chunk("fmt ", fmt_body(1, 1, 8000, 16) + le16(0)) + chunk("data", s)), 8000, s, ""},
        {"Extensible16BitMono",
         riff_wave(chunk("fmt ", extensible_fmt_body(1, 1, 32000, 16)) + chunk("data", s)), 32000, s, ""},
        {"DataBeforeFormat", riff_wave(chunk("data", s) + chunk("fmt ", fmt_body(1, 1, 12000, 16))), 12000, s,
         ""},
        {"DataToTheEndOfTheFile",
         riff_wave(chunk("fmt ", fmt_body(1, 1, 48000, 16))) + "data" + le32(0xFFFFFFFFu) + "abcdefg", 48000,
         "abcdefg", ""},
        {"RiffSizeWrong", "RIFF" + le32(4) + wav_file(s, 22050).substr(8), 22050, s, ""},
        // No RIFF WAVE file: the fixed places, whatever the bytes say.
        {"NoRiffTag", "JUNK" + wav_file(s, 7000).substr(4) + "tail", 7000, s, ""},
        {"BigEndianRiff", "RIFX" + wav_file(s, 7000).substr(4), 7000, s, ""},
        {"RiffOfAnotherKind", wav_file(s, 9000).replace(8, 4, "AVI "), 9000, s, ""},
        {"StereoFieldsInANonRiffFile",
         [&] {
             std::string f = "RIFF" + le32(0) + "WAV " + wav_file(s, 6000).substr(12);
             f[22] = 2;   // two channels
             f[34] = 24;  // 24-bit
             return f;
         }(),
         6000, s, ""},
        {"NonRiffDataSizeSmallerThanTheRest", "XXXX" + wav_header(4, 5000).substr(4) + "abcdefgh", 5000,
         "abcd", ""},
    };
}

// The encodings that are converted, with exact values where a rounding meets a
// half or a clip.
std::vector<Layout> converted_layouts() {
    return {
        // 24-bit: divided by 256, halves away from zero, clipped; then the two
        // channels averaged, halves away from zero.
        {"Extensible24BitStereo",
         riff_wave(chunk("fmt ", extensible_fmt_body(1, 2, 48000, 24)) +
                   chunk("data", pcm24({384, 128, -384, -128, 0x7FFFFF, 0x7FFFFF, -0x800000, -0x800000,
                                        0x7FFFFF, -0x800000, 256, 0}))),
         48000, pcm16({2, -2, 32767, -32768, -1, 1}),
         "bad.wav: 48000 Hz stereo 24-bit PCM, mixed down to 16-bit mono"},
        {"Unsigned8BitMono",
         riff_wave(chunk("fmt ", fmt_body(1, 1, 11025, 8)) +
                   chunk("data", std::string("\x00\x80\xFF\x01", 4))),
         11025, pcm16({-32768, 0, 32512, -32512}),
         "bad.wav: 11025 Hz mono 8-bit PCM, converted to 16-bit mono"},
        {"Pcm16BitStereo",
         riff_wave(chunk("fmt ", fmt_body(1, 2, 44100, 16)) +
                   chunk("data", pcm16({1, 2, -1, -2, 32767, 32767, -32768, 32767, 3, 4, -3, 0}))),
         44100, pcm16({2, -2, 32767, -1, 4, -2}),
         "bad.wav: 44100 Hz stereo 16-bit PCM, mixed down to 16-bit mono"},
        {"Pcm32BitMono",
         riff_wave(chunk("fmt ", fmt_body(1, 1, 96000, 32)) +
                   chunk("data", pcm32({32768, -32768, 6553600, 2147483647, -2147483648LL, 98303, -98303}))),
         96000, pcm16({1, -1, 100, 32767, -32768, 1, -1}),
         "bad.wav: 96000 Hz mono 32-bit PCM, converted to 16-bit mono"},
        {"Pcm12BitInItsContainer",
         riff_wave(chunk("fmt ", fmt_body(1, 1, 8000, 12)) + chunk("data", pcm16({16, -32}))), 8000,
         pcm16({16, -32}), "bad.wav: 8000 Hz mono 12-bit PCM, converted to 16-bit mono"},
        {"Float32Stereo",
         riff_wave(chunk("fmt ", fmt_body(3, 2, 22050, 32)) + chunk("fact", le32(6)) +
                   chunk("data", float32({0.5f, 0.5f, 1.0f, 1.0f, -1.0f, -1.0f, 2.0f, -2.0f, 0x1.8p-15f, 0.0f,
                                          std::numeric_limits<float>::quiet_NaN(), 0.25f}))),
         22050, pcm16({16384, 32767, -32768, -1, 1, 4096}),
         "bad.wav: 22050 Hz stereo 32-bit float, mixed down to 16-bit mono"},
        {"Float64Mono",
         riff_wave(chunk("fmt ", fmt_body(3, 1, 8000, 64)) +
                   chunk("data", float64({0.25, -0.5, 2.5 / 32768, -2.5 / 32768, 1e300,
                                          -std::numeric_limits<double>::infinity()}))),
         8000, pcm16({8192, -16384, 3, -3, 32767, -32768}),
         "bad.wav: 8000 Hz mono 64-bit float, converted to 16-bit mono"},
        {"ExtensibleFloat32Mono",
         riff_wave(chunk("fmt ", extensible_fmt_body(3, 1, 44100, 32)) + chunk("data", float32({-0.25f}))),
         44100, pcm16({-8192}), "bad.wav: 44100 Hz mono 32-bit float, converted to 16-bit mono"},
        {"ALawMono", riff_wave(chunk("fmt ", fmt_body(6, 1, 8000, 8)) + chunk("data", "\xD5\x55\xAA\x2A")),
         8000, pcm16({8, -8, 32256, -32256}), "bad.wav: 8000 Hz mono A-law, converted to 16-bit mono"},
        {"MuLawStereo",
         riff_wave(chunk("fmt ", fmt_body(7, 2, 8000, 8)) +
                   chunk("data", std::string("\x80\x00\x80\x80\x00\x00\xFE\xFE\xFE\xFF", 10))),
         8000, pcm16({0, 32124, -32124, 8, 4}), "bad.wav: 8000 Hz stereo mu-law, mixed down to 16-bit mono"},
        {"SixChannels",
         riff_wave(chunk("fmt ", fmt_body(1, 6, 44100, 16)) +
                   chunk("data", pcm16({1, 2, 3, 4, 5, 6, -1, -2, -3, -4, -5, -6,
                                        1, 0, 0, 0, 0, 0, 3,  0,  0,  0,  0,  0}))),
         44100, pcm16({4, -4, 0, 1}), "bad.wav: 44100 Hz 6-channel 16-bit PCM, mixed down to 16-bit mono"},
        {"ThreeChannels",
         riff_wave(chunk("fmt ", fmt_body(1, 3, 44100, 16)) +
                   chunk("data", pcm16({1, 1, 0, -1, -1, 0, 1, 0, 0}))),
         44100, pcm16({1, -1, 0}), "bad.wav: 44100 Hz 3-channel 16-bit PCM, mixed down to 16-bit mono"},
        {"ConvertedDataToTheEndOfTheFile",
         riff_wave(chunk("LIST", "x") + chunk("fmt ", fmt_body(1, 2, 16000, 16))) + "data" +
             le32(0xFFFFFFFFu) + pcm16({10, 20, 30, 40}),
         16000, pcm16({15, 35}), "bad.wav: 16000 Hz stereo 16-bit PCM, mixed down to 16-bit mono"},
        {"PartialLastFrameLeftOut",
         riff_wave(chunk("fmt ", fmt_body(1, 1, 8000, 24)) + chunk("data", pcm24({256, 512}) + "\x01\x02") +
                   chunk("LIST", "after")),
         8000, pcm16({1, 2}), "bad.wav: 8000 Hz mono 24-bit PCM, converted to 16-bit mono"},
        {"ConvertedWithoutSamples", riff_wave(chunk("fmt ", fmt_body(1, 2, 8000, 16)) + chunk("data", "")),
         8000, "", "bad.wav: 8000 Hz stereo 16-bit PCM, mixed down to 16-bit mono"},
    };
}

class WavLayout : public testing::TestWithParam<Layout> {};

// Built between two canonical files, the layout's sample lies back to back with
// theirs; bankdump gives it back as a canonical file of the converted sample.
TEST_P(WavLayout, BuildsAndExtractsAsExpected) {
    const Layout& layout = GetParam();
    TempDir dir;
    const std::string before = sample_bytes(6, 1), after = sample_bytes(4, 2);
    write_file(dir / "before.wav", wav_file(before, 8000));
    write_file(dir / "bad.wav", layout.file);
    write_file(dir / "after.wav", wav_file(after, 8000));
    write_file(dir / "sfx.INF",
               listing_header() + "before.wav\t1\t2\r\nbad.wav\t3\t4\r\nafter.wav\t5\t6\r\n");
    const ToolRun built = run_tool_in(kExe, dir.path());
    ASSERT_EQ(built.exit_code, 0) << built.out << built.err;
    EXPECT_EQ(built.out, "");
    EXPECT_EQ(built.err, layout.note.empty() ? "" : layout.note + "\n");

    const std::vector<Record> records = parse_sdt(read_file(dir / "sfx.SDT"));
    ASSERT_EQ(records.size(), 3u);
    const auto size = static_cast<std::int32_t>(layout.sample.size());
    const std::vector<Record> expected = {
        {0, 6, 8000, 1, 2}, {6, size, layout.rate, 3, 4}, {6 + size, 4, 8000, 5, 6}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].offset, expected[i].offset) << i;
        EXPECT_EQ(records[i].size, expected[i].size) << i;
        EXPECT_EQ(records[i].rate, expected[i].rate) << i;
        EXPECT_EQ(records[i].unknown1, expected[i].unknown1) << i;
        EXPECT_EQ(records[i].unknown2, expected[i].unknown2) << i;
    }
    EXPECT_EQ(read_file(dir / "sfx.RAW"), before + layout.sample + after);

#ifdef BANKDUMP_EXE
    TempDir out;
    fs::copy_file(dir / "sfx.SDT", out / "sfx.SDT");
    fs::copy_file(dir / "sfx.RAW", out / "sfx.RAW");
    ASSERT_EQ(run_in(BANKDUMP_EXE, out.path()).exit_code, 0);
    EXPECT_EQ(read_file(out / "sfx00001.wav"),
              wav_header(static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(layout.rate)) +
                  layout.sample);
#endif
}

INSTANTIATE_TEST_SUITE_P(Unchanged, WavLayout, testing::ValuesIn(unchanged_layouts()),
                         [](const testing::TestParamInfo<Layout>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Converted, WavLayout, testing::ValuesIn(converted_layouts()),
                         [](const testing::TestParamInfo<Layout>& info) { return info.param.name; });

// Canonical and non-RIFF files of many sizes and rates at once, as a bank of a
// game holds them: the bank is their header fields and bytes, in listing order.
TEST(WavLayoutBank, CanonicalAndNonRiffFilesGiveTheirBytesBackToBack) {
    TempDir dir;
    std::string listing = listing_header();
    std::string raw;
    std::vector<Record> expected;
    for (int i = 0; i < 40; ++i) {
        const std::string sample = sample_bytes(static_cast<std::size_t>(i * 37 % 501), 100u + i);
        std::string file = wav_file(sample, 8000u + 1000u * i);
        if (i % 3 == 1) file.replace(0, 4, "riff");  // no RIFF WAVE file: the same fixed places
        if (i % 5 == 2) file += sample_bytes(9, 7);  // bytes after the data
        const std::string name = "s" + std::to_string(i) + ".wav";
        write_file(dir / name, file);
        listing += name + "\t" + std::to_string(i) + "\t-1\r\n";
        expected.push_back({static_cast<std::int32_t>(raw.size()), static_cast<std::int32_t>(sample.size()),
                            8000 + 1000 * i, i, -1});
        raw += sample;
    }
    write_file(dir / "sfx.INF", listing);
    const ToolRun r = run_tool_in(kExe, dir.path());
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(dir / "sfx.SDT"), sdt_bytes(expected));
    EXPECT_EQ(read_file(dir / "sfx.RAW"), raw);
}

}  // namespace
}  // namespace cvx::test
