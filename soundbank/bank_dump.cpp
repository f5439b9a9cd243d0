#include "bank_dump.h"

#include <cstdint>
#include <string>

#include "failure.h"
#include "text_io.h"

namespace cvx {

std::optional<SdtRecord> read_next_record(File& sdt) {
    SdtRecordBytes bytes;
    const std::size_t got = read_up_to(sdt, bytes.data(), bytes.size());
    if (got == 0) return std::nullopt;  // the end of the index
    if (got != bytes.size()) fail_io(kErrorReadBeyondEnd, Where::current());
    return read_sdt_record(bytes);
}

void write_record_wav(const SdtRecord& record, File& raw, File& wav, SampleBufferSource obtain_buffer) {
    const WavHeaderBytes header = write_wav_header(make_wav_header(record.size, record.sample_rate));
    write_all(wav, header.data(), header.size());
    if (record.size > 0) {
        copy_sample(raw, record.offset, static_cast<std::size_t>(record.size), wav, obtain_buffer);
    } else {
        seek_to(raw, record.offset);
        if (record.size < 0) fail_io(kErrorReadBeyondEnd, Where::current());
    }
}

void dump_bank() {
    File sdt = open_for_reading("sfx.SDT");
    File raw = open_for_reading("sfx.RAW");
    // A run that was killed could not remove its temporary listing.
    files::remove_stale_temporaries({"sfx.INF"}, kListingTemporaryKind);
    // Dropped before the end, it removes its temporary file: sfx.INF stays as it was.
    files::SaveFile inf{std::string(kListingTemporaryKind)};
    open_for_rewrite(inf, "sfx.INF");
    BufferedWriter listing(inf.file());
    for (std::string_view line : kListingHeaderLines) {
        listing.write(line);
        listing.write("\r\n");
    }

    std::uint32_t counter = 0;
    while (const auto record = read_next_record(sdt)) {
        const std::string wav_name = make_wav_name(counter);
        OverwrittenFile wav = open_for_overwrite(wav_name);
        try {
            write_record_wav(*record, raw, wav.file);
        } catch (...) {
            // Old bytes behind the failure would pass for part of this sample.
            (void)files::cut_at_position(wav.file, wav.previous_size);
            throw;
        }
        end_at_position(wav);
        close_file(wav.file);
        listing.write(format_listing_entry(wav_name, record->unknown1, record->unknown2));
        ++counter;
    }

    listing.flush();
    check_os_error(inf.commit());
    close_file(raw);
    close_file(sdt);
}

}  // namespace cvx
