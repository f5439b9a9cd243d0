#pragma once
// Temporary files that an interrupted program does not leave behind. A program
// that calls remove_temporaries_on_signals() has the temporary files of all its
// SaveFiles removed when SIGINT, SIGTERM or SIGHUP ends it (Ctrl+C, kill, a closed
// terminal), after which the signal ends it as it would have. A signal that the
// program was started with ignored (nohup, a background job) stays ignored. What
// no program can catch (SIGKILL, a power cut) still leaves its files, for the
// next run's remove_stale_temporaries.
//
// The handler is async-signal-safe: it walks a fixed table of paths that SaveFile
// fills and empties with atomic operations only, calls unlink(2) on each, and
// raises the signal again with its default action. On Windows nothing is
// installed (a temporary file there cannot be removed while it is open).

#include <string>

namespace cvx::files {

void remove_temporaries_on_signals();

namespace detail {

// A temporary file that now exists, to be removed on one of those signals; its
// path is kept absolute, so that a later change of the working folder does not
// matter. Returns its place in the table, or -1 when it could not be kept (a
// full table, a path too long): such a file is left to the next sweep.
int note_temporary(const std::string& path);

// The temporary file at `slot` is gone or in place; -1 is ignored.
void forget_temporary(int slot);

}  // namespace detail

}  // namespace cvx::files
