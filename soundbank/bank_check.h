#pragma once
// bankbuild --check: what a build would meet, found without writing anything.

#include <cstdint>
#include <ostream>
#include <string>

namespace cvx {

// Reads sfx.INF and every WAV file that it names, as a build reads them, and
// writes one line per finding on `out`: first whether sfx.SDT and sfx.RAW could
// be replaced (their folder written, the files neither read-only nor folders),
//   sfx.SDT: cannot replace: the file has the read-only attribute (untick ...)
// then, in listing order:
//   sfx.INF:12: skipped: no TAB after the file name   (a line neither blank nor a
//                                                      comment that is skipped)
//   engine.wav: cannot open: File not found           (a WAV file that cannot be read)
//   engine.wav: 48000 Hz stereo 24-bit PCM, mixed down to 16-bit mono
//   engine.wav: cannot convert format tag 0x0002 (Microsoft ADPCM) to 16-bit mono PCM
//   big.wav: the bank would pass 2 GiB with this sample of ... bytes   (once)
// and the refusals of a whole listing (UTF-16 or UTF-32 text, lines without one
// entry); then a summary, "12 samples, 345678 bytes of sample data". Writes and
// removes no file. Its exit code is 0 when the bank would build with no line
// skipped, 1 otherwise; a listing that cannot be opened or read fails as a build
// does.
struct CheckSummary {
    int exit_code = 0;
    std::uint64_t samples = 0;
    std::uint64_t bytes = 0;
};
CheckSummary check_bank(std::ostream& out);

// What a check did, for the line that closes a console of its own: "the bank
// would build: 12 samples, 345678 bytes of sample data; nothing written", or that
// it would not as it is.
std::string check_done_text(const CheckSummary& summary);

}  // namespace cvx
