// bankbuild under faults from outside: killed at many points of a large build, and
// writes that fail part-way (a file-size limit at many sizes, a full small file
// system). Whatever happens, the previous sfx.SDT and sfx.RAW stay byte for byte
// as they were; a run that is not killed reports "Disk full" and leaves nothing
// behind.

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "test_support/tool_harness.h"

namespace cvx::test {
namespace {

const std::string kExe = BANKBUILD_EXE;

const std::string kOldSdt = sdt_bytes({{0, 5, 11025, 3, 4}, {5, 9, 8000, 0, -1}});
const std::string kOldRaw = "previous bank";

std::string entry_line(const std::string& name, int u1, int u2) {
    return name + "\t" + std::to_string(u1) + "\t" + std::to_string(u2) + "\r\n";
}

// A listing of `count` WAV files of `sample_size` bytes each, lying in `wav_dir`
// (named by absolute path when it is not the bank's folder), and the bank that a
// complete run builds from it.
struct Build {
    std::string sdt, raw;
};

Build make_listing(const fs::path& bank_dir, const fs::path& wav_dir, int count, std::size_t sample_size) {
    std::string listing = listing_header();
    Build expected;
    std::vector<Record> records;
    for (int i = 0; i < count; ++i) {
        const std::string name = "s" + std::to_string(i) + ".wav";
        const std::string sample = sample_bytes(sample_size + static_cast<std::size_t>(i % 7), 100u + i);
        write_file(wav_dir / name, wav_file(sample, 8000u + i));
        listing += entry_line(wav_dir == bank_dir ? name : (wav_dir / name).string(), i, -i);
        records.push_back({static_cast<std::int32_t>(expected.raw.size()),
                           static_cast<std::int32_t>(sample.size()), 8000 + i, i, -i});
        expected.raw += sample;
    }
    expected.sdt = sdt_bytes(records);
    write_file(bank_dir / "sfx.INF", listing);
    return expected;
}

void old_bank(const fs::path& dir) {
    write_file(dir / "sfx.SDT", kOldSdt);
    write_file(dir / "sfx.RAW", kOldRaw);
}

std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] = e.is_regular_file() ? read_file(e.path()) : "<not a file>";
    return files;
}

// SIGKILL lands while the new sample file is being written (after 0 bytes to 95 %
// of it), or at fixed delays from the start, which also reach the opening of the
// files and the last steps (flush, sync, putting both files in place). After every
// kill the previous bank is there byte for byte, unless the kill came after the
// new bank was in place: then it is the whole new bank. Never a mix, never a cut
// file. The kills are not cleaned up after: the temporary files they leave are
// removed by the next run, so that a last complete run leaves the folder with
// exactly its own files.
TEST(BankbuildKilled, AtManyPointsLeavesThePreviousBankByteIdentical) {
    TempDir dir;
    const Build expected = make_listing(dir.path(), dir.path(), 160, 64 * 1024);  // about 10 MiB
    old_bank(dir.path());
    const std::set<std::string> own_files = list_names(dir.path());

    int killed_with_previous_bank = 0;
    for (const KillPoint& point :
         kill_points(expected.raw.size(), {0.0, 0.05, 0.15, 0.3, 0.45, 0.6, 0.75, 0.9, 0.95},
                     {0, 200, 1000, 3000, 10000, 30000})) {
        SCOPED_TRACE(point.describe());
        old_bank(dir.path());
        const std::set<std::string> before = list_names(dir.path());
        ChildOptions options;
        options.working_folder = dir.path();
        options.capture_output = false;
        ChildProcess run = ChildProcess::run_program({kExe}, options);
        const int status = kill_at(run, point, [&] { return largest_new_file(dir.path(), before); });

        const std::string sdt = read_file(dir / "sfx.SDT");
        const std::string raw = read_file(dir / "sfx.RAW");
        if (status == 128 + SIGKILL && sdt == kOldSdt && raw == kOldRaw) {
            ++killed_with_previous_bank;
        } else {
            // Ended, or killed once both files were in place: the whole new bank.
            if (status != 128 + SIGKILL) {
                EXPECT_EQ(status, 0);
            }
            EXPECT_TRUE(sdt == expected.sdt) << "sfx.SDT is neither the previous nor the new index";
            EXPECT_TRUE(raw == expected.raw) << "sfx.RAW is neither the previous nor the new sample file";
        }
    }
    // Every kill keyed to the bytes written lands while the new bank is written.
    EXPECT_GE(killed_with_previous_bank, 9);

    const RunResult last = run_in(kExe, dir.path());
    EXPECT_EQ(last.exit_code, 0) << last.out;
    EXPECT_EQ(list_names(dir.path()), own_files);
    EXPECT_EQ(read_file(dir / "sfx.SDT"), expected.sdt);
    EXPECT_EQ(read_file(dir / "sfx.RAW"), expected.raw);
}

