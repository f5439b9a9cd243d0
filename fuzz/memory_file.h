#pragma once
// The fuzz input as a file that the real file functions can open by name: an
// anonymous in-memory file (memfd), reached through /proc/self/fd. One per process,
// refilled for every input.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"

namespace fuzz {

inline const std::string& memory_file_with(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("fuzz-input", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(ftruncate(fd, 0) == 0);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        FUZZ_CHECK(put > 0);
        done += static_cast<std::size_t>(put);
    }
    return path;
}

}  // namespace fuzz
