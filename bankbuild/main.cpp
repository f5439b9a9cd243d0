// bankbuild: builds the sound bank sfx.SDT + sfx.RAW in the current folder from the
// listing sfx.INF and the WAV files it names. No arguments; prints nothing unless
// a file operation fails.
//
// The new bank is written to temporary files beside the old one and put in place
// only after the last entry, so a run that stops part-way leaves the previous bank
// as it was and no temporary file behind.

#include <cstdint>
#include <limits>
#include <string>

#include "soundbank/failure.h"
#include "soundbank/file_io.h"
#include "soundbank/formats.h"
#include "soundbank/text_io.h"

namespace {

using namespace cvx;

// One file of the new bank while it is being written. An existing file that may
// not be written stops the run here, as replacing it in place would; the rename
// at the end must not get round a read-only file.
//
// Dropped before it is put in place, it removes its temporary file. Put in place
// but dropped before finish() (the other file of the bank could not be put in
// place), it gives the target its previous content back where the file system
// allows, or removes a target that did not exist before.
class PendingBankFile {
public:
    explicit PendingBankFile(std::string target, const Where& where = Where::current())
        : target_(std::move(target)) {
        existed_ = check_writable_if_present(target_, where);
        file_ = create_temporary_beside(target_, temp_path_, where);
    }
    ~PendingBankFile() {
        file_ = File();
        if (state_ == State::Writing) {
            remove_file_quietly(temp_path_);
        } else if (state_ == State::Placed) {
            if (exchanged_) {
                exchange_back(temp_path_, target_);
                remove_file_quietly(temp_path_);
            } else if (!existed_) {
                remove_file_quietly(target_);
            }
        }
    }
    PendingBankFile(const PendingBankFile&) = delete;
    PendingBankFile& operator=(const PendingBankFile&) = delete;

    File& file() { return file_; }
    // The data reaches the disk before the file takes the old one's place, so that
    // a crash or power cut cannot leave an empty bank behind.
    void sync(const Where& where = Where::current()) { sync_to_disk(file_, where); }
    void close(const Where& where = Where::current()) { close_file(file_, where); }
    void put_in_place(const Where& where = Where::current()) {
        exchanged_ = replace_file(temp_path_, target_, where);
        state_ = State::Placed;
    }
    // Drops the previous content for good.
    void finish() {
        if (exchanged_) remove_file_quietly(temp_path_);
        state_ = State::Finished;
    }

private:
    enum class State { Writing, Placed, Finished };
    std::string target_;
    std::string temp_path_;
    File file_;
    bool existed_ = false;
    bool exchanged_ = false;
    State state_ = State::Writing;
};

void build_bank() {
    File inf = open_for_reading("sfx.INF");
    PendingBankFile sdt("sfx.SDT");
    PendingBankFile raw("sfx.RAW");
    BufferedWriter index(sdt.file());
    LineReader listing([&inf](char* buffer, std::size_t capacity) {
        return read_up_to(inf, buffer, capacity);
    });

    std::int32_t raw_length = 0;  // the offset of the next sample
    std::string line;
    while (listing.next_line(line)) {
        const auto entry = parse_listing_line(line);
        if (!entry) continue;  // blank, comment or invalid: skipped without a trace

        // WAV files are only read: a read-only WAV file is fine.
        File wav = open_for_reading(entry->wav_file);
        WavHeaderBytes header_bytes;
        read_exact(wav, header_bytes.data(), header_bytes.size());
        const WavHeader header = read_wav_header(header_bytes);

        // A sample that the bank's signed 32-bit fields cannot hold: the bank is full.
        if (header.data_size > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
            fail_io(kErrorDiskFull, Where::current());
        const auto next_offset = end_of_sample(raw_length, header.data_size);
        if (!next_offset) fail_io(kErrorDiskFull, Where::current());

        SdtRecord record;
        record.offset = raw_length;
        record.size = static_cast<std::int32_t>(header.data_size);
        record.sample_rate = static_cast<std::int32_t>(header.sample_rate);
        record.unknown1 = entry->unknown1;
        record.unknown2 = entry->unknown2;

        if (record.size > 0) {
            const auto size = static_cast<std::size_t>(record.size);
            auto sample = allocate_sample(size);
            read_exact(wav, sample.get(), size);
            write_all(raw.file(), sample.get(), size);
        }
        close_file(wav);

        const SdtRecordBytes record_bytes = write_sdt_record(record);
        index.write(record_bytes.data(), record_bytes.size());
        raw_length = *next_offset;
    }

    close_file(inf);
    raw.sync();
    raw.close();
    index.flush();
    sdt.sync();
    sdt.close();
    raw.put_in_place();
    sdt.put_in_place();
    raw.finish();
    sdt.finish();
}

}  // namespace

int main(int, char** argv) {
    return cvx::run_tool(argv[0], build_bank);
}
