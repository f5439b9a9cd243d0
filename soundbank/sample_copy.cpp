#include "sample_copy.h"

namespace cvx {

void copy_sample(File& from, std::int64_t offset, std::size_t size, File& to, SampleBufferSource obtain_buffer) {
    auto sample = obtain_buffer(size, Where::current());
    read_exact_at(from, sample.get(), size, offset);
    write_all(to, sample.get(), size);
}

}  // namespace cvx
