// bankbuild: builds the sound bank sfx.SDT + sfx.RAW in the current folder from the
// listing sfx.INF and the WAV files it names. No arguments; prints nothing unless a
// file operation fails. The work is build_bank (soundbank/bank_build.h).

#include "soundbank/bank_build.h"
#include "soundbank/failure.h"

int main(int, char** argv) { return cvx::run_tool(argv[0], cvx::build_bank); }
