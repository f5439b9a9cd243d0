#pragma once
// bankdump's work: the bank sfx.SDT + sfx.RAW in the current folder split into one
// WAV file per record and the listing sfx.INF with each record's two loop values.

#include <optional>

#include "file_io.h"
#include "formats.h"
#include "sample_copy.h"

namespace cvx {

// The next record of the index `sdt`, or nothing at its end. A partial record at
// the end fails with error 100.
std::optional<SdtRecord> read_next_record(File& sdt);

// Writes the WAV file of one record into `wav`: the 44-byte header, then the
// record's sample copied from `raw`. A record without a sample still moves to its
// offset in `raw`; a negative offset or size fails with error 100 after the header.
void write_record_wav(const SdtRecord& record, File& raw, File& wav,
                      SampleBufferSource obtain_buffer = allocate_sample);

// The main sequence: opens sfx.SDT and sfx.RAW for reading only (a bank on a
// read-only medium extracts as well), creates sfx.INF, then for each record writes
// its WAV file (sfx00000.wav, ...; an existing one written over in place and cut
// to its new length, see open_for_overwrite) and appends its line to the listing.
// A failed record's WAV file holds what was written of it and nothing more. Throws the
// ToolFailure of the first operation that fails; the listing then holds the line
// of every record completed before it.
void dump_bank();

}  // namespace cvx
