// bankbuild: builds the sound bank sfx.SDT + sfx.RAW in the current folder from the
// listing sfx.INF and the WAV files it names; with --check, only says what a build
// would meet. Takes no arguments but --check, --help and --version; prints nothing
// on standard output unless something fails. The work is build_bank
// (soundbank/bank_build.h) and check_bank (soundbank/bank_check.h).

#include <iostream>

#include "soundbank/bank_build.h"
#include "soundbank/bank_check.h"
#include "soundbank/command_line.h"
#include "soundbank/console_close.h"

namespace {

using cvx::ToolUsage;

constexpr ToolUsage kUsage = {
    "bankbuild",
    "Builds the sound bank in the current folder from a listing and WAV files.\n"
    "Reads   sfx.INF (the listing) and the WAV files it names, in listing order.\n"
    "Writes  sfx.SDT (the index) and sfx.RAW (the samples); the previous bank is\n"
    "        replaced only once the new one is complete.\n"
    "WAV files that are not 16-bit mono PCM (8-, 24- or 32-bit PCM, 32- or 64-bit\n"
    "float, A-law, mu-law; any number of channels) are converted to 16-bit mono at\n"
    "their own rate, with one line on standard error for each. A listing that has\n"
    "lines but no entry, or that is UTF-16 or UTF-32 text, is refused.\n",
    "--check",
    "  --check    read the listing and the WAV files, write nothing, and print one\n"
    "             line per finding (sfx.SDT or sfx.RAW that could not be replaced:\n"
    "             a folder that may not be written, a read-only file; a skipped\n"
    "             line, a WAV file that cannot be read or converted, one that will\n"
    "             be converted, a bank past 2 GiB), then the number of samples and\n"
    "             bytes; exit code 0 when the bank would build with no line\n"
    "             skipped, 1 otherwise\n"};

}  // namespace

int main(int argc, char** argv) {
    return cvx::run_console_tool(
        argc, argv, kUsage,
        [] {
            const cvx::BuiltBank bank = cvx::build_bank(std::cerr);
            return cvx::WorkDone{0,
                                 cvx::build_done_text(bank.samples, bank.bytes, cvx::current_folder_text())};
        },
        [] {
            const cvx::CheckSummary summary = cvx::check_bank(std::cout);
            return cvx::WorkDone{summary.exit_code, cvx::check_done_text(summary)};
        });
}
