#pragma once
// bankbuild's work: a new bank sfx.SDT + sfx.RAW in the current folder from the
// listing sfx.INF and the WAV files it names.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "file_io.h"
#include "formats.h"
#include "sample_convert.h"
#include "sample_copy.h"
#include "wav_reader.h"

namespace cvx {

// The kind in the names of the new bank's temporary files (".cvx-bank-...").
inline constexpr std::string_view kBankTemporaryKind = "bank";

// A WAV file as it goes into the bank: where its samples are, and how.
struct WavPlan {
    WavSamples samples;
    // How its samples are converted; nothing when their bytes go in as they are (a
    // file that is no RIFF WAVE file, or 16-bit mono PCM).
    std::optional<SampleDecoder> decoder;
    std::uint64_t bank_bytes = 0;  // the size of its sample in the bank
};

// Reads the WAV file `wav`, named `name`, and plans its way into the bank; an
// encoding that cannot be converted fails with error 50 and a note that names the
// file and its format tag.
WavPlan plan_wav(File& wav, std::string_view name);

// The note of a converted file: "engine.wav: 48000 Hz stereo 24-bit PCM, mixed
// down to 16-bit mono".
std::string conversion_note(std::string_view name, const WavFormat& format);

// The note of a sample that does not fit the bank's signed 32-bit offsets.
std::string bank_full_note(std::string_view name, std::uint64_t bank_bytes);

// What a check says, and a build's note, about the bank file `names` ("sfx.SDT",
// or "sfx.SDT and sfx.RAW" when their folder refuses both) that `check` found
// cannot be replaced, with what the user can do about it:
//   sfx.SDT: cannot replace: the file has the read-only attribute (untick ...)
//   sfx.SDT and sfx.RAW: cannot replace: the current folder may not be written ...
std::string replace_obstacle_note(std::string_view names, const files::RewriteCheck& check);

// One entry of the listing: opens its WAV file (for reading only), reads it by
// plan_wav and appends its sample to `raw`, which holds `raw_length` bytes so
// far: the sample bytes as they are, or converted to 16-bit mono PCM (one line
// on `notes` says so). Returns the entry's record. A sample that would take the
// bank past the signed 32-bit offsets fails with "Disk full" before anything is
// read. Every failure's note names the file it was about.
SdtRecord append_sample(const ListingEntry& entry, std::int32_t raw_length, File& raw, std::ostream& notes,
                        SampleBufferSource obtain_buffer = allocate_sample);

// The main sequence: opens sfx.INF and refuses a listing in UTF-16 or UTF-32;
// removes the temporary files that a killed run of its own left beside sfx.SDT
// and sfx.RAW; writes the new bank to temporary files beside them (a target that
// may not be written fails before any WAV file is read); appends each valid
// entry's sample and record, in listing order (conversion notes on `notes`);
// refuses a listing that has lines but not one entry among them (blank lines and
// comments alone make an empty bank); and puts both files in place together only
// after the last entry. Throws the ToolFailure of the first operation that fails:
// the previous sfx.SDT and sfx.RAW then stay as they were, and no temporary file
// is left.
struct BuiltBank {
    std::uint64_t samples = 0;
    std::uint64_t bytes = 0;  // the length of the new sfx.RAW
};
BuiltBank build_bank(std::ostream& notes);

}  // namespace cvx
