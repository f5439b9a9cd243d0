// The console tools on POSIX systems: a program started from a file manager has no
// console that closes behind it, so there is nothing to wait for.

#include "console_close.h"

namespace cvx {

bool alone_in_a_console_of_its_own() { return false; }

void wait_for_a_key_to_close(std::string_view) {}

}  // namespace cvx
