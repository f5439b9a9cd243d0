#include "sample_copy.h"

#include <string>

#include "failure.h"

namespace cvx {

void copy_sample(File& from, std::int64_t offset, std::size_t size, File& to, CopyNames names,
                 SampleBufferSource obtain_buffer) {
    // The buffer is obtained whole even where the kernel copies the bytes and never
    // touches it (untouched, it takes no memory): a sample this process could not
    // hold still fails with "Out of memory" here, before its range is looked at.
    const auto sample = naming_file(names.from, "cannot hold a sample of " + std::to_string(size) + " bytes",
                                    [&] { return obtain_buffer(size, Where::current()); });
    // Every way the range can be missing from `from` is the same failed read.
    const Where read = Where::current();
    const auto missing = [&] {
        if (offset < 0)
            return file_note(names.from, "the sample would start before the file (at byte " +
                                             std::to_string(offset) + ")");
        return file_note(names.from, "the file ends before the end of the sample (" + std::to_string(size) +
                                         " bytes from byte " + std::to_string(offset) + ")");
    };
    if (offset < 0) fail_io(kErrorReadBeyondEnd, read, missing());

    std::size_t copied = 0;
    const files::Error error = files::copy_in_kernel(from, offset, size, to, copied);
    if (error == 0) {
        // A range past the end copies nothing: nothing of it is written.
        if (copied != size) fail_io(kErrorReadBeyondEnd, read, missing());
        return;
    }
    if (!files::cannot_copy_in_kernel(error)) {
        // A full disk is the writing side's; any other error is told as the copy's.
        const bool writing = table_error_number(error) == kErrorDiskFull;
        naming_file(writing ? names.to : names.from, writing ? "cannot write" : "cannot copy the sample",
                    [&] { check_os_error(error); });
    }

    // Files the kernel cannot copy between: the rest in one read and one write.
    const std::size_t rest = size - copied;
    try {
        read_exact_at(from, sample.get(), rest, offset + static_cast<std::int64_t>(copied), read);
    } catch (ToolFailure& failure) {
        failure.set_note(failure.error() == kErrorReadBeyondEnd
                             ? missing()
                             : file_note(names.from, "cannot read: " + failure.reason()));
        throw;
    }
    naming_file(names.to, "cannot write", [&] { write_all(to, sample.get(), rest); });
}

}  // namespace cvx
