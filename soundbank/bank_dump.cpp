/*
 * Unpacks the bank in the current folder: each record of sfx.SDT becomes a WAV file, and a new
 * listing sfx.INF names them. dump_bank takes the records in order from read_next_record, and
 * write_record_wav writes a header and then the bytes of sfx.RAW that the record points to. The
 * WAV files are overwritten one after another as the loop runs. The listing is gathered in a
 * temporary file and committed after the last record, unless sfx.INF leads to a device.
 */
#include "bank_dump.h"

#include <cstdint>
#include <string>

#include "failure.h"
#include "text_io.h"

namespace cvx {

std::optional<SdtRecord> read_next_record(File& sdt) {
    SdtRecordBytes bytes;
    const std::size_t got =
        naming_file("sfx.SDT", "cannot read", [&] { return read_up_to(sdt, bytes.data(), bytes.size()); });
    if (got == 0) return std::nullopt;  // the end of the index
    // An index whose length is no multiple of the record size fails only at its last piece, after
    // dump_bank has written the WAV files of the whole records before it.
    if (got != bytes.size())
        fail_io(kErrorReadBeyondEnd, Where::current(),
                file_note("sfx.SDT", "the file ends inside a record (" + std::to_string(got) + " of its " +
                                         std::to_string(kSdtRecordBytes) + " bytes)"));
    return read_sdt_record(bytes);
}

void write_record_wav(const SdtRecord& record, File& raw, File& wav, std::string_view wav_name,
                      SampleBufferSource obtain_buffer) {
    // The header depends on the record alone and is written first, so it is already in `wav` when
    // a bad offset or size fails below.
    const WavHeaderBytes header = write_wav_header(make_wav_header(record.size, record.sample_rate));
    naming_file(wav_name, "cannot write", [&] { write_all(wav, header.data(), header.size()); });
    if (record.size > 0) {
        copy_sample(raw, record.offset, static_cast<std::size_t>(record.size), wav, {"sfx.RAW", wav_name},
                    obtain_buffer);
    } else {
        const std::string where = "the record of " + std::string(wav_name) + " has ";
        // No bytes are read after this seek; it is there to try the offset of a record that has
        // nothing to copy. A size of 0 then passes and leaves a WAV file without samples, while a
        // negative size is refused.
        naming_file("sfx.SDT", where + "the offset " + std::to_string(record.offset),
                    [&] { seek_to(raw, record.offset); });
        if (record.size < 0)
            fail_io(kErrorReadBeyondEnd, Where::current(),
                    file_note("sfx.SDT", where + "the size " + std::to_string(record.size) + ", below 0"));
    }
}

std::size_t dump_bank() {
    File sdt = naming_file("sfx.SDT", "cannot open", [] { return open_for_reading("sfx.SDT"); });
    File raw = naming_file("sfx.RAW", "cannot open", [] { return open_for_reading("sfx.RAW"); });
    // A run that was killed could not remove its temporary listing.
    files::remove_stale_temporaries({"sfx.INF"}, kListingTemporaryKind);
    // Dropped before the end, it removes its temporary file: sfx.INF stays as it was.
    // A listing that leads to a device (a link to /dev/null, say) has no file to
    // keep: it is written through, as a WAV file would be.
    files::SaveFile inf{std::string(kListingTemporaryKind)};
    OverwrittenFile device;
    // Asked once and kept, because the opening, the writer and the closing step must all take the
    // same route.
    const bool listing_is_device = files::leads_to_device("sfx.INF");
    naming_file("sfx.INF", "cannot write", [&] {
        if (listing_is_device) {
            device = open_for_overwrite("sfx.INF");
        } else {
            open_for_rewrite(inf, "sfx.INF");
        }
    });
    // Has to follow the opening above, which fills in the file that the writer is given here.
    BufferedWriter listing(listing_is_device ? device.file : inf.file());
    const auto write_listing = [&listing](std::string_view text) {
        naming_file("sfx.INF", "cannot write", [&] { listing.write(text); });
    };
    for (std::string_view line : kListingHeaderLines) {
        write_listing(line);
        write_listing("\r\n");
    }

    std::uint32_t counter = 0;
    while (const auto record = read_next_record(sdt)) {
        const std::string wav_name = make_wav_name(counter);
        OverwrittenFile wav =
            naming_file(wav_name, "cannot write", [&] { return open_for_overwrite(wav_name); });
        // The handler catches every kind of exception, so the file is cut whatever went wrong.
        try {
            write_record_wav(*record, raw, wav.file, wav_name);
        } catch (...) {
            // Old bytes behind the failure would pass for part of this sample.
            (void)files::cut_at_position(wav.file, wav.previous_size);
            // The result of the cut is dropped on purpose: the failure that led here is the one to
            // report.
            throw;
        }
        // The end is set through the open file, so this must come before close_file.
        naming_file(wav_name, "cannot write", [&] {
            end_at_position(wav);
            close_file(wav.file);
        });
        // Written only after the WAV file is complete and closed, so an entry never precedes its
        // samples.
        write_listing(format_listing_entry(wav_name, record->unknown1, record->unknown2));
        ++counter;
    }

    // Text still in the buffer has to reach the file before it is closed or committed.
    naming_file("sfx.INF", "cannot write", [&] {
        listing.flush();
        if (listing_is_device) {
            close_file(device.file);
        } else {
            check_os_error(inf.commit());
        }
    });
    // The bank's own files are closed last, when the listing is already in place.
    naming_file("sfx.RAW", "cannot read", [&] { close_file(raw); });
    naming_file("sfx.SDT", "cannot read", [&] { close_file(sdt); });
    return counter;
}

}  // namespace cvx
