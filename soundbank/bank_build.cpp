#include "bank_build.h"

#include <limits>
#include <string>

#include "failure.h"
#include "text_io.h"

namespace cvx {

SdtRecord append_sample(const ListingEntry& entry, std::int32_t raw_length, File& raw,
                        SampleBufferSource obtain_buffer) {
    // WAV files are only read: a read-only WAV file is fine.
    File wav = open_for_reading(entry.wav_file);
    WavHeaderBytes header_bytes;
    read_exact(wav, header_bytes.data(), header_bytes.size());
    const WavHeader header = read_wav_header(header_bytes);

    // A sample that the bank's signed 32-bit fields cannot hold: the bank is full.
    if (header.data_size > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        fail_io(kErrorDiskFull, Where::current());
    if (!end_of_sample(raw_length, header.data_size)) fail_io(kErrorDiskFull, Where::current());

    SdtRecord record;
    record.offset = raw_length;
    record.size = static_cast<std::int32_t>(header.data_size);
    record.sample_rate = static_cast<std::int32_t>(header.sample_rate);
    record.unknown1 = entry.unknown1;
    record.unknown2 = entry.unknown2;
    if (record.size > 0) copy_sample(wav, kWavHeaderBytes, header.data_size, raw, obtain_buffer);
    close_file(wav);
    return record;
}

void build_bank() {
    File inf = open_for_reading("sfx.INF");
    // A run that was killed could not remove its temporary files.
    files::remove_stale_temporaries({"sfx.SDT", "sfx.RAW"}, kBankTemporaryKind);
    // Dropped before the end, each removes its temporary file.
    files::SaveFile sdt{std::string(kBankTemporaryKind)};
    files::SaveFile raw{std::string(kBankTemporaryKind)};
    open_for_rewrite(sdt, "sfx.SDT");
    open_for_rewrite(raw, "sfx.RAW");
    BufferedWriter index(sdt.file());
    LineReader listing(
        [&inf](char* buffer, std::size_t capacity) { return read_up_to(inf, buffer, capacity); });

    std::int32_t raw_length = 0;  // the offset of the next sample
    std::string line;
    while (listing.next_line(line)) {
        const auto entry = parse_listing_line(line);
        if (!entry) continue;  // blank, comment or invalid: skipped without a trace
        const SdtRecord record = append_sample(*entry, raw_length, raw.file());
        const SdtRecordBytes record_bytes = write_sdt_record(record);
        index.write(record_bytes.data(), record_bytes.size());
        raw_length = record.offset + record.size;
    }

    close_file(inf);
    // Both files reach the disk before they take the old ones' places, so that a
    // crash or power cut cannot leave an empty bank behind.
    check_os_error(raw.sync());
    index.flush();
    check_os_error(sdt.sync());
    check_os_error(files::commit_together(raw, sdt));
}

}  // namespace cvx
