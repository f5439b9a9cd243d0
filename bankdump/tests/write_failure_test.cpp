// bankdump meeting write failures part-way: a limit on the size of the files it
// may write, at many sizes across the WAV files and the listing, and the disk-full
// device. A run whose writes all fit ends with 0 and complete files; any other run
// reports "Disk full" with exit code 1, never success, and leaves no listing at
// all (none was there before): the WAV files before the failing one complete, the
// failing one as far as it got.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "test_support/tool_harness.h"

namespace cvx::test {
namespace {

const std::string kExe = BANKDUMP_EXE;

struct Bank {
    const char* name;
    std::vector<Record> records;
    std::string raw;
};

// The files a complete run writes: every WAV file and the listing.
std::map<std::string, std::string> complete_output(const Bank& bank) {
    std::map<std::string, std::string> files;
    std::string listing = listing_header();
    for (std::size_t i = 0; i < bank.records.size(); ++i) {
        const Record& r = bank.records[i];
        char name[32];
        std::snprintf(name, sizeof name, "sfx%05zu.wav", i);
        files[name] = wav_header(static_cast<std::uint32_t>(r.size), static_cast<std::uint32_t>(r.rate)) +
                      bank.raw.substr(static_cast<std::size_t>(r.offset), static_cast<std::size_t>(r.size));
        listing += std::string(name) + "\t" + std::to_string(r.unknown1) + "\t" + std::to_string(r.unknown2) +
                   "\r\n";
    }
    files["sfx.INF"] = listing;
    return files;
}

Bank large_samples() {
    return {"large samples",
            {{0, 300, 8000, 1, -1}, {300, 0, 9000, 2, -2}, {0, 5000, 11025, -3, 2147483647}},
            sample_bytes(5000, 3)};
}

Bank many_records() {
    Bank bank{"many records", {}, sample_bytes(64, 4)};
    for (int i = 0; i < 400; ++i) bank.records.push_back({i % 60, 1 + i % 4, 8000, i * 1000, -i});
    return bank;
}

TEST(BankdumpWriteFailure, FileSizeLimitAtManySizesIsReportedAndNeverASuccess) {
    for (const Bank& bank : {large_samples(), many_records()}) {
        SCOPED_TRACE(bank.name);
        const auto complete = complete_output(bank);
        std::size_t largest = 0;
        for (const auto& [name, bytes] : complete) largest = std::max(largest, bytes.size());

        std::vector<std::uint64_t> limits = {1, 43, 44, 45, 200, 261, 262, 300};
        for (std::size_t f = 1; f < 20; ++f) limits.push_back(largest * f / 20);
        limits.push_back(largest - 1);
        limits.push_back(largest);
        for (std::uint64_t limit : limits) {
            SCOPED_TRACE("limit " + std::to_string(limit));
            TempDir dir;
            write_file(dir / "sfx.SDT", sdt_bytes(bank.records));
            write_file(dir / "sfx.RAW", bank.raw);
            const RunResult r = run_in(kExe, dir.path(), Limits{0, limit});

            if (limit >= largest) {
                EXPECT_EQ(r.exit_code, 0) << r.out;
                EXPECT_EQ(r.out, "");
                for (const auto& [name, bytes] : complete) EXPECT_EQ(read_file(dir / name), bytes) << name;
                continue;
            }
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_NE(report_address(r.out, "EInOutError", "bankdump", "Disk full"), "") << r.out;

            EXPECT_FALSE(fs::exists(dir / "sfx.INF"));
            std::vector<std::string> wavs;
            for (const auto& e : fs::directory_iterator(dir.path())) {
                const std::string name = e.path().filename().string();
                EXPECT_NE(name.rfind(".cvx-", 0), 0u) << name << " left behind";
                if (name.ends_with(".wav")) wavs.push_back(name);
            }
            std::sort(wavs.begin(), wavs.end());
            for (std::size_t i = 0; i < wavs.size(); ++i) {
                const std::string written = read_file(dir / wavs[i]);
                const std::string& whole = complete.at(wavs[i]);
                if (i + 1 < wavs.size()) {
                    EXPECT_EQ(written, whole) << wavs[i];
                } else {
                    EXPECT_EQ(whole.compare(0, written.size(), written), 0) << wavs[i];
                }
            }
        }
    }
}

// The disk-full device as the listing and as a WAV file: both end the run with
// "Disk full", not with success (a device is written through: there is no file
// to keep safe).
TEST(BankdumpWriteFailure, DiskFullDeviceIsReported) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    struct Case {
        const char* target;
        const char* text;
    };
    for (const Case c : {Case{"sfx.INF", "Disk full"}, Case{"sfx00000.wav", "Disk full"},
                         Case{"sfx00002.wav", "Disk full"}}) {
        SCOPED_TRACE(c.target);
        const Bank bank = large_samples();
        TempDir dir;
        write_file(dir / "sfx.SDT", sdt_bytes(bank.records));
        write_file(dir / "sfx.RAW", bank.raw);
        fs::create_symlink("/dev/full", dir / c.target);
        const RunResult r = run_in(kExe, dir.path());
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(report_address(r.out, "EInOutError", "bankdump", c.text), "") << r.out;
        EXPECT_EQ(fs::read_symlink(dir / c.target), "/dev/full");
    }
}

}  // namespace
}  // namespace cvx::test
