#pragma once
// Writing bytes to the process's standard output as they are, whatever it is (a
// file, a pipe, a console), with nothing buffered left behind.

#include <string_view>

#include "file.h"

namespace cvx::files {

// Flushes what the C library holds for standard output, then writes every byte of
// `bytes` (on Windows in binary mode: text mode would turn each 0x0A into 0x0D 0x0A).
// 0 when all were written, else the system's error number.
Error write_standard_output(std::string_view bytes);

}  // namespace cvx::files
