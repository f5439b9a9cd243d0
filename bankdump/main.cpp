// bankdump: splits the sound bank sfx.SDT + sfx.RAW in the current folder into one
// WAV file per record and writes the listing sfx.INF with each record's two loop
// values. No arguments; prints nothing unless a file operation fails.

#include <cstdint>
#include <string>

#include "soundbank/failure.h"
#include "soundbank/file_io.h"
#include "soundbank/formats.h"
#include "soundbank/text_io.h"

namespace {

using namespace cvx;

void dump_bank() {
    // The bank is only read: a bank on a read-only medium extracts as well.
    File sdt = open_for_reading("sfx.SDT");
    File raw = open_for_reading("sfx.RAW");
    File inf = create_for_writing("sfx.INF");
    BufferedWriter listing(inf);
    for (std::string_view line : kListingHeaderLines) {
        listing.write(line);
        listing.write("\r\n");
    }

    // The listing holds the entry of every record completed before a failure.
    try {
        std::uint32_t counter = 0;
        SdtRecordBytes record_bytes;
        for (;;) {
            const std::size_t got = read_up_to(sdt, record_bytes.data(), record_bytes.size());
            if (got == 0) break;  // the end of the index
            if (got != record_bytes.size()) fail_io(kErrorReadBeyondEnd, Where::current());
            const SdtRecord record = read_sdt_record(record_bytes);
            const WavHeaderBytes header = write_wav_header(make_wav_header(record.size, record.sample_rate));
            const std::string wav_name = make_wav_name(counter);

            File wav = create_for_writing(wav_name);
            write_all(wav, header.data(), header.size());
            if (record.size > 0) {
                auto sample = allocate_sample(static_cast<std::size_t>(record.size));
                read_exact_at(raw, sample.get(), static_cast<std::size_t>(record.size), record.offset);
                write_all(wav, sample.get(), static_cast<std::size_t>(record.size));
            } else {
                seek_to(raw, record.offset);
                if (record.size < 0) fail_io(kErrorReadBeyondEnd, Where::current());
            }
            close_file(wav);

            listing.write(format_listing_entry(wav_name, record.unknown1, record.unknown2));
            ++counter;
        }
    } catch (...) {
        listing.flush_quietly();
        throw;
    }

    listing.flush();
    close_file(inf);
    close_file(raw);
    close_file(sdt);
}

}  // namespace

int main(int, char** argv) {
    return cvx::run_tool(argv[0], dump_bank);
}
