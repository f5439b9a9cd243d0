/*
 * Reads a file into a string through a buffer that doubles as it fills, and replaces a file's
 * content by opening, writing and committing a SaveFile, stopping at the first error.
 */
#include "whole_file.h"

#include <algorithm>

#include "save_file.h"

namespace cvx::files {

Error read_whole_file(const std::string& path, std::string& data) {
    data.clear();
    File file;
    if (Error e = open_for_reading(path, file)) return e;
    constexpr std::size_t kChunk = 64 * 1024;
    std::size_t used = 0;
    for (;;) {
        if (data.size() - used < kChunk) data.resize(std::max(2 * data.size(), used + kChunk));
        const std::size_t wanted = data.size() - used;
        std::size_t got = 0;
        if (Error e = file.read_up_to(data.data() + used, wanted, got)) {
            data.clear();
            return e;
        }
        used += got;
        // A full read doesn't tell whether more follows, so a file of exactly 64 KiB takes a
        // second read.
        if (got < wanted) break;  // the end of the file
    }
    data.resize(used);
    return file.close();
}

Error write_whole_file(const std::string& path, std::string_view data) {
    SaveFile save;
    if (Error e = save.open(path)) return e;
    if (Error e = save.write(data)) return e;
    return save.commit();
}

}  // namespace cvx::files
