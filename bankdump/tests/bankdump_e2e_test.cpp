// bankdump run for real in a temporary folder: what it extracts, what it writes
// on the way, and how each failure ends the run.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "test_support/sanitizer.h"
#include "test_support/tool_harness.h"

namespace cvx::test {
namespace {

// Builds small banks byte by byte, starts the tool as a separate process on them and compares the
// resulting files with bytes computed here from the same records. The success tests share the
// BankdumpTest fixture. The failures are rows of kFailureRows, each pairing a setup with the
// expected report, error line and leftovers. Two tests walk that table: ReportsAndStops judges
// each row alone, and DifferentOperationsReportDifferentAddresses runs most rows again to compare
// the addresses they report. Setup comes before the run and check after it, on the same folder.
const std::string kExe = BANKDUMP_EXE;

// One listing line as the tool must write it: tab-separated and ended by CR LF, so
// entry("sfx00000.wav", 0, -1) gives the name, a tab, 0, a tab, -1 and the line end.
std::string entry(const std::string& name, long long u1, long long u2) {
    return name + "\t" + std::to_string(u1) + "\t" + std::to_string(u2) + "\r\n";
}

class BankdumpTest : public testing::Test {
protected:
    void write_bank(const std::vector<Record>& records, const std::string& raw) {
        write_file(dir / "sfx.SDT", sdt_bytes(records));
        write_file(dir / "sfx.RAW", raw);
    }
    RunResult run(Limits limits = {}) { return run_in(kExe, dir.path(), limits); }

    TempDir dir;
};

// An index without records is a valid bank, not an error. Comparing the whole set of names also
// shows that no WAV file and no temporary file stays behind.
TEST_F(BankdumpTest, EmptyBankGivesHeaderOnlyListing) {
    write_bank({}, "");
    const RunResult r = run();
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(dir / "sfx.INF"), listing_header());
    EXPECT_EQ(list_names(dir.path()), (std::set<std::string>{"sfx.INF", "sfx.RAW", "sfx.SDT"}));
}

TEST_F(BankdumpTest, ExtractsEveryRecordInIndexOrder) {
    const std::string raw = sample_bytes(1000, 1);
    // The position in this list, not the offset, decides the file name: the record at offset 900
    // must become sfx00001.wav. The last two fields reach the listing alone, so their extreme
    // values (2147483647 and -2147483648) test how numbers are printed there.
    std::vector<Record> records = {
        {0, 100, 22050, 0, -1},                 // from the start
        {900, 100, 11025, -1, 2147483647},      // the last bytes, out of order
        {300, 0, 8000, 5, 6},                   // size 0
        {5000, 0, 44100, 0, 0},                 // size 0 past the end
        {300, 250, 32000, -2147483647 - 1, 1},  // gap before it
        {300, 250, 32000, 7, 8},                // the same range again
        {350, 50, 48000, 1, 2},                 // inside another range
    };
    // Seven records stand above, so these five get the indexes 7 to 11 and take the file number
    // from one digit to two.
    for (int i = 0; i < 5; ++i) records.push_back({i, 1, 1000 + i, i, -i});  // up to the 12th
    write_bank(records, raw);

    const RunResult r = run();
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "");

    std::string listing = listing_header();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& rec = records[i];
        char name[32];
        std::snprintf(name, sizeof name, "sfx%05zu.wav", i);
        // The offset is clamped because substr throws when it starts past the end. Record 3 has
        // offset 5000 in 1000 bytes of samples: it is cut to 1000 and yields the empty string,
        // which is what a record of size 0 must extract.
        const std::string sample =
            raw.substr(std::min<std::size_t>(rec.offset, raw.size()), static_cast<std::size_t>(rec.size));
        EXPECT_EQ(read_file(dir / name), wav_header(rec.size, rec.rate) + sample) << name;
        listing += entry(name, rec.unknown1, rec.unknown2);
    }
    EXPECT_EQ(read_file(dir / "sfx.INF"), listing);
    // These two names sit on either side of the step from 9 to 10, where the zero padding has to
    // shrink by one digit.
    EXPECT_TRUE(fs::exists(dir / "sfx00009.wav"));
    EXPECT_TRUE(fs::exists(dir / "sfx00010.wav"));
    // A record of size 0 still gets a WAV file, made of the 44-byte header alone.
    EXPECT_EQ(fs::file_size(dir / "sfx00002.wav"), 44u);
    // Records 4 and 5 name the same range, so reading it once must not use it up or move the start
    // of the second read.
    EXPECT_EQ(read_file(dir / "sfx00004.wav").substr(44), read_file(dir / "sfx00005.wav").substr(44));
}

