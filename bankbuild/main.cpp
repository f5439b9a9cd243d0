// bankbuild: builds the sound bank sfx.SDT + sfx.RAW in the current folder from the
// listing sfx.INF and the WAV files it names. Takes no arguments but --help and
// --version; prints nothing unless a file operation fails. The work is build_bank
// (soundbank/bank_build.h).

#include <iostream>

#include "soundbank/bank_build.h"
#include "soundbank/command_line.h"
#include "soundbank/failure.h"

namespace {

using cvx::ToolUsage;

constexpr ToolUsage kUsage = {
    "bankbuild",
    "Builds the sound bank in the current folder from a listing and WAV files.\n"
    "Reads   sfx.INF (the listing) and the WAV files it names, in listing order.\n"
    "Writes  sfx.SDT (the index) and sfx.RAW (the samples); the previous bank is\n"
    "        replaced only once the new one is complete.\n"
    "Prints nothing when all goes well.\n\n"
    "Exit codes: 0 success, 1 a file operation failed (a report on standard output\n"
    "says which error), 2 a usage error.\n"};

}  // namespace

int main(int argc, char** argv) {
    if (const auto exit_code = cvx::handle_command_line(argc, argv, kUsage, std::cout, std::cerr))
        return *exit_code;
    return cvx::run_tool(argv[0], cvx::build_bank);
}
