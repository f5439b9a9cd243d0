#pragma once
// Moving one sample's bytes from one file to another: the step that both tools
// repeat for every sample (bankdump from sfx.RAW into a WAV file, bankbuild from a
// WAV file into sfx.RAW).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "file_io.h"

namespace cvx {

// Obtains the buffer of one sample: allocate_sample, or in a test a stand-in that
// runs out of memory sooner.
using SampleBufferSource = std::unique_ptr<unsigned char[]> (*)(std::size_t size, const Where& where);

// The names of the two files of a copy, for the note of a failure.
struct CopyNames {
    std::string_view from;
    std::string_view to;
};

// Copies the `size` bytes from byte `offset` of `from` to the current position of
// `to`, as one piece: first one buffer of exactly `size` bytes is obtained ("Out of
// memory" when it cannot be); a range that `from` does not hold (a negative offset
// included) then fails with error 100 before anything is written; the bytes go
// inside the kernel where it can copy between the two files, and otherwise
// through the buffer in one read and one write. A failure's note names the file
// it was about: `from` for the memory, the range and reading, `to` for writing.
void copy_sample(File& from, std::int64_t offset, std::size_t size, File& to, CopyNames names,
                 SampleBufferSource obtain_buffer = allocate_sample);

}  // namespace cvx
