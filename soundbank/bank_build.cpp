#include "bank_build.h"

#include <limits>
#include <string>

#include "failure.h"
#include "listing_reader.h"
#include "text_io.h"

namespace cvx {

SdtRecord append_sample(const ListingEntry& entry, std::int32_t raw_length, File& raw,
                        SampleBufferSource obtain_buffer) {
    const std::string& name = entry.wav_file;
    // WAV files are only read: a read-only WAV file is fine.
    File wav = naming_file(name, "cannot open", [&] { return open_for_reading(name); });
    WavHeaderBytes header_bytes;
    const Where header_read = Where::current();
    if (naming_file(name, "cannot read", [&] {
            return read_up_to(wav, header_bytes.data(), header_bytes.size());
        }) != header_bytes.size())
        fail_io(kErrorReadBeyondEnd, header_read,
                file_note(name, "the file ends before the end of its 44-byte header"));
    const WavHeader header = read_wav_header(header_bytes);

    // A sample that the bank's signed 32-bit fields cannot hold: the bank is full.
    const auto full = [&] { return bank_full_note(name, header.data_size); };
    if (header.data_size > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        fail_io(kErrorDiskFull, Where::current(), full());
    if (!end_of_sample(raw_length, header.data_size)) fail_io(kErrorDiskFull, Where::current(), full());

    SdtRecord record;
    record.offset = raw_length;
    record.size = static_cast<std::int32_t>(header.data_size);
    record.sample_rate = static_cast<std::int32_t>(header.sample_rate);
    record.unknown1 = entry.unknown1;
    record.unknown2 = entry.unknown2;
    if (record.size > 0)
        copy_sample(wav, kWavHeaderBytes, header.data_size, raw, {name, "sfx.RAW"}, obtain_buffer);
    naming_file(name, "cannot read", [&] { close_file(wav); });
    return record;
}

std::string bank_full_note(std::string_view name, std::uint64_t bank_bytes) {
    return file_note(
        name, "the bank would pass 2 GiB with this sample of " + std::to_string(bank_bytes) + " bytes");
}

void build_bank() {
    File inf = naming_file("sfx.INF", "cannot open", [] { return open_for_reading("sfx.INF"); });
    ListingReader listing(inf);
    if (const auto wide = listing.wide_text())
        fail_io(kErrorNotSupported, Where::current(), file_note("sfx.INF", *wide));
    // A run that was killed could not remove its temporary files.
    files::remove_stale_temporaries({"sfx.SDT", "sfx.RAW"}, kBankTemporaryKind);
    // Dropped before the end, each removes its temporary file.
    files::SaveFile sdt{std::string(kBankTemporaryKind)};
    files::SaveFile raw{std::string(kBankTemporaryKind)};
    naming_file("sfx.SDT", "cannot write", [&] { open_for_rewrite(sdt, "sfx.SDT"); });
    naming_file("sfx.RAW", "cannot write", [&] { open_for_rewrite(raw, "sfx.RAW"); });
    BufferedWriter index(sdt.file());

    std::int32_t raw_length = 0;  // the offset of the next sample
    std::size_t entries = 0;
    SkippedLines skipped;
    ListingLine line;
    while (listing.next(line)) {
        if (line.kind == ListingLineKind::Skipped) skipped.add(listing.line_number(), line.reason);
        if (line.kind != ListingLineKind::Entry) continue;  // blank, comment or invalid: skipped
        ++entries;
        const SdtRecord record = append_sample(line.entry, raw_length, raw.file());
        const SdtRecordBytes record_bytes = write_sdt_record(record);
        naming_file("sfx.SDT", "cannot write",
                    [&] { index.write(record_bytes.data(), record_bytes.size()); });
        raw_length = record.offset + record.size;
    }
    // Lines that all went wrong (TABs turned into spaces, say) must not make an
    // empty bank out of a full one.
    if (entries == 0 && skipped.count > 0)
        fail_io(kErrorInvalidData, Where::current(), no_entry_note(skipped));

    naming_file("sfx.INF", "cannot read", [&] { close_file(inf); });
    // Both files reach the disk before they take the old ones' places, so that a
    // crash or power cut cannot leave an empty bank behind.
    naming_file("sfx.RAW", "cannot write", [&] { check_os_error(raw.sync()); });
    naming_file("sfx.SDT", "cannot write", [&] {
        index.flush();
        check_os_error(sdt.sync());
    });
    naming_file("sfx.SDT and sfx.RAW", "cannot put the new bank in place",
                [&] { check_os_error(files::commit_together(raw, sdt)); });
}

}  // namespace cvx
