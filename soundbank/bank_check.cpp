/*
 * Finds out whether build_bank would succeed and writes what stands in its way, leaving the bank
 * files alone. check_bank reads the listing as the build does, asks check_bank_files about the two
 * targets and hands each entry to check_wav, which uses the build's own plan_wav. Where the build
 * stops at its first failure, a failure in a WAV file here becomes a line of output and the next
 * entry follows. The findings meet in the flag `builds`, which decides the exit code.
 */
#include "bank_check.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "bank_build.h"
#include "failure.h"
#include "listing_reader.h"

namespace cvx {
namespace {

// Has to stay equal to the constant of the same name in bank_build.cpp, or check and build would
// disagree about a full bank.
constexpr std::uint64_t kBankLimit = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

// The bytes that the entry's WAV file gives the bank, after writing its findings;
// nothing when the build would fail on it.
std::optional<std::uint64_t> check_wav(const std::string& name, std::ostream& out) {
    try {
        File wav = naming_file(name, "cannot open", [&] { return open_for_reading(name); });
        const WavPlan plan = plan_wav(wav, name);
        const std::int64_t end = naming_file(name, "cannot read", [&] { return file_size(wav); });
        // A sample over the limit by itself is reported here and returns nothing, so check_bank
        // neither adds it to the total nor reports it a second time.
        if (plan.bank_bytes > kBankLimit) {
            out << bank_full_note(name, plan.bank_bytes) << '\n';
            return std::nullopt;
        }
        // Applies to samples that would be copied as well as to converted ones: no sample bytes
        // are read here, so nothing else would notice a file that is too short.
        if (plan.samples.data_offset + static_cast<std::int64_t>(plan.samples.data_size) > end) {
            out << file_note(name, "the file ends before the end of the sample (" +
                                       std::to_string(plan.samples.data_size) + " bytes from byte " +
                                       std::to_string(plan.samples.data_offset) + ")")
                << '\n';
            return std::nullopt;
        }
        if (plan.decoder) out << conversion_note(name, plan.samples.format) << '\n';
        return plan.bank_bytes;
    } catch (const ToolFailure& failure) {
        // Only a ToolFailure becomes a finding; any other exception leaves the check.
        out << failure.note() << '\n';
        return std::nullopt;
    }
}

// Whether a build could replace sfx.SDT and sfx.RAW, asked without writing: one
// finding for each that it could not, or one for both when their folder refuses
// them. True when there is none.
bool check_bank_files(std::ostream& out) {
    using Obstacle = files::RewriteCheck::Obstacle;
    const files::RewriteCheck sdt = files::check_rewrite("sfx.SDT");
    const files::RewriteCheck raw = files::check_rewrite("sfx.RAW");
    // A folder that refuses both files is one cause and gets one line. Two different folders are
    // reported one by one below.
    if (sdt.obstacle == Obstacle::Folder && raw.obstacle == Obstacle::Folder && sdt.folder == raw.folder) {
        out << replace_obstacle_note("sfx.SDT and sfx.RAW", sdt) << '\n';
        return false;
    }
    if (sdt.obstacle != Obstacle::None) out << replace_obstacle_note("sfx.SDT", sdt) << '\n';
    if (raw.obstacle != Obstacle::None) out << replace_obstacle_note("sfx.RAW", raw) << '\n';
    return sdt.obstacle == Obstacle::None && raw.obstacle == Obstacle::None;
}

}  // namespace

CheckSummary check_bank(std::ostream& out) {
    File inf = naming_file("sfx.INF", "cannot open", [] { return open_for_reading("sfx.INF"); });
    ListingReader listing(inf);
    // Starts as true and is only ever cleared, so one finding is enough to decide the result.
    bool builds = true;
    std::uint64_t samples = 0;
    std::uint64_t bytes = 0;
    // Unlike in a build, such a listing does not end the run: the target files are still checked,
    // and the summary then counts 0 samples.
    const auto wide = listing.wide_text();
    if (wide) {
        out << file_note("sfx.INF", *wide) << '\n';
        builds = false;
    }
    // A build opens the new bank's files before it reads any WAV file.
    if (!check_bank_files(out)) builds = false;
    if (!wide) {
        std::size_t entries = 0;
        bool full = false;
        SkippedLines skipped;
        ListingLine line;
        while (listing.next(line)) {
            if (line.kind == ListingLineKind::Skipped) {
                skipped.add(listing.line_number(), line.reason);
                out << skipped_line_text(listing.line_number(), line.reason) << '\n';
                builds = false;
            }
            if (line.kind != ListingLineKind::Entry) continue;
            ++entries;
            const auto sample = check_wav(line.entry.wav_file, out);
            // The entry has already been counted in `entries` but is left out of `samples` and
            // `bytes`. A listing whose WAV files all fail therefore does not count as one without
            // entries.
            if (!sample) {
                builds = false;
                continue;
            }
            ++samples;
            bytes += *sample;
            // Two samples of 1500000000 bytes make 3000000000, above 2147483647, so the second is
            // reported; `full` keeps later ones silent. The 64-bit sum goes on, and the summary
            // shows the size the bank would have needed.
            if (bytes > kBankLimit && !full) {
                out << bank_full_note(line.entry.wav_file, *sample) << '\n';
                full = true;
                builds = false;
            }
        }
        // `builds` needs no change here, since each skipped line has already cleared it.
        if (entries == 0 && skipped.count > 0) out << no_entry_note(skipped) << '\n';
        naming_file("sfx.INF", "cannot read", [&] { close_file(inf); });
    }
    out << samples << (samples == 1 ? " sample, " : " samples, ") << bytes << " bytes of sample data\n";
    out.flush();
    return {builds ? 0 : 1, samples, bytes};
}

std::string check_done_text(const CheckSummary& summary) {
    if (summary.exit_code != 0)
        return "the bank would not build as it is: see the lines above; nothing written";
    return "the bank would build: " + std::to_string(summary.samples) +
           (summary.samples == 1 ? " sample, " : " samples, ") + std::to_string(summary.bytes) +
           " bytes of sample data; nothing written";
}

}  // namespace cvx
