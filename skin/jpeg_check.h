#pragma once
// Whether JPEG data holds a whole picture. Qt's JPEG reader hands back a picture
// filled in with grey when the data stops early, so load_picture asks this first.

#include <cstddef>

#include "status/status.h"

namespace cvx {

// Runs the JPEG data through libjpeg's entropy decoder (no pixels are made) and
// succeeds when the picture is whole; a failure names no file, only the reason.
// The data is cut short, and the reason is "picture data ends early (truncated
// file)", when it ends before the picture's first scan or in the middle of scan
// data, or when it ends without its end-of-image marker before every scan the
// picture needs is there (every colour component, and for a progressive JPEG
// every coefficient to its last bit). A JPEG whose scans are all there but whose
// end-of-image marker is missing is whole, as are stray bytes between segments
// (libjpeg passes over them). Data that libjpeg refuses gives "damaged picture: "
// and libjpeg's reason.
Status check_jpeg(const unsigned char* data, std::size_t size);

}  // namespace cvx