TEST_F(BankdumpTest, SecondRunReplacesEverythingWithTheSameContent) {
    write_bank({{0, 10, 22050, 1, 2}, {10, 5, 8000, 3, 4}}, sample_bytes(15, 2));
    ASSERT_EQ(run().exit_code, 0);
    const std::string wav0 = read_file(dir / "sfx00000.wav");
    const std::string listing = read_file(dir / "sfx.INF");
    // This text is 55 bytes and the WAV file is 44 + 10 = 54, so overwriting in place without
    // cutting the file would leave one old byte at the end and fail the comparison below.
    write_file(dir / "sfx00000.wav", "edited by the user, and longer than the original sample");
    write_file(dir / "sfx.INF", "edited");
    ASSERT_EQ(run().exit_code, 0);
    EXPECT_EQ(read_file(dir / "sfx00000.wav"), wav0);
    EXPECT_EQ(read_file(dir / "sfx.INF"), listing);
}

TEST_F(BankdumpTest, ReadOnlyBankExtracts) {
    const std::string raw = sample_bytes(64, 3);
    write_bank({{0, 64, 22050, 0, -1}}, raw);
    fs::permissions(dir / "sfx.SDT", fs::perms::owner_read | fs::perms::group_read);
    fs::permissions(dir / "sfx.RAW", fs::perms::owner_read | fs::perms::group_read);
    // Immutable files cannot be opened for writing even by root.
    const bool immutable = set_immutable(dir / "sfx.SDT", true) && set_immutable(dir / "sfx.RAW", true);
    const RunResult r = run();
    EXPECT_EQ(r.exit_code, 0) << r.out << (immutable ? " (immutable bank)" : "");
    EXPECT_EQ(read_file(dir / "sfx00000.wav"), wav_header(64, 22050) + raw);
}

TEST_F(BankdumpTest, BankOfMoreThan100000RecordsKeepsEveryName) {
    // The last index is 100002, so the names outgrow the five padded digits: 99999 is the last
    // that fits, and 100000 must widen the name rather than be cut or wrap round to an earlier
    // one.
    constexpr int kCount = 100003;
    std::vector<Record> records;
    records.reserve(kCount);
    // The index doubles as the sample rate, so each header tells which record it was made from.
    // Size 0 lets the sample file stay empty.
    for (int i = 0; i < kCount; ++i) records.push_back({0, 0, i, i, -i});
    write_bank(records, "");
    const RunResult r = run();
    ASSERT_EQ(r.exit_code, 0) << r.out;

    // The first name, both sides of the change of width and the last name. The listing below
    // covers the names in between.
    const std::vector<std::pair<int, std::string>> expected_names = {
        {0, "sfx00000.wav"}, {99999, "sfx99999.wav"}, {100000, "sfx100000.wav"}, {100002, "sfx100002.wav"}};
    for (const auto& [index, name] : expected_names) {
        EXPECT_EQ(read_file(dir / name), wav_header(0, static_cast<std::uint32_t>(index))) << name;
    }

    const std::string listing = read_file(dir / "sfx.INF");
    ASSERT_TRUE(listing.starts_with(listing_header()));
    std::set<std::string> names;
    std::size_t lines = 0;
    // Each step takes one line: the name runs up to the first tab, and the next line starts two
    // bytes after the CR. A last line without its CR LF stops the test at the assertion.
    for (std::size_t pos = listing_header().size(); pos < listing.size();) {
        const std::size_t end = listing.find("\r\n", pos);
        ASSERT_NE(end, std::string::npos);
        names.insert(listing.substr(pos, listing.find('\t', pos) - pos));
        ++lines;
        pos = end + 2;
    }
    // The two counts work together: the right number of lines with fewer distinct names would mean
    // that two records had shared a file.
    EXPECT_EQ(lines, static_cast<std::size_t>(kCount));
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kCount));  // no name twice
    EXPECT_TRUE(listing.ends_with(entry("sfx100002.wav", 100002, -100002)));
}

