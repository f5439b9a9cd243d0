#include "jpeg_check.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <string>

#include <jerror.h>
#include <jpeglib.h>

#include <QImageReader>

namespace cvx {

namespace {

constexpr const char* kTruncated = "picture data ends early (truncated file)";

// libjpeg's error handler, extended by what the check needs to know. The standard
// handler would print warnings and end the program on an error.
struct CheckErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf on_error;
    bool ran_out = false;         // the data ended before libjpeg was done with it
    bool scan_cut_short = false;  // a scan's data ended before its last block
    char message[JMSG_LENGTH_MAX] = {};
};

CheckErrors& errors_of(j_common_ptr cinfo) { return *reinterpret_cast<CheckErrors*>(cinfo->err); }

[[noreturn]] void on_error(j_common_ptr cinfo) {
    CheckErrors& e = errors_of(cinfo);
    cinfo->err->format_message(cinfo, e.message);
    std::longjmp(e.on_error, 1);
}

void on_message(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    CheckErrors& e = errors_of(cinfo);
    // The memory source warns once it runs dry and hands libjpeg an end-of-image
    // marker; the entropy decoder warns when it has to make up bits that a scan's
    // data should have held.
    if (cinfo->err->msg_code == JWRN_JPEG_EOF) e.ran_out = true;
    if (cinfo->err->msg_code == JWRN_HIT_MARKER) e.scan_cut_short = true;
}

void no_output(j_common_ptr) {}

// After the last scan of data that ran out before its end-of-image marker: are
// all scans that the picture needs there?
bool every_scan_present(const jpeg_decompress_struct& cinfo, const bool* component_scanned) {
    for (int c = 0; c < cinfo.num_components; ++c) {
        if (cinfo.progressive_mode) {
            // Every coefficient of every component has come down to its last bit.
            for (int k = 0; k < DCTSIZE2; ++k)
                if (cinfo.coef_bits[c][k] != 0) return false;
        } else if (!component_scanned[c]) {
            return false;
        }
    }
    return true;
}

// The check proper; kept free of objects with destructors, as libjpeg's errors
// return here through longjmp.
const char* run_check(const unsigned char* data, std::size_t size, CheckErrors& e) {
    jpeg_decompress_struct cinfo;
    bool component_scanned[MAX_COMPONENTS] = {};
    cinfo.err = jpeg_std_error(&e.mgr);
    e.mgr.error_exit = on_error;
    e.mgr.emit_message = on_message;
    e.mgr.output_message = no_output;
    if (setjmp(e.on_error)) {
        jpeg_destroy_decompress(&cinfo);
        return e.ran_out ? kTruncated : e.message;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);

    // A picture too large for Qt's reader is left to it to refuse; the coefficients
    // held below take at most a little more memory than its pixels would.
    const unsigned long long limit = static_cast<unsigned long long>(QImageReader::allocationLimit()) << 20;
    const unsigned long long pixel_bytes = 4ull * cinfo.image_width * cinfo.image_height;
    if (limit != 0 && pixel_bytes > limit) {
        jpeg_destroy_decompress(&cinfo);
        return "";
    }
    cinfo.mem->max_memory_to_use = static_cast<long>(2 * pixel_bytes + (16 << 20));

    // Buffered-image mode reads every scan without making pixels. The header has
    // been read up to the first scan; each further scan's start is reported.
    const auto note_scan = [&] {
        for (int i = 0; i < cinfo.comps_in_scan; ++i)
            component_scanned[cinfo.cur_comp_info[i]->component_index] = true;
    };
    note_scan();
    cinfo.buffered_image = TRUE;
    jpeg_start_decompress(&cinfo);
    for (;;) {
        const int status = jpeg_consume_input(&cinfo);
        if (status == JPEG_REACHED_SOS) note_scan();
        if (status == JPEG_REACHED_EOI || status == JPEG_SUSPENDED) break;
    }
    const bool whole = !e.ran_out || (!e.scan_cut_short && every_scan_present(cinfo, component_scanned));
    jpeg_destroy_decompress(&cinfo);
    return whole ? "" : kTruncated;
}

}  // namespace

Status check_jpeg(const unsigned char* data, std::size_t size) {
    CheckErrors errors;
    const char* problem = run_check(data, size, errors);
    if (problem[0] == '\0') return Status::success();
    if (problem == kTruncated) return Status::failure(kTruncated);
    return Status::failure(std::string("damaged picture: ") + problem);
}

}  // namespace cvx
