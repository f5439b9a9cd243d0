// The WAV reader over real files: where each layout's samples are and what its
// "fmt " chunk says, and the failures of files it cannot read, each with the note
// that names the file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "soundbank/failure.h"
#include "soundbank/file_io.h"
#include "soundbank/wav_reader.h"
#include "test_support/tool_harness.h"

namespace cvx::test {
namespace {

// Writes `bytes` to a file in a fresh folder and reads it back. The reader is given the bare name
// "x.wav", so the expected notes do not depend on where the temporary folder is. `file` is
// declared after `dir` and so is destroyed before the folder is removed.
WavSamples read(const std::string& bytes) {
    TempDir dir;
    write_file(dir / "x.wav", bytes);
    File file = open_for_reading((dir / "x.wav").string());
    return read_wav_samples(file, "x.wav");
}

// The format a case expects. `tag` is the one left after a sub-format has been resolved, so an
// extensible file of floats is expected as tag 3 with `extensible` set.
WavFormat format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                 bool extensible = false) {
    WavFormat f;
    f.format_tag = tag;
    f.extensible = extensible;
    f.channels = channels;
    f.sample_rate = rate;
    f.bits_per_sample = bits;
    return f;
}

// The expected result for a RIFF WAVE file. The values follow the member order of WavSamples, and
// the rate is taken from the format because the reader copies it from there.
WavSamples by_chunks(const WavFormat& f, std::int64_t offset, std::uint64_t size) {
    return {true, f, f.sample_rate, offset, size};
}

// `samples` is compared as a whole, so a file read at the fixed places must also leave `format` at
// its defaults.
struct LayoutCase {
    const char* what;
    std::string bytes;
    WavSamples samples;
};

TEST(ReadWavSamples, FindsTheChunksWhereverTheyStand) {
    const std::string fmt = chunk("fmt ", fmt_body(1, 2, 48000, 24));
    const WavFormat stereo24 = format(1, 2, 48000, 24);
    // The expected offsets are sums: 12 bytes of RIFF header, 8 for each chunk header, the bodies,
    // and a pad byte after an odd body. "LIST first" gives 12 + (8 + 8) + (8 + 16) + 8 = 60; "odd
    // chunk padded" gives 12 + (8 + 3 + 1) + (8 + 16) + 8 = 56. The unknown sub-format differs
    // only in the last byte of its GUID, which is enough to keep tag 0xFFFE. A size past the end
    // is reported as declared, 1000, though 2 bytes are there.
    const std::vector<LayoutCase> cases = {
        {"canonical", wav_file("abcd", 22050), by_chunks(format(1, 1, 22050, 16), 44, 4)},
        {"LIST first", riff_wave(chunk("LIST", "INFOabcd") + fmt + chunk("data", "123456")),
         by_chunks(stereo24, 60, 6)},
        {"odd chunk padded", riff_wave(chunk("odd ", "abc") + fmt + chunk("data", "123456")),
         by_chunks(stereo24, 56, 6)},
        {"data first", riff_wave(chunk("data", "123456") + fmt), by_chunks(stereo24, 20, 6)},
        {"fmt of 18 bytes",
         riff_wave(chunk("fmt ", fmt_body(3, 1, 8000, 32) + le16(0)) + chunk("data", "1234")),
         by_chunks(format(3, 1, 8000, 32), 46, 4)},
        {"extensible",
         riff_wave(chunk("fmt ", extensible_fmt_body(3, 2, 44100, 32)) + chunk("data", "12345678")),
         by_chunks(format(3, 2, 44100, 32, true), 68, 8)},
        {"extensible, unknown sub-format",
         riff_wave(chunk("fmt ", extensible_fmt_body(1, 1, 44100, 16).substr(0, 39) + "!") +
                   chunk("data", "12")),
         by_chunks(format(0xFFFE, 1, 44100, 16, true), 68, 2)},
        {"data to the end", riff_wave(fmt) + "data" + le32(0xFFFFFFFFu) + "1234567",
         by_chunks(stereo24, 44, 7)},
        {"data size past the end", riff_wave(fmt + chunk("data", 1000, "12")), by_chunks(stereo24, 44, 1000)},
        {"second fmt and data ignored",
         riff_wave(fmt + chunk("data", "12") + chunk("fmt ", fmt_body(1, 1, 8000, 8)) + chunk("data", "3")),
         by_chunks(stereo24, 44, 2)},
        {"nothing read after both", riff_wave(fmt + chunk("data", "12")) + "JUNK" + le32(0xFFFFFFF0u),
         by_chunks(stereo24, 44, 2)},
        {"chunks past the first 4 KiB",
         riff_wave(chunk("JUNK", std::string(5000, 'j')) + chunk("LIST", std::string(9000, 'l')) + fmt +
                   chunk("data", "12")),
         by_chunks(stereo24, 14060, 2)},
        {"no RIFF", "RIFX" + wav_file("abcd", 22050).substr(4), {false, {}, 22050, 44, 4}},
        {"RIFF of another kind", wav_file("abcd", 11025).replace(8, 4, "AVI "), {false, {}, 11025, 44, 4}},
        {"RIFF and WAV without an E",
         "RIFF" + le32(4) + "WAV" + std::string(41, '\0'),
         {false, {}, 0, 44, 0}},
    };
    // The last three cases lack "RIFF" or "WAVE", so their rate and size come from bytes 24 and
    // 40, whatever stands there.
    for (const LayoutCase& c : cases) EXPECT_EQ(read(c.bytes), c.samples) << c.what;
}

// `error` tells a file that ends too early from one whose "fmt " chunk is present but unusable;
// `note` is compared in full, so a change of wording in the reader has to be made here too.
struct FailureCase {
    const char* what;
    std::string bytes;
    int error;
    std::string note;
};

TEST(ReadWavSamples, FailuresNameTheFile) {
    // 43 bytes is one short of the fixed header, while the 12 bytes of "RIFF WAVE alone" are
    // enough to start the walk, so its note speaks of the missing chunk instead. In "fmt after
    // data to the end" the data runs to the file's end and takes the "fmt " chunk in as samples,
    // so no format is found.
    const std::vector<FailureCase> cases = {
        {"empty", "", kErrorReadBeyondEnd, "x.wav: the file ends before the end of its 44-byte header"},
        {"43 bytes, no RIFF", std::string(43, 'x'), kErrorReadBeyondEnd,
         "x.wav: the file ends before the end of its 44-byte header"},
        {"RIFF WAVE alone", riff_wave(""), kErrorReadBeyondEnd,
         "x.wav: the file ends before its \"fmt \" chunk"},
        {"no data", riff_wave(chunk("fmt ", fmt_body(1, 1, 8000, 16))), kErrorReadBeyondEnd,
         "x.wav: the file ends before its \"data\" chunk"},
        {"half a chunk header", riff_wave(chunk("fmt ", fmt_body(1, 1, 8000, 16)) + "data"),
         kErrorReadBeyondEnd, "x.wav: the file ends before its \"data\" chunk"},
        {"cut fmt", riff_wave("fmt " + le32(16) + "12345678"), kErrorReadBeyondEnd,
         "x.wav: the file ends inside its \"fmt \" chunk"},
        {"fmt after data to the end", riff_wave("data" + le32(0xFFFFFFFFu) + "1234" + chunk("fmt ", "")),
         kErrorReadBeyondEnd, "x.wav: the file ends before its \"fmt \" chunk"},
        {"fmt of 15 bytes",
         riff_wave(chunk("fmt ", fmt_body(1, 1, 8000, 16).substr(0, 15)) + chunk("data", "")),
         kErrorInvalidData, "x.wav: its \"fmt \" chunk has 15 bytes, fewer than 16"},
        {"extensible of 20 bytes", riff_wave(chunk("fmt ", fmt_body(0xFFFE, 1, 8000, 16) + le16(4) + "ab")),
         kErrorInvalidData,
         "x.wav: its \"fmt \" chunk of the extensible format (tag 0xFFFE) has 20 bytes, fewer than 40"},
        {"no channels", riff_wave(chunk("fmt ", fmt_body(1, 0, 8000, 16)) + chunk("data", "")),
         kErrorInvalidData, "x.wav: its \"fmt \" chunk says 0 channels"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            read(c.bytes);
            // Reached only when nothing was thrown; without it a file that is wrongly accepted
            // would pass the test.
            ADD_FAILURE() << "read";
        } catch (const ToolFailure& failure) {
            // The kind is the same for both error codes, so the error and the note are what set
            // the cases apart.
            EXPECT_EQ(failure.kind(), FailureKind::InOut);
            EXPECT_EQ(failure.error(), c.error);
            EXPECT_EQ(failure.note(), c.note);
        }
    }
}

}  // namespace
}  // namespace cvx::test