// --- Failures -----------------------------------------------------------------

struct FailureRow {
    const char* name;
    // Runs before the tool, in an empty folder. It may already have written files when it returns
    // false; the folder is then dropped unused.
    std::function<bool(const TempDir&)> setup;  // false: cannot be made here (skip)
    const char* exception;
    const char* text;
    std::string note;                           // the one line on standard error
    std::function<void(const TempDir&)> check;  // what the stopped run left behind
    // Rows that leave this out run with the default limits. The first value bounds memory and the
    // second the size of a written file, in bytes.
    Limits limits{};
};

// GoogleTest finds this function by its name and uses it to print a row; otherwise it would dump
// the bytes of the struct.
void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.name; }

// Holds no folder of its own: the test body makes one, because setup and check take it as an
// argument and the address test uses the same rows without this fixture.
class BankdumpFailure : public testing::TestWithParam<FailureRow> {};

void bank(const TempDir& d, const std::vector<Record>& records, const std::string& raw) {
    write_file(d / "sfx.SDT", sdt_bytes(records));
    write_file(d / "sfx.RAW", raw);
}

// 300 bytes, the measure for the rows below: the good records stay inside it, while a range of 51
// bytes from 250 ends at 301, one byte too far.
const std::string kRaw = sample_bytes(300, 7);

// Compares the full set, so an unexpected extra file fails just as a missing one does.
void expect_names(const TempDir& d, std::set<std::string> names) { EXPECT_EQ(list_names(d.path()), names); }

// A failed run leaves no listing where there was none: not even one of the
// records before the failure, which a build would turn into a short bank.
void expect_no_listing(const TempDir& d) {
    // symlink_status does not follow links, so a link named sfx.INF counts as present even when it
    // leads nowhere.
    EXPECT_FALSE(fs::exists(fs::symlink_status(d / "sfx.INF")));
    // rfind with position 0 can match only at the start of the name, so this looks for names that
    // begin with .cvx-, the prefix of the temporary listings.
    for (const auto& e : fs::directory_iterator(d.path()))
        EXPECT_EQ(e.path().filename().string().rfind(".cvx-", 0), std::string::npos) << e.path();
}

// The last line is one the tool does not write, so a listing that was regenerated, even from the
// same records, would differ from this one.
const std::string kUsersListing = listing_header() + "sfx00000.wav\t0\t-1\r\n; edited by the user\r\n";

void expect_first_two_complete(const TempDir& d) {
    EXPECT_EQ(read_file(d / "sfx00000.wav"), wav_header(100, 8000) + kRaw.substr(0, 100));
    EXPECT_EQ(read_file(d / "sfx00001.wav"), wav_header(0, 9000));
}

// One record with a sample and one without. Rows that put a bad record behind them can tell that
// the work before it was finished.
const std::vector<Record> kTwoGood = {{0, 100, 8000, 1, -1}, {0, 0, 9000, 2, -2}};

// The added record has index 2, which is why the rows using it expect the failure at sfx00002.wav.
std::vector<Record> two_good_then(Record r) {
    std::vector<Record> records = kTwoGood;
    records.push_back(r);
    return records;
}

