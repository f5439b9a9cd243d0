// Bank extraction on an arbitrary sfx.SDT + sfx.RAW pair held in memory, record by
// record as bankdump does it: the record, its WAV header and name, the sample, the
// listing line. The first two bytes give the length of the index; the rest after
// it is the sample file. A record whose range does not lie inside the sample file
// stops the run as bankdump's read beyond the end does, before any buffer is
// obtained, so a record that claims 2 GiB costs nothing here. At the end the
// listing, read back with bankbuild's reader, must name every extracted WAV file
// with its record's two loop values.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "soundbank/file_io.h"
#include "soundbank/formats.h"
#include "soundbank/text_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t sdt_size = std::min<std::size_t>(size - 2, data[0] | data[1] << 8);
    const std::uint8_t* sdt = data + 2;
    const std::uint8_t* raw = sdt + sdt_size;
    const std::size_t raw_size = size - 2 - sdt_size;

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
    for (std::size_t pos = 0; pos < sdt_size; pos += cvx::kSdtRecordBytes) {
        if (sdt_size - pos < cvx::kSdtRecordBytes) break;  // a partial record: read beyond end
        cvx::SdtRecordBytes bytes;
        std::memcpy(bytes.data(), sdt + pos, bytes.size());
        const cvx::SdtRecord record = cvx::read_sdt_record(bytes);
        FUZZ_CHECK(cvx::write_sdt_record(record) == bytes);

        const cvx::WavHeader header = cvx::make_wav_header(record.size, record.sample_rate);
        const cvx::WavHeaderBytes header_bytes = cvx::write_wav_header(header);
        FUZZ_CHECK(cvx::read_wav_header(header_bytes) == header);
        FUZZ_CHECK(std::memcmp(header_bytes.data(), "RIFF", 4) == 0);
        FUZZ_CHECK(header.data_size == static_cast<std::uint32_t>(record.size));
        FUZZ_CHECK(header.riff_size == static_cast<std::uint32_t>(record.size) + 36u);
        FUZZ_CHECK(header.sample_rate == static_cast<std::uint32_t>(record.sample_rate));

        const std::string name = cvx::make_wav_name(counter);
        FUZZ_CHECK(name.size() >= 12 && name.rfind("sfx", 0) == 0);
        FUZZ_CHECK(name.substr(name.size() - 4) == ".wav");
        FUZZ_CHECK(name.substr(3, name.size() - 7) ==
                   (counter < 10000 ? std::string(5 - std::to_string(counter).size(), '0') : std::string()) +
                       std::to_string(counter));

        if (record.size < 0 || record.offset < 0) break;  // outside 0 to 2147483647
        if (record.size > 0) {
            const auto end = cvx::end_of_sample(record.offset, record.size);
            if (!end || static_cast<std::size_t>(*end) > raw_size) break;  // past the end
            auto sample = cvx::allocate_sample(static_cast<std::size_t>(record.size));
            std::memcpy(sample.get(), raw + record.offset, static_cast<std::size_t>(record.size));
        }
        listing += cvx::format_listing_entry(name, record.unknown1, record.unknown2);
        extracted.push_back({name, record});
        ++counter;
    }

    // The listing as bankbuild reads it.
    std::size_t served = 0;
    cvx::LineReader reader([&](char* buffer, std::size_t capacity) {
        const std::size_t n = std::min(capacity, listing.size() - served);
        std::memcpy(buffer, listing.data() + served, n);
        served += n;
        return n;
    }, 97);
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
