#include "sample_copy.h"

#include "failure.h"

namespace cvx {

void copy_sample(File& from, std::int64_t offset, std::size_t size, File& to,
                 SampleBufferSource obtain_buffer) {
    // The buffer is obtained whole even where the kernel copies the bytes and never
    // touches it (untouched, it takes no memory): a sample this process could not
    // hold still fails with "Out of memory" here, before its range is looked at.
    const auto sample = obtain_buffer(size, Where::current());
    // Every way the range can be missing from `from` is the same failed read.
    const Where read = Where::current();
    if (offset < 0) fail_io(kErrorReadBeyondEnd, read);

    std::size_t copied = 0;
    const files::Error error = files::copy_in_kernel(from, offset, size, to, copied);
    if (error == 0) {
        // A range past the end copies nothing: nothing of it is written.
        if (copied != size) fail_io(kErrorReadBeyondEnd, read);
        return;
    }
    if (!files::cannot_copy_in_kernel(error)) check_os_error(error);

    // Files the kernel cannot copy between: the rest in one read and one write.
    const std::size_t rest = size - copied;
    read_exact_at(from, sample.get(), rest, offset + static_cast<std::int64_t>(copied), read);
    write_all(to, sample.get(), rest);
}

}  // namespace cvx
