#pragma once
// bankbuild's work: a new bank sfx.SDT + sfx.RAW in the current folder from the
// listing sfx.INF and the WAV files it names.

#include <cstdint>
#include <string>
#include <string_view>

#include "file_io.h"
#include "formats.h"
#include "sample_copy.h"

namespace cvx {

// The kind in the names of the new bank's temporary files (".cvx-bank-...").
inline constexpr std::string_view kBankTemporaryKind = "bank";

// One entry of the listing: opens its WAV file (for reading only), takes
// data_size and sample_rate from the 44-byte header and appends the data_size
// bytes behind it to `raw`, which holds `raw_length` bytes so far. Returns the
// entry's record. A sample that would take the bank past the signed 32-bit
// offsets fails with "Disk full" before anything is read. Every failure's note
// names the file it was about.
SdtRecord append_sample(const ListingEntry& entry, std::int32_t raw_length, File& raw,
                        SampleBufferSource obtain_buffer = allocate_sample);

// The note of a sample that does not fit the bank's signed 32-bit offsets.
std::string bank_full_note(std::string_view name, std::uint64_t bank_bytes);

// The main sequence: opens sfx.INF and refuses a listing in UTF-16 or UTF-32;
// removes the temporary files that a killed run of its own left beside sfx.SDT
// and sfx.RAW; writes the new bank to temporary files beside them (a target that
// may not be written fails before any WAV file is read); appends each valid
// entry's sample and record, in listing order; refuses a listing that has lines
// but not one entry among them (blank lines and comments alone make an empty
// bank); and puts both files in place together only after the last entry. Throws
// the ToolFailure of the first operation that fails: the previous sfx.SDT and
// sfx.RAW then stay as they were, and no temporary file is left.
void build_bank();

}  // namespace cvx
