// What File does alike on every system.

#include "file.h"

#include <utility>

namespace cvx::files {

File::File(File&& other) noexcept : native_(std::exchange(other.native_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        // Takes the old descriptor out of this object and closes it at the end of the block.
        // Without the self check, assigning a file to itself would close it.
        File dropped(std::move(*this));
        native_ = std::exchange(other.native_, -1);
    }
    return *this;
}

File File::adopt(std::intptr_t native) {
    File file;
    file.native_ = native;
    return file;
}

std::intptr_t File::release() { return std::exchange(native_, -1); }

}  // namespace cvx::files
