#pragma once
// Moving one sample's bytes from one file to another: the step that both tools
// repeat for every sample (bankdump from sfx.RAW into a WAV file, bankbuild from a
// WAV file into sfx.RAW).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "file_io.h"

namespace cvx {

// Obtains the buffer of one sample: allocate_sample, or in a test a stand-in that
// runs out of memory sooner.
using SampleBufferSource = std::unique_ptr<unsigned char[]> (*)(std::size_t size, const Where& where);

// Copies the `size` bytes from byte `offset` of `from` to the current position of
// `to`, in one piece: one buffer of exactly `size` bytes is obtained ("Out of
// memory" when it cannot be), filled by one read (error 100 when `from` does not
// hold the whole range, a negative offset included) and emptied by one write.
void copy_sample(File& from, std::int64_t offset, std::size_t size, File& to,
                 SampleBufferSource obtain_buffer = allocate_sample);

}  // namespace cvx
