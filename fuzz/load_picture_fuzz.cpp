// load_picture over arbitrary bytes (held as an in-memory file and opened by
// name): BMP, RLE, GIF, JPEG and PNG data, cut, damaged or with sizes that make no
// sense. Each input either loads as an opaque RGB32 picture of a sensible size or
// fails with a reason; nothing crashes, and no picture is larger than Qt's
// allocation limit lets it be.

#include <cstddef>
#include <cstdint>

#include <QLoggingCategory>

#include "fuzz_check.h"
#include "memory_file.h"
#include "skin/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        // Qt's decoders warn about every damaged input; fuzzing makes millions.
        QLoggingCategory::setFilterRules("qt.gui.imageio*=false");
        return true;
    }();
    (void)quiet;
    const cvx::Result<QImage> result = cvx::load_picture(fuzz::memory_file_with(data, size));
    if (result.ok()) {
        const QImage& image = result.value();
        FUZZ_CHECK(result.status().ok());
        FUZZ_CHECK(image.format() == QImage::Format_RGB32);
        FUZZ_CHECK(image.width() > 0 && image.height() > 0);
        FUZZ_CHECK(image.sizeInBytes() <= qsizetype{256} * 1024 * 1024);
    } else {
        FUZZ_CHECK(!result.status().ok());
        FUZZ_CHECK(!result.status().reason().empty());
    }
    return 0;
}
