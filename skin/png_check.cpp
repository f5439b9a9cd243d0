#include "png_check.h"

#include <png.h>

#include <QImageReader>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

namespace cvx {

namespace {

constexpr const char* kTruncated = "picture data ends early (truncated file)";
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// What the check learns while libpng reads; libpng's errors return through longjmp.
struct CheckState {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    bool ran_out = false;    // libpng asked for bytes past the end of the data
    bool rows_done = false;  // every row of the picture was read
    bool bad_index = false;  // a pixel names a colour past the palette
    char message[200] = {};  // libpng's reason for its error
    std::vector<unsigned char> row;
};

CheckState& state_of(png_structp png) { return *static_cast<CheckState*>(png_get_error_ptr(png)); }

void read_data(png_structp png, png_bytep out, png_size_t length) {
    CheckState& s = state_of(png);
    if (length > s.size - s.pos) {
        s.ran_out = true;
        png_error(png, "the data ends early");
    }
    std::memcpy(out, s.data + s.pos, length);
    s.pos += length;
}

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
    CheckState& s = state_of(png);
    std::strncpy(s.message, message ? message : "unknown error", sizeof s.message - 1);
    png_longjmp(png, 1);
}

// Warnings (a damaged ancillary chunk, which is dropped, and the like) do not
// stop Qt's reader either.
void on_warning(png_structp, png_const_charp) {}

// Whether every index of a packed palette row is below `colours`.
bool indexes_in_palette(const unsigned char* row, png_uint_32 width, int bit_depth, int colours) {
    const int per_byte = 8 / bit_depth;
    const unsigned mask = (1u << bit_depth) - 1;
    for (png_uint_32 x = 0; x < width; ++x) {
        const unsigned shift = static_cast<unsigned>(8 - bit_depth * (1 + static_cast<int>(x % per_byte)));
        if (static_cast<int>((row[x / per_byte] >> shift) & mask) >= colours) return false;
    }
    return true;
}

// The check proper; kept free of objects with destructors, as libpng's errors
// return here through longjmp. True when libpng read the picture and its end.
bool run_check(CheckState& s) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, on_error, on_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, nullptr, read_data);
#if defined(PNG_SET_OPTION_SUPPORTED) && defined(PNG_MAXIMUM_INFLATE_WINDOW)
    // As Qt's reader: pictures from encoders that misstate their window size read.
    png_set_option(png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bit_depth = 0, colour_type = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bit_depth, &colour_type, &interlace, nullptr, nullptr);

    // A picture too large for Qt's reader is left to it to refuse (it does so
    // before libpng reads any pixel).
    const unsigned long long limit = static_cast<unsigned long long>(QImageReader::allocationLimit()) << 20;
    if (limit != 0 && 4ull * width * height > limit) {
        png_destroy_read_struct(&png, &info, nullptr);
        s.rows_done = true;
        return true;
    }

    png_colorp palette = nullptr;
    int colours = 0;
    if (colour_type == PNG_COLOR_TYPE_PALETTE) png_get_PLTE(png, info, &palette, &colours);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    s.row.resize(png_get_rowbytes(png, info));
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            // An interlaced pass fills only its own pixels of the row.
            std::memset(s.row.data(), 0, s.row.size());
            png_read_row(png, s.row.data(), nullptr);
            if (colour_type == PNG_COLOR_TYPE_PALETTE &&
                !indexes_in_palette(s.row.data(), width, bit_depth, colours)) {
                s.bad_index = true;
                png_destroy_read_struct(&png, &info, nullptr);
                return false;
            }
        }
    }
    s.rows_done = true;
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

std::uint32_t u32be(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

}  // namespace

Status check_png(const unsigned char* data, std::size_t size) {
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return Status::failure("damaged picture: no PNG signature");
    CheckState s;
    s.data = data;
    s.size = size;
    if (run_check(s)) return Status::success();
    if (s.bad_index) return Status::failure("damaged picture: a pixel names a colour past the PNG palette");
    // Every pixel is there when the data ran out later: what is missing is the end
    // chunk, or chunks that only follow the picture.
    if (s.ran_out) return s.rows_done ? Status::success() : Status::failure(kTruncated);
    return Status::failure(std::string("damaged picture: ") + s.message);
}

std::string png_pixel_chunks(const unsigned char* data, std::size_t size) {
    std::string out(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
    for (std::size_t at = sizeof kSignature; size >= at && size - at >= 12;) {
        const std::uint64_t chunk = 12ull + u32be(data + at);
        if (chunk > size - at) break;
        const std::string type(reinterpret_cast<const char*>(data) + at + 4, 4);
        if (type == "IEND") break;
        if (type == "IHDR" || type == "PLTE" || type == "IDAT")
            out.append(reinterpret_cast<const char*>(data) + at, static_cast<std::size_t>(chunk));
        at += static_cast<std::size_t>(chunk);
    }
    return out + std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
}

}  // namespace cvx
