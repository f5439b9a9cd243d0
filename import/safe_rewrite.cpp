/*
 * Replaces a file's content by writing a temporary file next to it and renaming that over the
 * target. Each step that can fail comes before the rename or is the rename itself, so a failure
 * leaves the old file in place.
 */
#include "safe_rewrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace cvx {
namespace fs = std::filesystem;

namespace {

std::string errno_text(int err) { return std::generic_category().message(err); }

// Flushes the stream's buffers and the file's data to the disk.
bool flush_to_disk(std::FILE* f) {
    if (std::fflush(f) != 0) return false;
#if defined(_WIN32)
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0;
#endif
}

// A new file beside `target` that no one else has: "<name>.<counter>.tmp",
// created exclusively so that an existing file is never reused.
std::FILE* create_beside(const fs::path& target, fs::path& tmp, int& err) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = target;
        tmp += "." + std::to_string(attempt) + ".tmp";
        // The "x" mode makes fopen fail if the file exists. Only that error leads to the next
        // counter; any other ends the search.
        if (std::FILE* f = std::fopen(tmp.string().c_str(), "wbx")) return f;
        err = errno;
        if (err != EEXIST) return nullptr;
    }
    return nullptr;
}

}  // namespace

bool rewrite_file(const fs::path& target_in, std::string_view bytes, std::string* reason) {
    auto fail = [&](const std::string& why) {
        if (reason) *reason = why;
        return false;
    };

    std::error_code ec;
    fs::path target = target_in;
    // Renaming over a link would replace the link itself, so the work moves to the file it names.
    if (fs::is_symlink(target, ec)) {
        target = fs::canonical(target, ec);
        if (ec) return fail(ec.message());
    }
    const fs::file_status old_status = fs::status(target, ec);
    if (fs::exists(old_status) && !fs::is_regular_file(old_status))
        return fail("it is not a regular file");

    fs::path tmp;
    int err = 0;
    std::FILE* f = create_beside(target, tmp, err);
    if (!f) return fail("cannot create a temporary file beside it: " + errno_text(err));

    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() &&
                         flush_to_disk(f);
    // Saved at once, as fclose may change errno; it is read again only when closing is what
    // failed.
    err = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        if (written) err = errno;
        fs::remove(tmp, ec);
        return fail("cannot write the new content: " + errno_text(err));
    }
    if (fs::exists(old_status)) {
        fs::permissions(tmp, old_status.permissions(), ec);
        if (ec) {
            fs::remove(tmp, ec);
            return fail("cannot keep its permissions: " + ec.message());
        }
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        // Kept before the clean-up, which reuses ec.
        const std::string why = ec.message();
        fs::remove(tmp, ec);
        return fail("cannot replace it: " + why);
    }
    return true;
}

}  // namespace cvx
