#pragma once
// Rewriting a file so that a failure can never leave it cut short, empty or mixed:
// the new content goes to a temporary file beside the target, and commit() waits
// until that file is on the disk and then puts it in place of the target in one
// step. A SaveFile dropped without commit() removes its temporary file and leaves
// the target untouched.
//
// - Temporary files have short names of their own, ".cvx-<kind>-" followed by eight
//   random letters and digits, so that any name the target may have works and a
//   file left behind by a killed program is recognisable (remove_stale_temporaries).
//   A program that asks for it has them removed when a signal ends it
//   (interrupt_cleanup.h).
//   While one exists, its program holds a lock on it (flock on POSIX; on Windows the
//   file is open without delete sharing), so that no sweep takes a file in use.
// - A target that is a symbolic link is followed: the link stays a link and the
//   file it names is replaced, or created when the link leads nowhere.
// - An existing target must be a regular file that may be written: a folder (EISDIR),
//   another kind of file such as a device (EINVAL), a file without any write
//   permission (EACCES, also for root) or one the user may not write is refused by
//   open(), before anything is written. The new file keeps the target's permission
//   bits (and, where allowed, its owner and group).
// - On Windows the new file replaces the target with ReplaceFileW, which keeps the
//   target's attributes and security, through a backup file; a new target is put in
//   place with MoveFileExW(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).
//
// Every operation returns the operating system's error number, 0 on success.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "file.h"

namespace cvx::files {

class SaveFile {
public:
    // `kind` is a short word of letters that goes into the temporary file's name.
    explicit SaveFile(std::string kind = "save");
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Checks the target and creates the temporary file beside it.
    [[nodiscard]] Error open(const std::string& target);

    // The temporary file, for writing through the functions of file.h.
    File& file() { return file_; }
    [[nodiscard]] Error write(const void* data, std::size_t size);
    [[nodiscard]] Error write(std::string_view data) { return write(data.data(), data.size()); }

    // Waits until what was written is on the disk (commit() does this as well).
    [[nodiscard]] Error sync();

    // Starts writing what was written to the disk without waiting. A program that
    // saves many files calls it on each of a group and then commits the group: the
    // disk is then waited for about once a group instead of once a file.
    void start_write_back() noexcept { file_.start_write_back(); }

    // Waits until the new content is on the disk, then puts it in place of the
    // target. On failure the target is as it was and the temporary file is gone.
    [[nodiscard]] Error commit();

    // Removes the temporary file; the target stays as it was.
    void discard() noexcept;

    // The file that commit() replaces: the target, symbolic links followed.
    const std::string& target_path() const { return target_; }
    const std::string& temporary_path() const { return temporary_; }

private:
    friend Error commit_together(SaveFile& first, SaveFile& second);
    enum class State { Closed, Open, Committed };

    Error finish_writing();
    void done() noexcept;
    // The temporary file is gone or in place: a signal has no more to remove.
    void forget_temporary() noexcept;

    std::string kind_;
    std::string target_;
    std::string temporary_;
    File file_;
    State state_ = State::Closed;
    int interrupt_slot_ = -1;  // the temporary file's place in interrupt_cleanup's table
};

// Commits two files as one: both are put in place, or, when the second cannot be,
// the first gets its previous content back (or goes again when it was new) and
// both targets are as they were. Only the moment between the two steps is not
// covered: a program killed exactly there leaves the first new and the second old.
[[nodiscard]] Error commit_together(SaveFile& first, SaveFile& second);

// What would keep a SaveFile from rewriting `target`, found without writing,
// creating or renaming anything: the checks of open() on the target (symbolic
// links followed), then whether its folder lets the temporary file be made there
// and renamed over the target (on POSIX write and search permission, for root as
// well on a read-only or immutable folder; on Windows a folder that refuses to
// have files added).
struct RewriteCheck {
    enum class Obstacle {
        None,
        Target,             // the target itself is refused (a read-only file, a folder, ...)
        ReadOnlyAttribute,  // Windows: the target has the read-only attribute
        Folder,             // the target's folder may not be written
    };
    Obstacle obstacle = Obstacle::None;
    Error error = 0;     // the error that the rewrite would meet
    std::string folder;  // the target's folder with its separator, "" for the working folder
};
RewriteCheck check_rewrite(const std::string& target);

// True when `name` (a file name without folder) is the name of a temporary file of
// `kind`, as SaveFile makes them.
bool is_temporary_name(std::string_view name, std::string_view kind);

// Removes the temporary files of `kind` that a killed program left beside the
// `targets` (symbolic links followed), skipping every one that a running program
// holds. Failures are ignored. Returns how many were removed.
int remove_stale_temporaries(const std::vector<std::string>& targets, std::string_view kind) noexcept;

}  // namespace cvx::files
