#pragma once
// The memory a fuzz target lets one sample take. A bigger sample buffer fails as
// "Out of memory", which is how the tools report a buffer they cannot obtain, so
// that an input claiming a sample of 2 GiB costs nothing.

#include <cstddef>
#include <memory>

#include "soundbank/failure.h"
#include "soundbank/file_io.h"

namespace fuzz {

inline constexpr std::size_t kSampleMemory = std::size_t{1} << 20;

inline std::unique_ptr<unsigned char[]> limited_sample_buffer(std::size_t size, const cvx::Where& where) {
    if (size > kSampleMemory) cvx::fail_out_of_memory(where);
    return cvx::allocate_sample(size, where);
}

}  // namespace fuzz