// A limit on the size of the files the run may write, from 1 byte to just below
// the new sample file's size: every write that crosses it fails (EFBIG), which is
// reported as "Disk full"; the previous bank and the folder stay exactly as they
// were. At the full size the run succeeds. Two banks: one whose sample file is the
// larger file, one whose index is (many small samples), so that both the sample
// write and the index flush meet the limit.
TEST(BankbuildFileSizeLimit, AtManySizesReportsDiskFullAndKeepsThePreviousBank) {
    struct Bank {
        const char* name;
        int count;
        std::size_t sample_size;
    };
    for (const Bank& bank : {Bank{"large samples", 12, 3000}, Bank{"tiny samples", 150, 1}}) {
        SCOPED_TRACE(bank.name);
        TempDir dir;
        const Build expected = make_listing(dir.path(), dir.path(), bank.count, bank.sample_size);
        old_bank(dir.path());
        const std::size_t largest = std::max(expected.raw.size(), expected.sdt.size());
        std::vector<std::uint64_t> limits = {1, 19, 20, 21, 44, 1000};
        for (std::size_t f = 1; f < 16; ++f) limits.push_back(largest * f / 16);
        limits.push_back(largest - 1);
        const auto before = snapshot(dir.path());
        for (std::uint64_t limit : limits) {
            SCOPED_TRACE("limit " + std::to_string(limit));
            const RunResult r = run_in(kExe, dir.path(), Limits{0, limit});
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_NE(report_address(r.out, "EInOutError", "bankbuild", "Disk full"), "") << r.out;
            EXPECT_EQ(snapshot(dir.path()), before);
        }
        const RunResult r = run_in(kExe, dir.path(), Limits{0, largest});
        EXPECT_EQ(r.exit_code, 0) << r.out;
        EXPECT_EQ(read_file(dir / "sfx.SDT"), expected.sdt);
        EXPECT_EQ(read_file(dir / "sfx.RAW"), expected.raw);
    }
}

// A small file system of its own (tmpfs of 1 MiB, when this process may mount
// one): the bank lives there, the WAV files elsewhere, and the new sample file
// does not fit. The run reports "Disk full" (ENOSPC) and leaves the bank folder as
// it was.
TEST(BankbuildFullFileSystem, ReportsDiskFullAndKeepsThePreviousBank) {
    TempDir outside;
    const fs::path bank_dir = outside / "small";
    SmallFileSystem small(bank_dir, 1 << 20);
    if (!small.mounted()) GTEST_SKIP() << "this process may not mount a tmpfs";
    fs::create_directory(outside / "wavs");
    make_listing(bank_dir, outside / "wavs", 40, 64 * 1024);  // 2.5 MiB of samples
    old_bank(bank_dir);
    const auto before = snapshot(bank_dir);
    const RunResult r = run_in(kExe, bank_dir);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(report_address(r.out, "EInOutError", "bankbuild", "Disk full"), "") << r.out;
    EXPECT_EQ(snapshot(bank_dir), before);
}

}  // namespace
}  // namespace cvx::test
