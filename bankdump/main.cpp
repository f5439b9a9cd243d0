// bankdump: splits the sound bank sfx.SDT + sfx.RAW in the current folder into one
// WAV file per record and writes the listing sfx.INF with each record's two loop
// values. Takes no arguments but --help and --version; prints nothing unless a
// file operation fails. The work is dump_bank (soundbank/bank_dump.h).

#include "soundbank/bank_dump.h"
#include "soundbank/command_line.h"
#include "soundbank/console_close.h"

namespace {

using cvx::ToolUsage;

constexpr ToolUsage kUsage = {
    "bankdump",
    "Splits the sound bank in the current folder into WAV files and a listing.\n"
    "Reads   sfx.SDT (the index) and sfx.RAW (the samples); both are only read.\n"
    "Writes  sfx00000.wav, sfx00001.wav, ... (one 16-bit mono WAV file per sample)\n"
    "        and sfx.INF (the listing: each WAV name with its two loop values),\n"
    "        replacing files of those names. A run that fails leaves sfx.INF as\n"
    "        it was.\n"};

}  // namespace

int main(int argc, char** argv) {
    return cvx::run_console_tool(argc, argv, kUsage, [] {
        const std::size_t wav_files = cvx::dump_bank();
        return cvx::WorkDone{0, cvx::dump_done_text(wav_files, cvx::current_folder_text())};
    });
}
