#pragma once
// Fuzz input as files that the real file functions open by name: anonymous
// in-memory files (memfd), reached through /proc/self/fd. Each MemoryFile is made
// once per process and refilled, or read back, for every input.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"

namespace fuzz {

class MemoryFile {
public:
    explicit MemoryFile(const char* name)
        : fd_(memfd_create(name, MFD_CLOEXEC)), path_("/proc/self/fd/" + std::to_string(fd_)) {
        FUZZ_CHECK(fd_ >= 0);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    const std::string& path() const { return path_; }

    // Makes `data` the whole content.
    void fill(const std::uint8_t* data, std::size_t size) const {
        FUZZ_CHECK(ftruncate(fd_, 0) == 0);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t put = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            FUZZ_CHECK(put > 0);
            done += static_cast<std::size_t>(put);
        }
    }

    // The whole content.
    std::string contents() const {
        std::string bytes;
        char buffer[65536];
        for (off_t at = 0;;) {
            const ssize_t got = pread(fd_, buffer, sizeof buffer, at);
            FUZZ_CHECK(got >= 0);
            if (got == 0) return bytes;
            bytes.append(buffer, static_cast<std::size_t>(got));
            at += got;
        }
    }

private:
    int fd_;
    std::string path_;
};

// The path of a memory file holding just `data` (one file per process).
inline const std::string& memory_file_with(const std::uint8_t* data, std::size_t size) {
    static const MemoryFile file("fuzz-input");
    file.fill(data, size);
    return file.path();
}

}  // namespace fuzz
