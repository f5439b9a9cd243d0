// Bank extraction on an arbitrary sfx.SDT + sfx.RAW pair held in memory files,
// through bankdump's own steps: the index read record by record, each record's WAV
// file written by write_record_wav, its listing line. The first two bytes give the
// length of the index; the rest after it is the sample file. Memory for a sample is
// limited to 1 MiB here (a bigger sample fails as "Out of memory", which is how
// bankdump reports a buffer it cannot obtain), so a record that claims 2 GiB costs
// nothing. Every record ends in exactly one of: a complete WAV file (its header and
// the record's range of the sample file), or a failure that the record explains,
// with the header written. At the end the listing, read back with bankbuild's
// reader, names every extracted WAV file with its record's two loop values.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bytes/little_endian.h"
#include "fuzz_check.h"
#include "memory_file.h"
#include "sample_memory.h"
#include "soundbank/bank_dump.h"
#include "soundbank/failure.h"
#include "soundbank/text_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static const fuzz::MemoryFile sdt_file("sfx.SDT"), raw_file("sfx.RAW"), wav_file("sfx.wav");
    const std::size_t sdt_size = std::min<std::size_t>(size - 2, cvx::read_le16(data));
    const std::uint8_t* raw = data + 2 + sdt_size;
    const std::size_t raw_size = size - 2 - sdt_size;
    sdt_file.fill(data + 2, sdt_size);
    raw_file.fill(raw, raw_size);
    cvx::File sdt = cvx::open_for_reading(sdt_file.path());
    cvx::File raw_in = cvx::open_for_reading(raw_file.path());

    std::string listing;
    for (std::string_view line : cvx::kListingHeaderLines) {
        listing += line;
        listing += "\r\n";
    }
    struct Extracted {
        std::string name;
        cvx::SdtRecord record;
    };
    std::vector<Extracted> extracted;

    std::uint32_t counter = 0;
    for (;;) {
        std::optional<cvx::SdtRecord> next;
        try {
            next = cvx::read_next_record(sdt);
        } catch (const cvx::ToolFailure& failure) {
            // Only a partial record at the end of the index.
            FUZZ_CHECK(failure.error() == cvx::kErrorReadBeyondEnd);
            FUZZ_CHECK(sdt_size % cvx::kSdtRecordBytes != 0 && counter == sdt_size / cvx::kSdtRecordBytes);
            break;
        }
        if (!next) {
            FUZZ_CHECK(counter * cvx::kSdtRecordBytes == sdt_size);
            break;
        }
        const cvx::SdtRecord record = *next;
        FUZZ_CHECK(cvx::read_sdt_record(cvx::write_sdt_record(record)) == record);

        const std::string name = cvx::make_wav_name(counter);
        FUZZ_CHECK(name.size() >= 12 && name.rfind("sfx", 0) == 0);
        FUZZ_CHECK(name.substr(name.size() - 4) == ".wav");
        FUZZ_CHECK(name.substr(3, name.size() - 7) ==
                   (counter < 10000 ? std::string(5 - std::to_string(counter).size(), '0') : std::string()) +
                       std::to_string(counter));

        const bool in_range =
            record.offset >= 0 && record.size >= 0 &&
            static_cast<std::uint64_t>(record.offset) + static_cast<std::uint64_t>(record.size) <=
                (record.size == 0 ? ~std::uint64_t{0} : raw_size);
        cvx::File wav = cvx::create_for_writing(wav_file.path());
        bool failed = false;
        try {
            cvx::write_record_wav(record, raw_in, wav, name, fuzz::limited_sample_buffer);
        } catch (const cvx::ToolFailure& failure) {
            failed = true;
            if (failure.kind() == cvx::FailureKind::OutOfMemory) {
                FUZZ_CHECK(record.size > 0 && static_cast<std::size_t>(record.size) > fuzz::kSampleMemory);
            } else {
                FUZZ_CHECK(failure.error() == cvx::kErrorReadBeyondEnd);
                FUZZ_CHECK(!in_range);
            }
        }
        cvx::close_file(wav);

        const std::string written = wav_file.contents();
        const cvx::WavHeaderBytes header =
            cvx::write_wav_header(cvx::make_wav_header(record.size, record.sample_rate));
        FUZZ_CHECK(written.size() >= header.size());
        FUZZ_CHECK(std::memcmp(written.data(), header.data(), header.size()) == 0);
        FUZZ_CHECK(cvx::read_wav_header(header) == cvx::make_wav_header(record.size, record.sample_rate));
        if (failed) {
            FUZZ_CHECK(written.size() == header.size());  // the header only, as far as it got
            break;
        }
        FUZZ_CHECK(in_range);
        FUZZ_CHECK(written.size() == header.size() + static_cast<std::size_t>(record.size));
        FUZZ_CHECK(record.size == 0 ||
                   std::memcmp(written.data() + header.size(), raw + record.offset, record.size) == 0);

        listing += cvx::format_listing_entry(name, record.unknown1, record.unknown2);
        extracted.push_back({name, record});
        ++counter;
    }

    // The listing as bankbuild reads it.
    std::size_t served = 0;
    cvx::LineReader reader(
        [&](char* buffer, std::size_t capacity) {
            const std::size_t n = std::min(capacity, listing.size() - served);
            std::memcpy(buffer, listing.data() + served, n);
            served += n;
            return n;
        },
        97);
    std::size_t entries = 0;
    std::string line;
    while (reader.next_line(line)) {
        const auto entry = cvx::parse_listing_line(line);
        if (!entry) continue;
        FUZZ_CHECK(entries < extracted.size());
        FUZZ_CHECK(entry->wav_file == extracted[entries].name);
        FUZZ_CHECK(entry->unknown1 == extracted[entries].record.unknown1);
        FUZZ_CHECK(entry->unknown2 == extracted[entries].record.unknown2);
        ++entries;
    }
    FUZZ_CHECK(entries == extracted.size());
    return 0;
}
