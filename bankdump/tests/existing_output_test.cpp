// bankdump in a folder that already holds WAV files of those names: files that are
// longer, shorter or the same length end up holding exactly the new WAV file, also
// when the run fails in the middle of one; and a name that is a symbolic link gets
// a file of its own, so that no file elsewhere is written through the link.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support/tool_harness.h"

namespace cvx::test {
namespace {

const std::string kExe = BANKDUMP_EXE;
const std::string kRaw = sample_bytes(300, 11);

std::string expected_wav(const Record& r) {
    return wav_header(static_cast<std::uint32_t>(r.size), static_cast<std::uint32_t>(r.rate)) +
           kRaw.substr(static_cast<std::size_t>(r.offset), static_cast<std::size_t>(r.size));
}

void write_bank(const TempDir& dir, const std::vector<Record>& records) {
    write_file(dir / "sfx.SDT", sdt_bytes(records));
    write_file(dir / "sfx.RAW", kRaw);
}

TEST(BankdumpOverExistingFiles, EachWavHoldsExactlyItsNewContent) {
    const std::vector<Record> records = {{0, 100, 8000, 0, 0},
                                         {100, 20, 8000, 0, 0},
                                         {0, 0, 9000, 0, 0},
                                         {50, 200, 11025, 0, 0},
                                         {10, 10, 8000, 0, 0}};
    const std::vector<std::string> before = {
        std::string(5000, 'L'),  // much longer
        std::string(64, 'E'),    // exactly as long
        std::string(44, 'H'),    // as long as a header, for an empty sample
        std::string(100, 'S'),   // shorter
        "",                      // empty
    };
    TempDir dir;
    write_bank(dir, records);
    for (std::size_t i = 0; i < before.size(); ++i)
        write_file(dir / ("sfx0000" + std::to_string(i) + ".wav"), before[i]);
    const RunResult r = run_in(kExe, dir.path());
    ASSERT_EQ(r.exit_code, 0) << r.out;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string name = "sfx0000" + std::to_string(i) + ".wav";
        EXPECT_EQ(read_file(dir / name), expected_wav(records[i])) << name;
    }
}

// The failing record's WAV file holds what this run wrote of it and none of the
// old bytes behind that: the header only for a range past the end, as much as the
// limit let through under a file-size limit.
TEST(BankdumpOverExistingFiles, FailedRecordLeavesNoOldBytes) {
    struct Case {
        const char* name;
        std::vector<Record> records;
        Limits limits;
        const char* text;
        std::size_t kept;  // bytes of the new WAV file that stay
    };
    const Case cases[] = {
        {"range past the end",
         {{0, 10, 8000, 0, 0}, {250, 51, 8000, 0, 0}},
         {},
         "Read beyond end of file",
         44},
        {"negative size", {{0, 10, 8000, 0, 0}, {0, -5, 8000, 0, 0}}, {}, "Read beyond end of file", 44},
        {"file-size limit", {{0, 10, 8000, 0, 0}, {0, 300, 8000, 0, 0}}, Limits{0, 200}, "Disk full", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_bank(dir, c.records);
        write_file(dir / "sfx00001.wav", std::string(4000, 'o'));
        const RunResult r = run_in(kExe, dir.path(), c.limits);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(report_address(r.out, "EInOutError", "bankdump", c.text), "") << r.out;
        const Record& failing = c.records[1];
        const std::string full =
            wav_header(static_cast<std::uint32_t>(failing.size), static_cast<std::uint32_t>(failing.rate)) +
            (failing.size > 0
                 ? kRaw.substr(static_cast<std::size_t>(failing.offset),
                               std::min<std::size_t>(static_cast<std::size_t>(failing.size), 300))
                 : std::string());
        EXPECT_EQ(read_file(dir / "sfx00001.wav"), full.substr(0, c.kept));
    }
}

TEST(BankdumpOverExistingFiles, SymbolicLinksGetFilesOfTheirOwn) {
    const std::vector<Record> records = {{0, 30, 8000, 0, 0}, {30, 40, 9000, 0, 0}};
    struct Case {
        const char* name;
        const char* link_name;
        std::string target;  // relative to the bank's folder, or absolute
        bool target_is_file;
    };
    const Case cases[] = {
        {"to a file in another folder", "sfx00001.wav", "../elsewhere/keep.wav", true},
        {"to a file in the same folder", "sfx00001.wav", "sfx00000.wav", false},
        {"to another file beside it", "sfx00000.wav", "mine.wav", true},
        {"leading nowhere", "sfx00000.wav", "../elsewhere/missing.wav", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        fs::create_directory(root / "bank");
        fs::create_directory(root / "elsewhere");
        const fs::path dir = root / "bank";
        write_file(dir / "sfx.SDT", sdt_bytes(records));
        write_file(dir / "sfx.RAW", kRaw);
        const std::string kept = "the user's own file";
        if (c.target_is_file) write_file(dir / c.target, kept);
        fs::create_symlink(c.target, dir / c.link_name);

        const RunResult r = run_in(kExe, dir);
        ASSERT_EQ(r.exit_code, 0) << r.out;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const fs::path wav = dir / ("sfx0000" + std::to_string(i) + ".wav");
            EXPECT_FALSE(fs::is_symlink(wav)) << wav;
            EXPECT_EQ(read_file(wav), expected_wav(records[i])) << wav;
        }
        if (c.target_is_file) {
            EXPECT_EQ(read_file(dir / c.target), kept);
        }
        EXPECT_FALSE(fs::exists(root / "elsewhere" / "missing.wav"));
    }
}

// A link to a device is written through: the run succeeds and the link stays.
TEST(BankdumpOverExistingFiles, LinkToTheNullDeviceIsWrittenThrough) {
    if (!fs::exists("/dev/null")) GTEST_SKIP() << "no /dev/null";
    TempDir dir;
    write_bank(dir, {{0, 30, 8000, 0, 0}});
    fs::create_symlink("/dev/null", dir / "sfx00000.wav");
    const RunResult r = run_in(kExe, dir.path());
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_TRUE(fs::is_symlink(dir / "sfx00000.wav"));
}

}  // namespace
}  // namespace cvx::test
