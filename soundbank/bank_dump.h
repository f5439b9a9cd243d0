#pragma once
// bankdump's work: the bank sfx.SDT + sfx.RAW in the current folder split into one
// WAV file per record and the listing sfx.INF with each record's two loop values.

#include <optional>
#include <string_view>

#include "file_io.h"
#include "formats.h"
#include "sample_copy.h"

namespace cvx {

// The kind in the name of the new listing's temporary file (".cvx-listing-...").
inline constexpr std::string_view kListingTemporaryKind = "listing";

// The next record of the index `sdt`, or nothing at its end. A partial record at
// the end fails with error 100.
std::optional<SdtRecord> read_next_record(File& sdt);

// Writes the WAV file of one record into `wav`, named `wav_name`: the 44-byte
// header, then the record's sample copied from `raw`. A record without a sample
// still moves to its offset in `raw`; a negative offset or size fails with error
// 100 after the header.
void write_record_wav(const SdtRecord& record, File& raw, File& wav, std::string_view wav_name,
                      SampleBufferSource obtain_buffer = allocate_sample);

// The main sequence: opens sfx.SDT and sfx.RAW for reading only (a bank on a
// read-only medium extracts as well); removes the temporary listings that a killed
// run left beside sfx.INF; starts the new sfx.INF as a temporary file beside it (a
// listing that may not be written fails here, before any WAV file is written);
// then for each record writes its WAV file (sfx00000.wav, ...; an existing one
// written over in place and cut to its new length, see open_for_overwrite) and
// adds its line to the listing; and puts the new listing in place only after the
// last record. A failed record's WAV file holds what was written of it and
// nothing more. Throws the ToolFailure of the first operation that fails: the
// previous sfx.INF then stays as it was (or there is none, as before), so that no
// listing of part of the bank is ever left to be built into a short bank.
// Returns the number of WAV files written.
std::size_t dump_bank();

}  // namespace cvx