const FailureRow kFailureRows[] = {
    {"MissingIndex",
     [](const TempDir& d) {
         write_file(d / "sfx.RAW", kRaw);
         return true;
     },
     "EInOutError", "File not found", "sfx.SDT: cannot open: File not found",
     [](const TempDir& d) { expect_names(d, {"sfx.RAW"}); }},
    {"MissingSampleFile",
     [](const TempDir& d) {
         // The check expects the index alone: with the sample file missing, the run must stop
         // before it creates any output.
         write_file(d / "sfx.SDT", sdt_bytes(kTwoGood));
         return true;
     },
     "EInOutError", "File not found", "sfx.RAW: cannot open: File not found",
     [](const TempDir& d) { expect_names(d, {"sfx.SDT"}); }},
    {"IndexIsAFolder",
     [](const TempDir& d) {
         fs::create_directory(d / "sfx.SDT");
         write_file(d / "sfx.RAW", kRaw);
         return true;
     },
     "EInOutError", "File access denied", "sfx.SDT: cannot open: File access denied",
     [](const TempDir& d) {
         expect_names(d, {"sfx.SDT", "sfx.RAW"});
     }},
    {"ListingIsReadOnly",
     [](const TempDir& d) {
         bank(d, kTwoGood, kRaw);
         write_file(d / "sfx.INF", "old listing");
         // The folder stays writable, so renaming a new file over the listing would succeed in
         // spite of this permission. The tool must refuse all the same, and before the first WAV
         // file, as the names in the check show.
         fs::permissions(d / "sfx.INF", fs::perms::owner_read);
         return true;
     },
     "EInOutError", "File access denied", "sfx.INF: cannot write: File access denied",
     [](const TempDir& d) {
         expect_names(d, {"sfx.SDT", "sfx.RAW", "sfx.INF"});
         EXPECT_EQ(read_file(d / "sfx.INF"), "old listing");
     }},
    {"ListingIsImmutable",
     [](const TempDir& d) {
         bank(d, kTwoGood, kRaw);
         write_file(d / "sfx.INF", "old listing");
         // Returning the result skips the row on machines or file systems where the flag cannot be
         // set.
         return set_immutable(d / "sfx.INF", true);
     },
     "EInOutError", "File access denied", "sfx.INF: cannot write: File access denied",
     [](const TempDir& d) {
         expect_names(d, {"sfx.SDT", "sfx.RAW", "sfx.INF"});
         EXPECT_EQ(read_file(d / "sfx.INF"), "old listing");
     }},
    {"FolderNotWritable",
     [](const TempDir& d) {
         bank(d, kTwoGood, kRaw);
         // With the folder itself immutable no file can be created in it. The error names sfx.INF,
         // not sfx00000.wav, because the listing is the first output tried.
         return set_immutable(d.path(), true);
     },
     "EInOutError", "File access denied", "sfx.INF: cannot write: File access denied",
     [](const TempDir& d) {
         expect_names(d, {"sfx.SDT", "sfx.RAW"});
     }},
    {"PartialRecordAtTheEnd",
     [](const TempDir& d) {
         // Two whole records of 20 bytes and then 7 more. The tail is noticed when the third
         // record is read, after the first two have been extracted.
         write_file(d / "sfx.SDT", sdt_bytes(kTwoGood) + "1234567");
         write_file(d / "sfx.RAW", kRaw);
         return true;
     },
     "EInOutError", "Read beyond end of file", "sfx.SDT: the file ends inside a record (7 of its 20 bytes)",
     [](const TempDir& d) {
         // The WAV files of the records before it are complete; no listing of them
         // is left to be built into a short bank.
         expect_first_two_complete(d);
         expect_names(d, {"sfx.SDT", "sfx.RAW", "sfx00000.wav", "sfx00001.wav"});
     }},
    {"FailureKeepsTheUsersListing",
     [](const TempDir& d) {
         write_file(d / "sfx.SDT", sdt_bytes(kTwoGood) + "1234567");
         write_file(d / "sfx.RAW", kRaw);
         write_file(d / "sfx.INF", kUsersListing);
         return true;
     },
     "EInOutError", "Read beyond end of file", "sfx.SDT: the file ends inside a record (7 of its 20 bytes)",
     [](const TempDir& d) {
         EXPECT_EQ(read_file(d / "sfx.INF"), kUsersListing);
         expect_names(d, {"sfx.SDT", "sfx.RAW", "sfx.INF", "sfx00000.wav", "sfx00001.wav"});
     }},
    {"RangePastTheEnd",
     [](const TempDir& d) {
         bank(d, two_good_then({250, 51, 22050, 0, 0}), kRaw);
         return true;
     },
     "EInOutError", "Read beyond end of file",
     "sfx.RAW: the file ends before the end of the sample (51 bytes from byte 250)",
     [](const TempDir& d) {
         expect_first_two_complete(d);
         // The header is written before the sample is read, so it stays behind, announcing 51
         // bytes that never follow. A change of that order shows up here.
         EXPECT_EQ(read_file(d / "sfx00002.wav"), wav_header(51, 22050));
         expect_no_listing(d);
     }},
    {"NegativeOffset",
     [](const TempDir& d) {
         bank(d, two_good_then({-1, 10, 22050, 0, 0}), kRaw);
         return true;
     },
     "EInOutError", "Read beyond end of file", "sfx.RAW: the sample would start before the file (at byte -1)",
     [](const TempDir& d) {
         EXPECT_EQ(read_file(d / "sfx00002.wav"), wav_header(10, 22050));
         expect_no_listing(d);
     }},
    {"NegativeOffsetWithoutASample",
     [](const TempDir& d) {
         // No sample would be read here, yet the record is refused, and the message blames the
         // index instead of the sample file. An offset past the end with size 0 is accepted, as
         // ExtractsEveryRecordInIndexOrder shows.
         bank(d, two_good_then({-7, 0, 22050, 0, 0}), kRaw);
         return true;
     },
     "EInOutError", "Read beyond end of file",
     "sfx.SDT: the record of sfx00002.wav has the offset -7: Read beyond end of file",
     [](const TempDir& d) {
         EXPECT_EQ(read_file(d / "sfx00002.wav"), wav_header(0, 22050));
         expect_no_listing(d);
     }},
    {"NegativeSize",
     [](const TempDir& d) {
         bank(d, two_good_then({0, -5, 22050, 0, 0}), kRaw);
         return true;
     },
     "EInOutError", "Read beyond end of file", "sfx.SDT: the record of sfx00002.wav has the size -5, below 0",
     [](const TempDir& d) {
         // The size goes into the header before it is checked, as the same 32 bits read without a
         // sign: -5 becomes 4294967291.
         EXPECT_EQ(read_file(d / "sfx00002.wav"), wav_header(static_cast<std::uint32_t>(-5), 22050));
         expect_no_listing(d);
     }},
    {"WavFileIsReadOnly",
     [](const TempDir& d) {
         bank(d, kTwoGood, kRaw);
         write_file(d / "sfx00001.wav", "kept");
         fs::permissions(d / "sfx00001.wav", fs::perms::owner_read);
         return true;
     },
     "EInOutError", "File access denied", "sfx00001.wav: cannot write: File access denied",
     [](const TempDir& d) {
         EXPECT_EQ(read_file(d / "sfx00001.wav"), "kept");
         expect_no_listing(d);
     }},
    {"WavNameIsAFolder",
     [](const TempDir& d) {
         bank(d, kTwoGood, kRaw);
         fs::create_directory(d / "sfx00000.wav");
         return true;
     },
     "EInOutError", "File access denied", "sfx00000.wav: cannot write: File access denied",
     [](const TempDir& d) { expect_no_listing(d); }},
    {"DiskFullWritingAWav",
     [](const TempDir& d) {
         bank(d, kTwoGood, kRaw);
         // Opening /dev/full succeeds and each write to it fails for lack of space, so this
         // reaches the write error without filling a disk.
         fs::create_symlink("/dev/full", d / "sfx00000.wav");
         return fs::exists("/dev/full");
     },
     "EInOutError", "Disk full", "sfx00000.wav: cannot write: Disk full",
     [](const TempDir& d) { expect_no_listing(d); }},
    {"DiskFullWritingTheListing",
     [](const TempDir& d) {
         bank(d, kTwoGood, kRaw);  // WAV files of 144 and 44 bytes, a listing of more than 300
         return true;
     },
     "EInOutError", "Disk full", "sfx.INF: cannot write: Disk full",
     [](const TempDir& d) {
         // Both WAV files fit under the limit of 300 bytes, which leaves the listing as the one
         // output that can fail.
         expect_first_two_complete(d);
         expect_no_listing(d);
     },
     Limits{0, 300}},
    // A listing that leads to a device is written through: the device's own
    // failure ends the run.
    {"ListingLeadsToADevice",
     [](const TempDir& d) {
         bank(d, kTwoGood, kRaw);
         fs::create_symlink("/dev/full", d / "sfx.INF");
         return fs::exists("/dev/full");
     },
     "EInOutError", "Disk full", "sfx.INF: cannot write: Disk full",
     [](const TempDir& d) {
         // The link must still be there: replacing it with a regular file would make the run
         // succeed and hide the device's error.
         EXPECT_EQ(fs::read_symlink(d / "sfx.INF"), "/dev/full");
         expect_first_two_complete(d);
     }},
    {"FileSizeLimitReached",
     [](const TempDir& d) {
         bank(d, {{0, 300, 8000, 0, 0}}, kRaw);
         return true;
     },
     "EInOutError", "Disk full", "sfx00000.wav: cannot write: Disk full",
     [](const TempDir& d) {
         // The whole file would take 44 + 300 = 344 bytes. The limit of 200 lets through the
         // header and 156 bytes of the sample, and that part stays.
         EXPECT_EQ(fs::file_size(d / "sfx00000.wav"), 200u);
         expect_no_listing(d);
     },
     Limits{0, 200}},
    {"NoMemoryForASample",
     [](const TempDir& d) {
         // The size is far beyond both the 300 bytes of samples and the limit of 512 MiB. The
         // expected report is the one about memory, so the buffer is requested before the end of
         // the file is noticed.
         bank(d, two_good_then({0, 2147483647, 8000, 0, 0}), kRaw);
         // AddressSanitizer reserves far more address space than this limit for itself, so such a
         // build skips the row.
         return !kAddressSanitizer;
     },
     "EOutOfMemory", "Out of memory", "sfx.RAW: cannot hold a sample of 2147483647 bytes: Out of memory",
     [](const TempDir& d) {
         EXPECT_EQ(read_file(d / "sfx00002.wav"), wav_header(2147483647, 8000));
         expect_no_listing(d);
     },
     Limits{512ull << 20, 0}},
};

