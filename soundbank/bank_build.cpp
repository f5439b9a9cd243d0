/*
 * Builds a sound bank, the index sfx.SDT and the samples sfx.RAW, from the listing sfx.INF.
 * build_bank drives the run: for each entry append_sample opens the WAV file, lets plan_wav choose
 * between a plain copy and a conversion, appends the samples to the temporary sfx.RAW and returns
 * a record for the temporary sfx.SDT. The running length of the samples ties the entries together:
 * it is the offset of one record and, with that record's size added, the offset of the next. The
 * note builders outside the unnamed namespace also serve the check, so that both word a finding
 * alike.
 */
#include "bank_build.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "failure.h"
#include "files/message_text.h"
#include "listing_reader.h"
#include "text_io.h"

namespace cvx {
namespace {

// 2147483647, the largest offset or size that an int32_t field of a record can hold. It is kept as
// an unsigned 64-bit value so that bank_bytes can be compared with it before any narrowing cast.
constexpr std::uint64_t kBankLimit = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

// The samples of `plan` converted into one buffer of the bank's size, written to
// `raw` in one piece. The file is read a chunk of whole frames at a time.
void append_converted(File& wav, const WavPlan& plan, std::string_view name, File& raw,
                      SampleBufferSource obtain_buffer) {
    // Requires a plan with a decoder; append_sample takes this path only then.
    const SampleDecoder& decoder = *plan.decoder;
    const std::size_t frame_bytes = decoder.frame_bytes();
    // One source frame becomes one 16-bit mono sample of 2 bytes, so 96000 bytes in the bank stand
    // for 48000 frames.
    const std::size_t frames = static_cast<std::size_t>(plan.bank_bytes / 2);
    const auto sample = naming_file(
        name, "cannot hold a sample of " + std::to_string(plan.bank_bytes) + " bytes",
        [&] { return obtain_buffer(static_cast<std::size_t>(plan.bank_bytes), Where::current()); });
    // 64 KiB rounded down to whole frames: frames of 6 bytes give 10922 frames, or 65532 bytes.
    // The lower bound of 1 matters for a frame larger than 64 KiB, because a chunk of 0 frames
    // would keep the loop from ever advancing.
    const std::size_t chunk_frames = std::max<std::size_t>(1, (64 * 1024) / frame_bytes);
    std::vector<unsigned char> chunk;
    naming_file(name, "cannot hold a chunk of its samples",
                [&] { chunk.resize(chunk_frames * frame_bytes); });
    for (std::size_t done = 0; done < frames;) {
        // The last chunk takes what is left: 25000 frames in chunks of 10922 go as 10922, 10922
        // and 3156.
        const std::size_t n = std::min(chunk_frames, frames - done);
        const std::int64_t at = plan.samples.data_offset + static_cast<std::int64_t>(done * frame_bytes);
        naming_file(name, "cannot read", [&] { read_exact_at(wav, chunk.data(), n * frame_bytes, at); });
        // Input and output advance at different rates: `done` frames are done * frame_bytes bytes
        // of the WAV file but 2 * done bytes of the bank.
        convert_frames(decoder, chunk.data(), n, sample.get() + 2 * done);
        done += n;
    }
    // Reached only when every chunk has been read and converted, so a read that fails midway has
    // put nothing of this sample into `raw`. From here on a failure concerns sfx.RAW and no longer
    // the WAV file, hence the other name.
    naming_file("sfx.RAW", "cannot write",
                [&] { write_all(raw, sample.get(), static_cast<std::size_t>(plan.bank_bytes)); });
}

// Opens `file` to rewrite the bank file `name`. When the read-only attribute is
// what refuses it, the failure's note says so.
void open_bank_file(files::SaveFile& file, const std::string& name, const Where& where = Where::current()) {
    try {
        open_for_rewrite(file, name, where);
    } catch (ToolFailure& failure) {
        // The check runs only after the open has failed, to explain it. With any other obstacle
        // the failure keeps the note it came with.
        const files::RewriteCheck check = files::check_rewrite(name);
        if (check.obstacle == files::RewriteCheck::Obstacle::ReadOnlyAttribute)
            failure.set_note(replace_obstacle_note(name, check));
        // Rethrows the same object, caught by reference, so a note set above travels with it.
        throw;
    }
}

}  // namespace

WavPlan plan_wav(File& wav, std::string_view name) {
    WavPlan plan;
    plan.samples = read_wav_samples(wav, name);
    // Holds for samples that go in byte for byte; a conversion replaces it below.
    plan.bank_bytes = plan.samples.data_size;
    // by_chunks is tested first: samples that were not found by chunks are copied whatever the
    // format says. The decoder stays empty on this return, and that emptiness is what
    // append_sample takes as the sign to copy.
    if (!plan.samples.by_chunks || is_bank_encoding(plan.samples.format)) return plan;

    plan.decoder = decoder_for(plan.samples.format);
    if (!plan.decoder)
        fail_io(kErrorNotSupported, Where::current(),
                file_note(name, "cannot convert " + unconvertible_text(plan.samples.format) +
                                    " to 16-bit mono PCM"));
    // A last frame that is not whole is left out.
    plan.bank_bytes = plan.samples.data_size / plan.decoder->frame_bytes() * 2;
    // Dividing before doubling counts whole frames only: 1000 data bytes in frames of 6 bytes are
    // 166 frames, so 332 bytes in the bank.
    return plan;
}

std::string conversion_note(std::string_view name, const WavFormat& format) {
    return file_note(name, conversion_text(format));
}

// `bank_bytes` is the size of the one sample that did not fit, not the total of the bank.
std::string bank_full_note(std::string_view name, std::uint64_t bank_bytes) {
    return file_note(
        name, "the bank would pass 2 GiB with this sample of " + std::to_string(bank_bytes) + " bytes");
}

std::string replace_obstacle_note(std::string_view names, const files::RewriteCheck& check) {
    using Obstacle = files::RewriteCheck::Obstacle;
    const std::string reason = error_text(table_error_number(check.error));
    switch (check.obstacle) {
        case Obstacle::None:
            break;
        case Obstacle::ReadOnlyAttribute:
            return file_note(names,
                             "cannot replace: the file has the read-only attribute (untick \"Read-only\" in "
                             "its Properties, or run attrib -r " +
                                 files::message_text(names) + ")");
        case Obstacle::Folder: {
            std::string folder = check.folder;
            // One closing separator is dropped for the message, so "sounds/" is shown as "sounds".
            // A lone "/" is kept: without it the string would be empty, and the next statement
            // would call it the current folder.
            if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
            const std::string which = folder.empty() ? std::string("the current folder")
                                                     : "the folder " + files::quoted_text(folder);
            return file_note(names,
                             "cannot replace: " + which + " may not be written (" + reason +
                                 "): copy the files to a folder you may write to, or allow writing there");
        }
        case Obstacle::Target:
            // Only two kinds of error get an explanation of their own. The others leave both
            // switches and end in the plain line at the bottom, as Obstacle::None does.
            switch (files::error_kind(check.error)) {
                case files::ErrorKind::IsFolder:
                    return file_note(names, "cannot replace: " + reason + ": it is a folder");
                case files::ErrorKind::AccessDenied:
                    return file_note(names, "cannot replace: " + reason + ": the file may not be written");
                default:
                    break;
            }
            break;
    }
    return file_note(names, "cannot replace: " + reason);
}

SdtRecord append_sample(const ListingEntry& entry, std::int32_t raw_length, File& raw, std::ostream& notes,
                        SampleBufferSource obtain_buffer) {
    const std::string& name = entry.wav_file;
    // WAV files are only read: a read-only WAV file is fine.
    File wav = naming_file(name, "cannot open", [&] { return open_for_reading(name); });
    const WavPlan plan = plan_wav(wav, name);

    // A sample that the bank's signed 32-bit fields cannot hold: the bank is full.
    if (plan.bank_bytes > kBankLimit)
        fail_io(kErrorDiskFull, Where::current(), bank_full_note(name, plan.bank_bytes));
    // A sample can fit by itself and still not fit behind the others: after 2147483000 bytes, one
    // of 648 bytes would end at 2147483648, one past the limit. The cast to a signed type keeps
    // the value, since the test above has already bounded it.
    if (!end_of_sample(raw_length, static_cast<std::int64_t>(plan.bank_bytes)))
        fail_io(kErrorDiskFull, Where::current(), bank_full_note(name, plan.bank_bytes));

    SdtRecord record;
    record.offset = raw_length;
    // Narrowing keeps the value, because larger sizes were refused above.
    record.size = static_cast<std::int32_t>(plan.bank_bytes);
    record.sample_rate = static_cast<std::int32_t>(plan.samples.sample_rate);
    // Both values pass from the listing to the record unchanged; dump_bank writes the same two
    // fields back into a listing.
    record.unknown1 = entry.unknown1;
    record.unknown2 = entry.unknown2;
    if (!plan.decoder) {
        // An empty sample copies nothing but still gets its record, with size 0, so each valid
        // entry has one.
        if (record.size > 0)
            copy_sample(wav, plan.samples.data_offset, plan.bank_bytes, raw, {name, "sfx.RAW"},
                        obtain_buffer);
    } else {
        // The test covers all of data_size, so a file that lacks only bytes of an incomplete last
        // frame is refused too, although the conversion would not read them. It comes before the
        // conversion obtains its buffer.
        const std::int64_t end = naming_file(name, "cannot read", [&] { return file_size(wav); });
        if (plan.samples.data_offset + static_cast<std::int64_t>(plan.samples.data_size) > end)
            fail_io(kErrorReadBeyondEnd, Where::current(),
                    file_note(name, "the file ends before the end of the sample (" +
                                        std::to_string(plan.samples.data_size) + " bytes from byte " +
                                        std::to_string(plan.samples.data_offset) + ")"));
        append_converted(wav, plan, name, raw, obtain_buffer);
        notes << conversion_note(name, plan.samples.format) << '\n';
    }
    naming_file(name, "cannot read", [&] { close_file(wav); });
    return record;
}

BuiltBank build_bank(std::ostream& notes) {
    File inf = naming_file("sfx.INF", "cannot open", [] { return open_for_reading("sfx.INF"); });
    ListingReader listing(inf);
    if (const auto wide = listing.wide_text())
        fail_io(kErrorNotSupported, Where::current(), file_note("sfx.INF", *wide));
    // A run that was killed could not remove its temporary files.
    files::remove_stale_temporaries({"sfx.SDT", "sfx.RAW"}, kBankTemporaryKind);
    // Dropped before the end, each removes its temporary file.
    files::SaveFile sdt{std::string(kBankTemporaryKind)};
    files::SaveFile raw{std::string(kBankTemporaryKind)};
    naming_file("sfx.SDT", "cannot write", [&] { open_bank_file(sdt, "sfx.SDT"); });
    naming_file("sfx.RAW", "cannot write", [&] { open_bank_file(raw, "sfx.RAW"); });
    // Records collect in this buffer, so it has to be flushed before sfx.SDT is synced.
    BufferedWriter index(sdt.file());

    std::int32_t raw_length = 0;  // the offset of the next sample
    std::size_t entries = 0;
    SkippedLines skipped;
    ListingLine line;
    while (listing.next(line)) {
        // A skipped line does not stop the build; it is remembered only for the refusal after the
        // loop. check_bank is stricter and counts it against the bank.
        if (line.kind == ListingLineKind::Skipped) skipped.add(listing.line_number(), line.reason);
        if (line.kind != ListingLineKind::Entry) continue;  // blank, comment or invalid: skipped
        ++entries;
        const SdtRecord record = append_sample(line.entry, raw_length, raw.file(), notes);
        const SdtRecordBytes record_bytes = write_sdt_record(record);
        naming_file("sfx.SDT", "cannot write",
                    [&] { index.write(record_bytes.data(), record_bytes.size()); });
        // Samples lie end to end: sizes of 100 and 50 give the offsets 0 and 100 and a length of
        // 150. The sum cannot overflow, as append_sample has refused any sample that would end
        // past the limit.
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
    // The flush has to come first, or records still in the buffer would miss the sync.
    naming_file("sfx.SDT", "cannot write", [&] {
        index.flush();
        check_os_error(sdt.sync());
    });
    // The records are offsets into sfx.RAW, so an index is of use only with the samples it was
    // written for. That is why both files go into place in one call.
    naming_file("sfx.SDT and sfx.RAW", "cannot put the new bank in place",
                [&] { check_os_error(files::commit_together(raw, sdt)); });
    return {entries, static_cast<std::uint64_t>(raw_length)};
}

}  // namespace cvx
