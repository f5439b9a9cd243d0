/*
 * Sends the bytes straight to descriptor 1 in a loop that moves on by what each call accepted, so
 * a short write is continued.
 */
#include "standard_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace cvx::files {

Error write_standard_output(std::string_view bytes) {
    std::fflush(stdout);
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::size_t done = 0;
    while (done < bytes.size()) {
#ifdef _WIN32
        // _write returns an int, so a chunk of at most 1 GiB keeps its count from turning
        // negative.
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        const int put = ::_write(1, bytes.data() + done, chunk);
#else
        const ssize_t put = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
#endif
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        // A call that takes nothing sets no errno; without this the loop could spin forever.
        if (put == 0) return EIO;
        done += static_cast<std::size_t>(put);
    }
    return 0;
}

}  // namespace cvx::files