TEST_P(BankdumpFailure, ReportsAndStops) {
    const FailureRow& row = GetParam();
    TempDir dir;
    if (!row.setup(dir)) GTEST_SKIP() << row.name << " cannot be set up on this machine";
    // This runner returns standard error apart from standard output. The report is looked for in
    // the output, while the error text must equal the note exactly, so a second line there fails
    // the row.
    const ToolRun r = run_tool_in(kExe, dir.path(), {}, row.limits);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(report_address(r.out, row.exception, "bankdump", row.text), "") << r.out;
    EXPECT_EQ(r.err, row.note + "\n");
    row.check(dir);
}

// The row's name becomes the last part of the test's name, so names must be unique and made of
// letters, digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Rows, BankdumpFailure, testing::ValuesIn(kFailureRows),
                         [](const testing::TestParamInfo<FailureRow>& info) { return info.param.name; });

// A run removes the temporary listings that killed runs of bankdump left beside
// sfx.INF (".cvx-listing-" and eight letters or digits) and nothing else: not
// those of other programs, not look-alikes, not one that a running program holds
// locked. A run that cannot open the bank removes nothing.
TEST(BankdumpStaleTemporaries, OnlyItsOwnAndOnlyStaleOnesAreRemoved) {
    struct Case {
        const char* name;
        bool bank;
    };
    for (const Case& c : {Case{"complete run", true}, Case{"run without a bank", false}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.bank) bank(dir, kTwoGood, kRaw);
        const std::vector<std::string> stale = {".cvx-listing-0a1b2c3d", ".cvx-listing-zz99zz99"};
        // Each name misses one condition: another prefix, seven characters instead of eight,
        // capital letters, and a fitting name that is locked below.
        const std::vector<std::string> kept = {".cvx-bank-0a1b2c3d", ".cvx-listing-0a1b2c3",
                                               ".cvx-listing-0A1B2C3D", ".cvx-listing-held0000"};
        for (const std::string& name : stale) write_file(dir / name, "left by a killed run");
        for (const std::string& name : kept) write_file(dir / name, "not to be removed");
        const int held = ::open((dir / ".cvx-listing-held0000").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        // The lock belongs to this open file, so the tool's own attempt to lock it conflicts. It
        // has to last until the run is over; closing the descriptor releases it.
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        // Taken before the run and then changed by the expected effects alone, so any other file
        // that appears or disappears is caught.
        std::set<std::string> expected = list_names(dir.path());

        const RunResult r = run_in(kExe, dir.path());
        ::close(held);
        EXPECT_EQ(r.exit_code, c.bank ? 0 : 1) << r.out;
        if (c.bank) {
            for (const std::string& name : stale) expected.erase(name);
            expected.insert({"sfx.INF", "sfx00000.wav", "sfx00001.wav"});
        }
        EXPECT_EQ(list_names(dir.path()), expected);
    }
}

TEST(BankdumpFailureSites, DifferentOperationsReportDifferentAddresses) {
    std::map<std::string, std::string> addresses;
    for (const FailureRow& row : kFailureRows) {
        const std::string name = row.name;
        // None of these three rows takes part in a comparison below.
        if (name == "NoMemoryForASample" || name == "FolderNotWritable" || name == "ListingIsImmutable")
            continue;
        TempDir dir;
        if (!row.setup(dir)) continue;
        const RunResult r = run_in(kExe, dir.path(), row.limits);
        // An empty string means that the report did not have the expected form.
        addresses[name] = report_address(r.out, row.exception, "bankdump", row.text);
    }
    // Each pair fails in a different operation of the main sequence.
    const std::vector<std::pair<std::string, std::string>> distinct = {
        {"MissingIndex", "MissingSampleFile"},
        {"MissingSampleFile", "ListingIsReadOnly"},
        {"PartialRecordAtTheEnd", "RangePastTheEnd"},
        {"NegativeSize", "RangePastTheEnd"},
        {"DiskFullWritingAWav", "DiskFullWritingTheListing"},
        {"DiskFullWritingAWav", "FileSizeLimitReached"},  // header write, sample write
    };
    // A row that was not set up has no entry, and the lookup then yields an empty string. The
    // assertions stop on that before two addresses are compared, so a missing one cannot pass as
    // different.
    for (const auto& [a, b] : distinct) {
        ASSERT_FALSE(addresses[a].empty()) << a;
        ASSERT_FALSE(addresses[b].empty()) << b;
        EXPECT_NE(addresses[a], addresses[b]) << a << " / " << b;
    }
    // The same operation failing reports the same place: creating a WAV file, over a
    // read-only file or over a folder.
    ASSERT_FALSE(addresses["WavFileIsReadOnly"].empty());
    // Without these two checks, a pair of missing addresses would count as equal.
    ASSERT_FALSE(addresses["WavNameIsAFolder"].empty());
    EXPECT_EQ(addresses["WavFileIsReadOnly"], addresses["WavNameIsAFolder"]);
}

}  // namespace
}  // namespace cvx::test
