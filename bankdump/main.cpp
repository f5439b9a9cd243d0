// bankdump: splits the sound bank sfx.SDT + sfx.RAW in the current folder into one
// WAV file per record and writes the listing sfx.INF with each record's two loop
// values. No arguments; prints nothing unless a file operation fails. The work is
// dump_bank (soundbank/bank_dump.h).

#include "soundbank/bank_dump.h"
#include "soundbank/failure.h"

int main(int, char** argv) { return cvx::run_tool(argv[0], cvx::dump_bank); }
