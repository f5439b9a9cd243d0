// Writes the seed corpora of the fuzz targets into <folder>/<target>/: small,
// valid inputs of every kind each target reads, and a few that must fail, so that
// fuzzing starts from the interesting shapes instead of from nothing.
//
//   fuzz_make_seeds fuzz/corpus

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bytes/little_endian.h"
#include "soundbank/formats.h"
#include "test_support/picture_fixtures.h"

namespace {

namespace fs = std::filesystem;

// Set once by main before the first call of seed, which puts every target's folder under it.
fs::path g_root;

// Writes one corpus file, replacing one of the same name, so a second run refreshes the seeds.
// Files under names that are no longer written stay where they are.
void seed(const std::string& target, const std::string& name, const std::string& bytes) {
    const fs::path folder = g_root / target;
    fs::create_directories(folder);
    // The length comes from the string, so zero bytes inside a seed are written too. The temporary
    // stream closes at the end of the statement.
    std::ofstream(folder / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A value's bytes, lowest first.
std::string le16(std::uint16_t v) {
    unsigned char b[2];
    cvx::write_le16(b, v);
    // Built from a pointer range because a value may contain zero bytes: le16(22) is 0x16 0x00,
    // and a C string would stop before the zero.
    return std::string(b, b + 2);
}

std::string le32(std::uint32_t v) {
    unsigned char b[4];
    cvx::write_le32(b, v);
    return std::string(b, b + 4);
}

// Joins the records in the order given without checking them, so that callers can describe
// negative, overlapping or impossible ranges.
std::string sdt(std::initializer_list<cvx::SdtRecord> records) {
    std::string s;
    for (const cvx::SdtRecord& r : records) {
        const cvx::SdtRecordBytes b = cvx::write_sdt_record(r);
        s.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    return s;
}

// The bank_extract input: two bytes of index length, the index, the sample file.
std::string bank(const std::string& index, const std::string& raw) {
    // The index must stay below 65536 bytes. A longer one would wrap the 16-bit length, and the
    // rest of the index would count as sample data.
    return le16(static_cast<std::uint16_t>(index.size())) + index + raw;
}

// The header states data_size whatever the length of sample, so a seed can claim more or less than
// it holds. The casts keep the bits: 0x80000000 goes in as the lowest signed value.
std::string wav(std::uint32_t data_size, std::uint32_t rate, const std::string& sample) {
    const cvx::WavHeaderBytes h = cvx::write_wav_header(
        cvx::make_wav_header(static_cast<std::int32_t>(data_size), static_cast<std::int32_t>(rate)));
    return std::string(reinterpret_cast<const char*>(h.data()), h.size()) + sample;
}

// A RIFF WAVE file of the given chunks, and one chunk (padded to an even length).
std::string riff(const std::string& chunks) {
    // The RIFF size leaves out its own field and the tag before it. It counts the four bytes of
    // "WAVE" and the chunks.
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

std::string chunk(const std::string& id, const std::string& body) {
    // The stated size leaves out the padding: a body of "abc" gives size 3 but takes 12 bytes in
    // all, 4 + 4 + 3 + 1.
    return id + le32(static_cast<std::uint32_t>(body.size())) + body +
           (body.size() % 2 ? std::string(1, '\0') : "");
}

std::string fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    // Bytes per frame, with the bits of a sample rounded up to whole bytes: 24-bit stereo gives 2
    // * 3 = 6, and 4-bit mono gives 1.
    const auto block = static_cast<std::uint16_t>(channels * ((bits + 7) / 8));
    return chunk("fmt ",
                 le16(tag) + le16(channels) + le32(rate) + le32(rate * block) + le16(block) + le16(bits));
}

std::string extensible(std::uint16_t sub_tag, std::uint16_t channels, std::uint32_t rate,
                       std::uint16_t bits) {
    const auto block = static_cast<std::uint16_t>(channels * ((bits + 7) / 8));
    // The 22 counts what follows it: 2 bytes of valid bits, 4 of channel mask, 2 of sub_tag and
    // the 14 byte tail. The body is thus 40 bytes and the chunk 48. The tail needs its explicit
    // length because it starts with zeros.
    return chunk("fmt ", le16(0xFFFE) + le16(channels) + le32(rate) + le32(rate * block) + le16(block) +
                             le16(bits) + le16(22) + le16(bits) + le32(3) + le16(sub_tag) +
                             std::string("\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71", 14));
}

std::string listing_header() {
    std::string s;
    for (std::string_view line : cvx::kListingHeaderLines) s += std::string(line) + "\r\n";
    return s;
}

// Encodes in memory. The format has to be named, since a buffer has no file suffix for Qt to
// choose by.
std::string encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    g_root = argv[1];

    // listing_fields: numbers and entry lines, valid and not.
    const char* fields[] = {"0",
                            "-1",
                            "+17",
                            "007",
                            "2147483647",
                            "-2147483648",
                            "2147483648",
                            "$10",
                            "x10",
                            "X10",
                            "0x10",
                            "0X10",
                            "0xFFFFFFFF",
                            "$100000000",
                            "-0x1",
                            "1 2",
                            "",
                            "+",
                            "0x",
                            "sfx00000.wav\t0\t-1",
                            "a b.wav \t 1\t$ff\textra",
                            "; comment\t1\t2",
                            "  name\t\t1",
                            "n\t1",
                            "C:\\sounds\\x.wav\t-5\t0X7fffFFFF"};
    int n = 0;
    // Names follow the position in the list, so an entry added in the middle renames the seeds
    // after it.
    for (const char* f : fields) seed("listing_fields", "seed" + std::to_string(n++), f);

    // listing_file: a chunk size byte and a read size byte, then a listing.
    const std::string entries = "sfx00000.wav\t0\t-1\r\nsfx00001.wav\t5\t6\r\n";
    seed("listing_file", "crlf", std::string("\x07\x03", 2) + listing_header() + entries);
    seed("listing_file", "lf_only", std::string("\x01\x01", 2) + "a.wav\t1\t2\nb.wav\t3\t4\n\n;c\n");
    // A valid entry follows the Ctrl-Z byte, so stopping there and reading on give different
    // results.
    seed("listing_file", "ctrl_z", std::string("\x05\x02", 2) + entries + "\x1a" + "late.wav\t1\t1\r\n");
    seed("listing_file", "no_final_end", std::string("\x40\x20", 2) + "x.wav\t1\t2\r\ny.wav\t3\t4");
    seed("listing_file", "lone_cr", std::string("\x02\x03", 2) + "a.wav\t1\t2\rtail\r\n\r\r\n  \t \r\n");
    // The line has 308 characters before its end, far more than the size bytes 3 and 7 ahead of
    // it.
    seed("listing_file", "long_line", std::string("\x03\x07", 2) + std::string(300, 'w') + ".wav\t1\t2\r\n");

    // bank_extract: index and sample file.
    const std::string raw = "0123456789abcdefghijklmnopqrstuvwxyz";
    seed("bank_extract", "empty", bank("", ""));
    // The sample file has 36 bytes. The first record takes bytes 0 to 9, the second is empty, and
    // the third takes 5 to 24, overlapping the first.
    seed("bank_extract", "three",
         bank(sdt({{0, 10, 22050, 0, -1}, {10, 0, 8000, 1, 2}, {5, 20, 11025, -7, 2147483647}}), raw));
    // A good record comes first, then one that ends at 40, four bytes past the sample file.
    seed("bank_extract", "past_end", bank(sdt({{0, 4, 8000, 0, 0}, {30, 10, 8000, 0, 0}}), raw));
    seed("bank_extract", "claims_2gib", bank(sdt({{0, 2147483647, 44100, 0, 0}}), raw));
    seed("bank_extract", "negative", bank(sdt({{-1, 4, 8000, 0, 0}, {0, -4, 8000, 0, 0}}), raw));
    // Seven stray bytes after a whole record are counted in the index length, so the index ends in
    // the middle of a record.
    seed("bank_extract", "partial_record", bank(sdt({{0, 3, 8000, 1, 1}}) + "1234567", raw));
    seed("bank_extract", "shared_range", bank(sdt({{2, 8, 8000, 0, 0}, {2, 8, 9000, 0, 0}}), raw));

    // wav_read: a byte choosing how full the bank is, then a WAV file.
    seed("wav_read", "canonical", std::string(1, '\0') + wav(8, 22050, "abcdefgh"));
    seed("wav_read", "header_only", "\x01" + wav(0, 8000, ""));
    seed("wav_read", "longer_than_data", "\x02" + wav(4, 8000, "abcdefgh"));
    // The header promises 100 bytes and three follow.
    seed("wav_read", "short_data", std::string(1, '\0') + wav(100, 8000, "abc"));
    seed("wav_read", "beyond_31_bits", std::string(1, '\0') + wav(0x80000000u, 8000, "x"));
    // First byte 3 makes the bank 2147483647 - 70000 bytes long, so a sample of 70001 bytes is one
    // too many for the signed 32-bit size.
    seed("wav_read", "bank_nearly_full", "\x03" + wav(70001, 8000, "x"));
    // One byte short of the 44-byte header.
    seed("wav_read", "short_header", std::string(1, '\0') + wav(0, 8000, "").substr(0, 43));
    {
        std::string extended = "RIFF" + le32(50) + "WAVEfmt " + le32(18);
        // The format chunk has 18 bytes instead of 16, ending in an extension size of zero. The
        // samples therefore start at 46, not 44, and a reader using fixed places would miss them.
        extended += std::string("\x01\x00\x02\x00", 4) + le32(44100) + le32(176400) +
                    std::string("\x04\x00\x10\x00\x00\x00", 6);
        extended += "data" + le32(4) + "wxyz";
        seed("wav_read", "longer_format_chunk", std::string(1, '\0') + extended);
    }
    // Files read by their chunks: real-world layouts and every encoding converted.
    const std::string frames(
        "\x01\x80\x7f\xff\x00\x00\x10\x20\x30\x40\x50\x60\x70\x80\x90\xa0\xb0\xc0\xd0\xe0\xf0\xff\x55\xaa",
        24);
    // The LIST chunk pushes the format away from its usual place, so it has to be found by walking
    // the chunks. The 24 bytes of frames make 12 frames here, and also divide evenly into the
    // frames of 1, 2, 4, 6, 8 and 12 bytes used below.
    seed("wav_read", "list_before_fmt",
         std::string(1, '\0') +
             riff(chunk("LIST", "INFOISFTsoftware") + fmt(1, 1, 44100, 16) + chunk("data", frames)));
    // The three-byte chunk carries a padding byte. A walk that did not skip it would look for the
    // next chunk one byte too early.
    seed("wav_read", "odd_chunk_and_junk",
         "\x01" + riff(chunk("odd ", "abc") + fmt(1, 1, 8000, 16) + chunk("JUNK", std::string(28, '\0')) +
                       chunk("data", frames) + chunk("LIST", "after")));
    // The place of the samples must be remembered until the format after them is known.
    seed("wav_read", "data_before_fmt",
         std::string(1, '\0') + riff(chunk("data", frames) + fmt(1, 2, 22050, 16)));
    // The data chunk is added after riff has computed its size, so it lies outside the stated RIFF
    // length, and its own size is the largest 32-bit value although 24 bytes follow.
    seed("wav_read", "data_to_the_end",
         std::string(1, '\0') + riff(fmt(1, 2, 48000, 24)) + "data" + le32(0xFFFFFFFFu) + frames);
    seed("wav_read", "extensible_24_stereo",
         std::string(1, '\0') + riff(extensible(1, 2, 48000, 24) + chunk("data", frames)));
    // Replaces the last of the chunk's 48 bytes, so the sub-format is no longer the known one
    // while the chunk size still holds.
    seed(
        "wav_read", "extensible_unknown",
        std::string(1, '\0') + riff(extensible(1, 2, 48000, 24).substr(0, 47) + "!" + chunk("data", frames)));
    seed("wav_read", "pcm8", std::string(1, '\0') + riff(fmt(1, 1, 11025, 8) + chunk("data", frames)));
    seed("wav_read", "pcm32_stereo", "\x02" + riff(fmt(1, 2, 96000, 32) + chunk("data", frames)));
    // The fact chunk gives the frame count: 24 bytes at 8 per stereo frame are 3.
    seed("wav_read", "float32",
         std::string(1, '\0') + riff(fmt(3, 2, 44100, 32) + chunk("fact", le32(3)) + chunk("data", frames)));
    seed("wav_read", "float64", std::string(1, '\0') + riff(fmt(3, 1, 8000, 64) + chunk("data", frames)));
    seed("wav_read", "alaw", std::string(1, '\0') + riff(fmt(6, 1, 8000, 8) + chunk("data", frames)));
    seed("wav_read", "mulaw_stereo", std::string(1, '\0') + riff(fmt(7, 2, 8000, 8) + chunk("data", frames)));
    seed("wav_read", "six_channels",
         std::string(1, '\0') + riff(fmt(1, 6, 44100, 16) + chunk("data", frames)));
    seed("wav_read", "adpcm", std::string(1, '\0') + riff(fmt(2, 1, 22050, 4) + chunk("data", frames)));
    seed("wav_read", "no_data", std::string(1, '\0') + riff(fmt(1, 1, 8000, 16)));
    // The format chunk stops after the tag and the channel count, before the sample rate.
    seed("wav_read", "short_fmt",
         std::string(1, '\0') +
             riff(chunk("fmt ", std::string("\x01\x00\x01\x00", 4)) + chunk("data", frames)));
    // First byte 4 makes the bank 2147483647 bytes long, so not even the 12 bytes that these six
    // stereo frames become in mono will fit.
    seed("wav_read", "converted_bank_full", "\x04" + riff(fmt(1, 2, 8000, 16) + chunk("data", frames)));

    // list_file: list files as people and the import write them.
    const char* lists[] = {"normal\r\nred\r\n",
                           "normal\r\nred",
                           "red, blue\r\n",
                           "\"red, blue\"\r\n",
                           "\r\n\r\nred\r\n\r\n",
                           "",
                           "   \t\r\n",
                           "a,,b\r\n",
                           "a,\r\n",
                           "\"unclosed\r\nb\r\n",
                           "\"\"\r\n",
                           "trailing  \r\n",
                           "lf\nonly\n",
                           "cr\ronly\r",
                           "\xe9t\xe9\r\n",
                           "\"q\"tail,x\r\n",
                           "  lead\r\n"};
    // Numbering starts again because these seeds go to another folder.
    n = 0;
    for (const char* l : lists) seed("list_file", "seed" + std::to_string(n++), l);

    // load_picture: every format, and the shapes that must fail.
    using namespace cvx::test;
    // Six colours fit the 16 that a 4-bit picture can have, and the odd width of 7 makes BMP rows
    // need padding.
    const Paletted small = pattern(7, 5, {0x102030, 0xff0000, 0x00ff80, 0xfedcba, 0x000000, 0xffffff});
    seed("load_picture", "bmp24.bmp", encoded(small.rgb(), "bmp"));
    seed("load_picture", "bmp8.bmp", bmp8(small));
    seed("load_picture", "rle8.bmp", bmp_rle(small, false));
    seed("load_picture", "rle4.bmp", bmp_rle(small, true));
    seed("load_picture", "gif87a.gif", gif87a(small));
    seed("load_picture", "jpeg.jpg", encoded(small.rgb(), "jpeg"));
    // The cut must stay shorter than the encoded file: substr with a larger count returns the
    // whole picture without complaint.
    seed("load_picture", "truncated_rle8.bmp", bmp_rle(small, false).substr(0, 1100));
    seed("load_picture", "truncated_gif.gif", gif87a(small).substr(0, 790));
    {
        std::string huge = bmp_headers(3000000, 2000000, 24, 0, 0, 0);
        seed("load_picture", "millions.bmp", huge + "tiny");
        // The two bytes are the RLE end-of-bitmap code, so the data ends properly at once while
        // the header claims 1.6 billion pixels, about 6.4 GB at four bytes each.
        std::string huge_rle = bmp_headers(40000, 40000, 8, 0, 1, 4) + std::string("\x00\x01", 2);
        seed("load_picture", "millions_rle.bmp", huge_rle);
        seed("load_picture", "zero_width.bmp", bmp_headers(0, 5, 24, 0, 0, 0) + "xxxx");
        // A 5 by 5 screen without a colour table, then the closing ';' with no image between them.
        std::string no_image = "GIF89a" + std::string("\x05\x00\x05\x00\x00\x00\x00", 7) + ";";
        seed("load_picture", "gif_no_image.gif", no_image);
    }
    seed("load_picture", "png_palette.png", png_of(small));
    seed("load_picture", "png_interlaced.png", png_of(small, true));
    seed("load_picture", "png_by_qt.png", encoded(small.rgb(), "png"));
    {
        Png rgba;
        rgba.width = 7;
        rgba.height = 5;
        rgba.colour_type = 6;
        // Colour type 6 takes four samples per pixel: red, green, blue and alpha. At 7 by 5 the
        // largest value is 200, within 8 bits.
        rgba.samples = [](int x, int y) {
            return std::vector<unsigned>{static_cast<unsigned>(x * 30), static_cast<unsigned>(y * 50), 200,
                                         static_cast<unsigned>((x + y) * 20)};
        };
        // A zero byte separates keyword and text, so the length is given: 7 + 1 + 4 = 12.
        rgba.before_image = png_chunk("tEXt", std::string("Comment\0seed", 12));
        rgba.idat_size = 40;  // several IDAT chunks
        const std::string whole = png_file(rgba);
        seed("load_picture", "png_rgba.png", whole);
        // The closing IEND chunk is 12 bytes: length, type and checksum, with no body.
        seed("load_picture", "png_without_end.png", whole.substr(0, whole.size() - 12));
        seed("load_picture", "png_truncated.png", whole.substr(0, whole.size() / 2));
        std::string bad_crc = whole;
        // Counting back over the 12 bytes of IEND, this is the last checksum byte of the chunk
        // before it. Flipping one bit is sure to make it wrong.
        bad_crc[bad_crc.size() - 13] ^= 0x20;
        seed("load_picture", "png_bad_crc.png", bad_crc);
        // Reuses the description, so this must come after whole is built. The header states a
        // million by a million pixels, yet with no rows to encode the seed stays small.
        rgba.width = 1000000;
        rgba.height = 0;  // no row: the header alone claims a million
        rgba.stated_height = 1000000;
        seed("load_picture", "png_millions.png", png_file(rgba));
    }
    return 0;
}
