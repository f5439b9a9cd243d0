// bankbuild run for real in a temporary folder: the bank it builds from a listing
// and WAV files, the round trip with bankdump, and how each failure ends the run
// with the previous bank left as it was.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "test_support/sanitizer.h"
#include "test_support/tool_harness.h"

namespace cvx::test {
namespace {

// The build passes in the path of the finished program as a string macro. The tests start it as a
// separate process in a temporary folder and judge it from outside, by its exit code, its output
// and the files it leaves.
const std::string kExe = BANKBUILD_EXE;

// A previous bank of one record whose size, 7, is the length of kOldRaw, so index and samples
// agree. Its values differ from what the tests build, which makes a bank that was not replaced, or
// replaced by mistake, show up.
const std::string kOldSdt = sdt_bytes({{0, 7, 11025, 3, 4}});
const std::string kOldRaw = "old raw";

// One listing entry with its two TABs and CR LF. The values are passed as text, not numbers, so a
// test can write any spelling or a value at the edge of the range.
std::string line(const std::string& name, const std::string& u1, const std::string& u2) {
    return name + "\t" + u1 + "\t" + u2 + "\r\n";
}

class BankbuildTest : public testing::Test {
protected:
    // The name may hold folders, but they must exist already: WavNamesLongerThan259Characters
    // creates its own first.
    void wav(const std::string& name, const std::string& sample, std::uint32_t rate) {
        write_file(dir / name, wav_file(sample, rate));
    }
    void listing(const std::string& text) { write_file(dir / "sfx.INF", text); }
    RunResult run() { return run_in(kExe, dir.path()); }
    std::vector<Record> records() { return parse_sdt(read_file(dir / "sfx.SDT")); }
    std::string raw() { return read_file(dir / "sfx.RAW"); }

    // GoogleTest makes a new fixture object for each test, so no test sees the files of another.
    TempDir dir;
};

// Compares field by field so that a mismatch names the field. The EXPECT macros let the remaining
// fields be compared after a first difference.
void expect_record(const Record& actual, const Record& expected) {
    EXPECT_EQ(actual.offset, expected.offset);
    EXPECT_EQ(actual.size, expected.size);
    EXPECT_EQ(actual.rate, expected.rate);
    EXPECT_EQ(actual.unknown1, expected.unknown1);
    EXPECT_EQ(actual.unknown2, expected.unknown2);
}

TEST_F(BankbuildTest, ListingWithoutEntriesGivesAnEmptyBank) {
    // A listing of comments and blanks, or of nothing, is a valid empty bank, unlike one whose
    // lines were all skipped (see ListingOfSkippedLinesOnly below). The last text hides a complete
    // entry for missing.wav behind an indented semicolon: read as an entry, it would end the run
    // with an error.
    const std::vector<std::string> listings = {
        listing_header(),
        "",
        "; only a comment\r\n\r\n   \t \r\n\t; indented comment\tmissing.wav\t1\t2\r\n",
    };
    for (const std::string& text : listings) {
        // The old bank is put back in every round. Without that, the empty files left by the first
        // round would let the later ones pass even if nothing was written.
        write_file(dir / "sfx.SDT", kOldSdt);
        write_file(dir / "sfx.RAW", kOldRaw);
        listing(text);
        const RunResult r = run();
        EXPECT_EQ(r.exit_code, 0) << r.out;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(read_file(dir / "sfx.SDT"), "");
        EXPECT_EQ(raw(), "");
        // The exact set of names also shows that no temporary file stays behind after a successful
        // run.
        EXPECT_EQ(list_names(dir.path()), (std::set<std::string>{"sfx.INF", "sfx.SDT", "sfx.RAW"}));
    }
}

TEST_F(BankbuildTest, SamplesLieBackToBackInListingOrder) {
    const std::string a = sample_bytes(100, 1), c = sample_bytes(50, 3);
    wav("a.wav", a, 22050);
    // An empty sample still gets a record but adds no bytes, so the next one starts at the same
    // offset: a.wav fills 0 to 99, and b.wav and c.wav both start at 100.
    wav("b.wav", "", 8000);
    wav("c.wav", c, 44100);
    listing(listing_header() + line("a.wav", "0", "-1") + line("b.wav", "5", "6") +
            line("c.wav", "-2147483648", "2147483647"));
    const RunResult r = run();
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "");
    const auto recs = records();
    ASSERT_EQ(recs.size(), 3u);
    expect_record(recs[0], {0, 100, 22050, 0, -1});
    expect_record(recs[1], {100, 0, 8000, 5, 6});
    // The smallest 32-bit value is written as a subtraction because the literal 2147483648 does
    // not fit in an int.
    expect_record(recs[2], {100, 50, 44100, -2147483647 - 1, 2147483647});
    EXPECT_EQ(raw(), a + c);
}

// Entries naming the same file do not share bytes. The size 33 is odd on purpose: the second copy
// starts at 33, not 34, so samples are not padded to an even length.
TEST_F(BankbuildTest, SameWavTwiceGivesTwoCopies) {
    const std::string s = sample_bytes(33, 4);
    wav("loop.wav", s, 16000);
    listing(line("loop.wav", "1", "2") + line("loop.wav", "3", "4"));
    ASSERT_EQ(run().exit_code, 0);
    const auto recs = records();
    ASSERT_EQ(recs.size(), 2u);
    expect_record(recs[0], {0, 33, 16000, 1, 2});
    expect_record(recs[1], {33, 33, 16000, 3, 4});
    EXPECT_EQ(raw(), s + s);
}

TEST_F(BankbuildTest, ReadsTheListingByItsRules) {
    const std::string s1 = sample_bytes(10, 5), s2 = sample_bytes(20, 6), s3 = sample_bytes(30, 7);
    wav("one.wav", s1, 11025);
    wav("two words.wav", s2, 22050);
    wav("three.wav", s3, 32000);
    // None of the missing*.wav files exists. If one of those lines were taken for an entry, the
    // run would fail on opening its file, so exit code 0 proves that all five were skipped. A
    // build tolerates skipped lines as long as some entry remains.
    listing(listing_header() +
            "\n"
            "   ; indented comment\n"
            "missing1.wav\t\t1\r\n"     // nothing between the TABs: skipped
            "missing2.wav\t1\t2 3\r\n"  // a space inside the number: skipped
            "missing3.wav\t-$1\t0\n"    // a sign before a prefix: skipped
            "missing4.wav\t1\n"         // no second TAB: skipped
            "missing5.wav 1 2\n"        // no TAB: skipped
            "  one.wav  \t  $10 \t 0X1F \tmore\tcolumns\n"
            "\t two words.wav\tx7fffffff\t-0\r\n"
            "three.wav\t0xFFFFFFFF\t+15"  // the last line, without a line end
    );
    const RunResult r = run();
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const auto recs = records();
    ASSERT_EQ(recs.size(), 3u);
    // Blanks around the name and the numbers are dropped and columns after the third are ignored.
    // Both $ and 0X introduce hexadecimal: $10 is 16 and 0X1F is 31.
    expect_record(recs[0], {0, 10, 11025, 16, 31});
    // A bare x is a hexadecimal prefix too, and -0 is accepted as 0.
    expect_record(recs[1], {10, 20, 22050, 2147483647, 0});
    // Hexadecimal covers all 32 bits and is stored as a signed value, so 0xFFFFFFFF becomes -1.
    // The entry counts although the file ends without a line end.
    expect_record(recs[2], {30, 30, 32000, -1, 15});
    EXPECT_EQ(raw(), s1 + s2 + s3);
}

// A listing saved by Notepad with a UTF-8 byte-order mark builds the bank the same
// listing without it builds, and --check finds its first entry too.
TEST_F(BankbuildTest, AUtf8ByteOrderMarkBeforeTheFirstEntryIsDropped) {
    const std::string s = sample_bytes(40, 8);
    wav("gun.wav", s, 22050);
    // With the mark right before an entry, keeping it would make the three bytes part of the file
    // name and the WAV would not be found. With the mark before the header, the check's exit code
    // 0 shows that the first header line is not reported as skipped.
    for (const std::string& rest :
         {line("gun.wav", "3", "4"), listing_header() + line("gun.wav", "3", "4")}) {
        listing("\xEF\xBB\xBF" + rest);
        const ToolRun check = run_tool_in(kExe, dir.path(), {"--check"});
        EXPECT_EQ(check.exit_code, 0) << check.out;
        EXPECT_EQ(check.out, "1 sample, 40 bytes of sample data\n");
        const RunResult r = run();
        ASSERT_EQ(r.exit_code, 0) << r.out;
        const auto recs = records();
        ASSERT_EQ(recs.size(), 1u);
        expect_record(recs[0], {0, 40, 22050, 3, 4});
        EXPECT_EQ(raw(), s);
    }
}

TEST_F(BankbuildTest, CtrlZWhereALineBeginsEndsTheListing) {
    wav("a.wav", "ab", 8000);
    // The entry after the Ctrl-Z names a file that does not exist, so reading on past the mark
    // would make the run fail instead of merely adding a record.
    listing(line("a.wav", "1", "1") + "\x1a" + line("missing.wav", "2", "2"));
    const RunResult r = run();
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(records().size(), 1u);
    EXPECT_EQ(raw(), "ab");
}

TEST_F(BankbuildTest, TakesOnlyTheTwoHeaderFieldsItNeeds) {
    // Tags and format fields are not checked; data_size bytes after byte 44 are
    // taken and anything after them is ignored.
    std::string header = wav_header(4, 12345);
    // Without its opening tag the file is not read chunk by chunk but by the fixed places of a
    // 44-byte header. That is why the two channels and 8 bits set next cause no conversion: the 4
    // bytes "DATA" go into the bank as they stand.
    header.replace(0, 4, "JUNK");
    header[22] = 2;  // two channels
    header[34] = 8;  // 8-bit
    write_file(dir / "odd.wav", header + "DATA" + "ignored tail");
    wav("short.wav", sample_bytes(5, 8), 7000);
    listing(line("odd.wav", "0", "0") + line("short.wav", "0", "0"));
    ASSERT_EQ(run().exit_code, 0);
    const auto recs = records();
    ASSERT_EQ(recs.size(), 2u);
    expect_record(recs[0], {0, 4, 12345, 0, 0});
    // The offset 4 shows that the tail after "DATA" was not counted. An odd length of 5 bytes is
    // kept as it is.
    expect_record(recs[1], {4, 5, 7000, 0, 0});
    EXPECT_EQ(raw(), "DATA" + sample_bytes(5, 8));
}

TEST_F(BankbuildTest, ReadOnlyWavFilesAreRead) {
    const std::string s = sample_bytes(12, 9);
    wav("ro.wav", s, 8000);
    // File permissions do not hold back root, so the immutable flag is tried as well: with it,
    // opening the file for writing fails for root too. Where the flag cannot be set, the test goes
    // on with the permissions alone.
    fs::permissions(dir / "ro.wav", fs::perms::owner_read);
    const bool immutable = set_immutable(dir / "ro.wav", true);
    listing(line("ro.wav", "0", "-1"));
    const RunResult r = run();
    EXPECT_EQ(r.exit_code, 0) << r.out << (immutable ? " (immutable WAV)" : "");
    EXPECT_EQ(raw(), s);
}

TEST_F(BankbuildTest, WavNamesLongerThan259Characters) {
    // A relative path of about 600 characters, and the same file by absolute path.
    fs::path rel;
    // Four folders of 120 characters and three separators make 483; with one more separator and
    // the 204 characters of the file name the path has 688. Each part stays below the 255 bytes
    // that Linux file systems commonly allow for one name, so the length of the whole path is what
    // is tested. The row WavNameTooLong covers a single part that is too long.
    for (int i = 0; i < 4; ++i) rel /= std::string(120, static_cast<char>('a' + i));
    fs::create_directories(dir / rel.string());
    const std::string name = std::string(200, 'n') + ".wav";
    const std::string rel_name = (rel / name).string();
    // Guards the premise of the test, should the lengths above be changed.
    ASSERT_GT(rel_name.size(), 259u);
    const std::string s = sample_bytes(16, 10);
    wav(rel_name, s, 8000);
    const std::string abs_name = (dir.path() / rel / name).string();
    listing(line(rel_name, "1", "2") + line(abs_name, "3", "4"));
    const RunResult r = run();
    ASSERT_EQ(r.exit_code, 0) << r.out;
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(raw(), s + s);
}

TEST_F(BankbuildTest, MoreThan100000Entries) {
    wav("tick.wav", "tk", 8000);
    std::string text = listing_header();
    // Just past 100000, so that a fixed table of that many entries would be overrun or cut short.
    constexpr int kCount = 100005;
    for (int i = 0; i < kCount; ++i) text += line("tick.wav", std::to_string(i), "-1");
    listing(text);
    const RunResult r = run();
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const auto recs = records();
    ASSERT_EQ(recs.size(), static_cast<std::size_t>(kCount));
    // The last of 100005 two-byte samples starts at 2 * 100004 = 200008, and its first value,
    // 100004, shows that the entries kept their order.
    expect_record(recs.back(), {2 * (kCount - 1), 2, 8000, kCount - 1, -1});
    EXPECT_EQ(raw().size(), 2u * kCount);
}

#ifdef BANKDUMP_EXE
const std::string kDumpExe = BANKDUMP_EXE;

// bankdump turns the bank into a listing and WAV files in the same folder, and bankbuild then
// builds from these and replaces the bank. Offsets are not expected to survive, because a build
// lays the samples out afresh.
TEST_F(BankbuildTest, RoundTripKeepsBytesRatesAndLoopValues) {
    const std::string raw_in = sample_bytes(4096, 11);
    // The records are out of order, overlap (1200 lies inside 1000 to 1499), repeat the same range
    // at another rate and include empty ones, one of them at 9999, past the end of the 4096 bytes.
    // Shared bytes are written once per record, so the new sample file grows to 500 + 0 + 1096 +
    // 500 + 10 + 0 + 4096 = 6202 bytes.
    const std::vector<Record> in = {{1000, 500, 22050, 0, -1},
                                    {0, 0, 8000, 7, 7},
                                    {3000, 1096, 44100, -5, 123456},
                                    {1000, 500, 11025, 1, 2},
                                    {1200, 10, 48000, -2147483647 - 1, 2147483647},
                                    {9999, 0, 1, 0, 0},
                                    {0, 4096, 32000, 42, -42}};
    write_file(dir / "sfx.SDT", sdt_bytes(in));
    write_file(dir / "sfx.RAW", raw_in);
    ASSERT_EQ(run_in(kDumpExe, dir.path()).exit_code, 0);
    const RunResult r = run();
    ASSERT_EQ(r.exit_code, 0) << r.out;

    const auto out = records();
    ASSERT_EQ(out.size(), in.size());
    const std::string raw_out = raw();
    std::int32_t offset = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        // The expected offset is the sum of the sizes before it: 0, 500, 500, 1596, 2096, 2106,
        // 2106. The other four fields must come back unchanged.
        expect_record(out[i], {offset, in[i].size, in[i].rate, in[i].unknown1, in[i].unknown2});
        // substr throws when its start lies past the end of the string, so the offset 9999 of the
        // empty record is held to 4096, where substr gives an empty string.
        EXPECT_EQ(raw_out.substr(offset, in[i].size),
                  raw_in.substr(std::min<std::size_t>(in[i].offset, raw_in.size()), in[i].size))
            << "sample " << i;
        offset += in[i].size;
    }
    EXPECT_EQ(raw_out.size(), static_cast<std::size_t>(offset));
}

// This bank already has the layout a build produces, with samples in record order and no gaps (100
// + 0 + 200 = 300 bytes), so even the offsets must come back the same.
TEST_F(BankbuildTest, RoundTripOfAPackedBankIsByteIdentical) {
    const std::string raw_in = sample_bytes(300, 12);
    const std::string sdt_in =
        sdt_bytes({{0, 100, 22050, 0, -1}, {100, 0, 8000, 1, 1}, {100, 200, 11025, 2, 3}});
    write_file(dir / "sfx.SDT", sdt_in);
    write_file(dir / "sfx.RAW", raw_in);
    ASSERT_EQ(run_in(kDumpExe, dir.path()).exit_code, 0);
    ASSERT_EQ(run().exit_code, 0);
    EXPECT_EQ(read_file(dir / "sfx.SDT"), sdt_in);
    EXPECT_EQ(raw(), raw_in);
}
#endif

// --- Failures -----------------------------------------------------------------

struct FailureRow {
    // Also the name of the GoogleTest case and the key in
    // DifferentOperationsReportDifferentAddresses, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::function<bool(const TempDir&)> setup;  // false: cannot be made here (skip)
    // The exception class and the message text expected in the report on standard output;
    // report_address looks for both.
    const char* exception;
    const char* text;
    std::string note;  // the one line on standard error, without its line end
    // Limits for the run, in bytes: address space first, then file size. The default sets neither.
    Limits limits{};
};

// GoogleTest finds this function by argument-dependent lookup and prints the row's name; otherwise
// a failing row would be shown as raw bytes.
void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.name; }

void old_bank(const TempDir& d) {
    write_file(d / "sfx.SDT", kOldSdt);
    write_file(d / "sfx.RAW", kOldRaw);
}

// A listing whose second entry names `second`, after a good first entry.
void listing_with(const TempDir& d, const std::string& second) {
    // The good first entry makes the failure come in the middle of a run, when a sample has
    // already been taken in. That is the moment at which a half-written bank could replace the old
    // one.
    write_file(d / "good.wav", wav_file(sample_bytes(40, 13), 22050));
    write_file(d / "after.wav", wav_file(sample_bytes(10, 14), 22050));
    // The entry after the bad one is valid, so a build that passed over the bad WAV file and went
    // on would succeed and be noticed.
    write_file(d / "sfx.INF", listing_header() + line("good.wav", "0", "-1") + line(second, "1", "2") +
                                  line("after.wav", "3", "4"));
}

// The bank is old, the listing's second WAV file is set up by `make`.
std::function<bool(const TempDir&)> bad_wav(std::function<bool(const TempDir&)> make,
                                            std::string name = "bad.wav") {
    // Captures by value because the returned function is kept in the table long after the
    // arguments are gone. `make` runs last, and its result becomes the row's: false means the case
    // cannot be set up here.
    return [make, name](const TempDir& d) {
        old_bank(d);
        listing_with(d, name);
        return make(d);
    };
}

// The bank is old, the listing's second WAV file holds `bytes`.
std::function<bool(const TempDir&)> bad_wav_bytes(const std::string& bytes) {
    return bad_wav([bytes](const TempDir& d) {
        write_file(d / "bad.wav", bytes);
        return true;
    });
}

// The bank is old and the listing is `text`; good.wav is there.
std::function<bool(const TempDir&)> bad_listing(const std::string& text) {
    return [text](const TempDir& d) {
        old_bank(d);
        // With good.wav present, a row can fail only over the text of the listing, not over a WAV
        // file that is not there.
        write_file(d / "good.wav", wav_file(sample_bytes(40, 13), 22050));
        write_file(d / "sfx.INF", text);
        return true;
    };
}

// `text` (ASCII) in UTF-16 or UTF-32, little- or big-endian, as Notepad and other
// editors save "Unicode" text.
std::string wide(const std::string& text, std::size_t width, bool big_endian) {
    std::string out;
    for (char c : text) {
        // Each character becomes `width` bytes, all zero but one: "g" is 67 00 in little-endian
        // UTF-16, 00 67 in big-endian, and 00 00 00 67 in big-endian UTF-32. No byte-order mark is
        // added; rows that need one put it in front.
        std::string unit(width, '\0');
        unit[big_endian ? width - 1 : 0] = c;
        out += unit;
    }
    return out;
}

// This string and the next two are used while the table below is built. Objects in one source file
// are initialized in the order of their definitions, so they must stay above it.
const std::string kListingText = listing_header() + "good.wav\t0\t-1\r\n";
const std::string kFormat16Mono = chunk("fmt ", fmt_body(1, 1, 8000, 16));
const std::string kAnsiAdvice = "; bankbuild reads single-byte (ANSI) text: save the listing as ANSI";

// Each row gives the name, the setup, the exception and text of the report, the line on standard
// error and, for two rows, limits. The texts are compared whole, so a change to a message of the
// program has to be made here too.
const FailureRow kFailureRows[] = {
    {"MissingListing",
     [](const TempDir& d) {
         old_bank(d);
         return true;
     },
     "EInOutError", "File not found", "sfx.INF: cannot open: File not found"},
    {"MissingListingAndBank", [](const TempDir&) { return true; }, "EInOutError", "File not found",
     "sfx.INF: cannot open: File not found"},
    // A bank file that may not be written stops the run before any WAV is read
    // (the listing names a missing WAV, which would otherwise fail first).
    {"ReadOnlyIndex",
     [](const TempDir& d) {
         old_bank(d);
         listing_with(d, "missing.wav");
         fs::permissions(d / "sfx.SDT", fs::perms::owner_read);
         return true;
     },
     "EInOutError", "File access denied", "sfx.SDT: cannot write: File access denied"},
    {"ReadOnlySampleFile",
     [](const TempDir& d) {
         old_bank(d);
         listing_with(d, "missing.wav");
         fs::permissions(d / "sfx.RAW", fs::perms::owner_read | fs::perms::others_read);
         return true;
     },
     "EInOutError", "File access denied", "sfx.RAW: cannot write: File access denied"},
    {"ImmutableIndex",
     [](const TempDir& d) {
         old_bank(d);
         listing_with(d, "missing.wav");
         // Gives false where the flag cannot be set, and the row is then skipped instead of
         // failing.
         return set_immutable(d / "sfx.SDT", true);
     },
     "EInOutError", "File access denied", "sfx.SDT: cannot write: File access denied"},
    {"IndexIsAFolder",
     [](const TempDir& d) {
         // old_bank is not used here because it would create sfx.SDT as a file, and the folder of
         // that name could not be made.
         write_file(d / "sfx.RAW", kOldRaw);
         fs::create_directory(d / "sfx.SDT");
         listing_with(d, "missing.wav");
         return true;
     },
     "EInOutError", "File access denied", "sfx.SDT: cannot write: File access denied"},
    {"FolderNotWritable",
     [](const TempDir& d) {
         old_bank(d);
         // The listing and its WAV files are good and both bank files could be written, so the
         // folder alone is at fault: a build needs to create files in it, not just to write the
         // old ones.
         listing_with(d, "good.wav");
         return set_immutable(d.path(), true);
     },
     "EInOutError", "File access denied", "sfx.SDT: cannot write: File access denied"},
    {"MissingWavInTheMiddle", bad_wav([](const TempDir&) { return true; }), "EInOutError", "File not found",
     "bad.wav: cannot open: File not found"},
    {"WavInAMissingFolder", bad_wav([](const TempDir&) { return true; }, "no such folder/x.wav"),
     "EInOutError", "File not found", "no such folder/x.wav: cannot open: File not found"},
    {"WavPathThroughAFile", bad_wav([](const TempDir&) { return true; }, "good.wav/x.wav"), "EInOutError",
     "Invalid filename", "good.wav/x.wav: cannot open: Invalid filename"},
    {"WavNameTooLong", bad_wav([](const TempDir&) { return true; }, std::string(300, 'w') + ".wav"),
     "EInOutError", "Invalid filename",
     // Cut at 300 bytes in the message.
     std::string(300, 'w') + "\xE2\x80\xA6: cannot open: Invalid filename"},
    // A NUL inside a name would otherwise open the file named by the text before it.
    {"WavNameWithANul", bad_wav([](const TempDir&) { return true; }, std::string("good.wav\0tail", 13)),
     "EInOutError", "Invalid filename", "good.wav\\x00tail: cannot open: Invalid filename"},
    {"WavIsAFolder", bad_wav([](const TempDir& d) {
         fs::create_directory(d / "bad.wav");
         return true;
     }),
     "EInOutError", "File access denied", "bad.wav: cannot open: File access denied"},
    {"WavShorterThanItsHeader", bad_wav([](const TempDir& d) {
         // One byte short of the 44-byte header.
         write_file(d / "bad.wav", wav_header(0, 8000).substr(0, 43));
         return true;
     }),
     "EInOutError", "Read beyond end of file", "bad.wav: the file ends before its \"data\" chunk"},
    {"WavShorterThanItsDataSize", bad_wav([](const TempDir& d) {
         // The header promises 10 bytes and 9 follow, the smallest possible shortfall.
         write_file(d / "bad.wav", wav_header(10, 8000) + "123456789");
         return true;
     }),
     "EInOutError", "Read beyond end of file",
     "bad.wav: the file ends before the end of the sample (10 bytes from byte 44)"},
    {"DataSizeBeyond31Bits", bad_wav([](const TempDir& d) {
         // 0x80000000 is 2147483648, one more than the largest signed 32-bit number. The file
         // holds a single byte of sample, so the expected message also shows that the size is
         // judged before the sample is read; otherwise the file would be reported as too short.
         write_file(d / "bad.wav", wav_header(0x80000000u, 8000) + "x");
         return true;
     }),
     "EInOutError", "Disk full", "bad.wav: the bank would pass 2 GiB with this sample of 2147483648 bytes"},
    {"NoMemoryForASample", bad_wav([](const TempDir& d) {
         // 0x7FFFF000 is 2147479552. With the 40 bytes of good.wav before it the bank would still
         // stay below 2 GiB, so the size check lets it pass and the limit of 512 MiB on the
         // address space stops it. The file has no sample bytes at all: memory is asked for before
         // the missing bytes are noticed.
         write_file(d / "bad.wav", wav_header(0x7FFFF000u, 8000));
         // AddressSanitizer reserves far more address space than the limit allows, so a program
         // built with it could not run under this row.
         return !kAddressSanitizer;
     }),
     "EOutOfMemory", "Out of memory", "bad.wav: cannot hold a sample of 2147479552 bytes: Out of memory",
     Limits{512ull << 20, 0}},
    {"FileSizeLimitReached", bad_wav([](const TempDir& d) {
         // The 40 bytes of good.wav fit under the file size limit of 100, but 40 + 100 do not, so
         // writing sfx.RAW fails partway through.
         write_file(d / "bad.wav", wav_file(sample_bytes(100, 15), 8000));
         return true;
     }),
     "EInOutError", "Disk full", "sfx.RAW: cannot write: Disk full", Limits{0, 100}},
    // Listings that would make an empty bank out of a full one by a slip.
    {"ListingWhoseTabsBecameSpaces", bad_listing(listing_header() + "good.wav 0 -1\r\n"), "EInOutError",
     "I/O error 13", "sfx.INF: no entry among its lines: line 9 skipped: no TAB after the file name"},
    {"ListingOfSkippedLinesOnly",
     bad_listing("\r\ngood.wav\t0\r\n; a comment\r\ngood.wav\t1O0\t-1\r\ngood.wav 0 -1\r\n"), "EInOutError",
     "I/O error 13",
     "sfx.INF: no entry among its lines: line 2 skipped: no TAB after the first value (and 2 more skipped "
     "lines)"},
    {"ListingInUtf16", bad_listing("\xFF\xFE" + wide(kListingText, 2, false)), "EInOutError", "I/O error 50",
     "sfx.INF: the listing is UTF-16 text (it starts with a byte-order mark)" + kAnsiAdvice},
    {"ListingInUtf16BigEndian", bad_listing("\xFE\xFF" + wide(kListingText, 2, true)), "EInOutError",
     "I/O error 50", "sfx.INF: the listing is UTF-16 text (it starts with a byte-order mark)" + kAnsiAdvice},
    {"ListingInUtf32", bad_listing(std::string("\xFF\xFE\0\0", 4) + wide(kListingText, 4, false)),
     "EInOutError", "I/O error 50",
     "sfx.INF: the listing is UTF-32 text (it starts with a byte-order mark)" + kAnsiAdvice},
    {"ListingInUtf32BigEndian", bad_listing(std::string("\0\0\xFE\xFF", 4) + wide(kListingText, 4, true)),
     "EInOutError", "I/O error 50",
     "sfx.INF: the listing is UTF-32 text (it starts with a byte-order mark)" + kAnsiAdvice},
    {"ListingInUtf16WithoutAMark", bad_listing(wide("good.wav\t0\t-1\r\n", 2, false)), "EInOutError",
     "I/O error 50",
     "sfx.INF: the listing's first line holds NUL bytes, as UTF-16 and UTF-32 text does" + kAnsiAdvice},
    // WAV files read by their chunks that cannot go into the bank.
    {"WavInMicrosoftAdpcm",
     bad_wav_bytes(riff_wave(chunk("fmt ", fmt_body(2, 1, 22050, 4) + le16(32) + std::string(32, '\0')) +
                             chunk("data", sample_bytes(64, 16)))),
     "EInOutError", "I/O error 50",
     "bad.wav: cannot convert format tag 0x0002 (Microsoft ADPCM) to 16-bit mono PCM"},
    {"WavInMp3",
     bad_wav_bytes(riff_wave(chunk("fmt ", fmt_body(0x55, 2, 44100, 0) + le16(12) + std::string(12, '\1')) +
                             chunk("fact", le32(1152)) + chunk("data", sample_bytes(417, 17)))),
     "EInOutError", "I/O error 50",
     "bad.wav: cannot convert format tag 0x0055 (MPEG Layer 3) to 16-bit mono PCM"},
    {"WavOfAnUnknownExtensibleFormat",
     bad_wav_bytes(riff_wave(chunk("fmt ", extensible_fmt_body(1, 2, 48000, 16).substr(0, 39) + "\x72") +
                             chunk("data", pcm16({1, 2})))),
     "EInOutError", "I/O error 50",
     "bad.wav: cannot convert format tag 0xFFFE (extensible, with an unknown sub-format) to 16-bit mono PCM"},
    {"WavOf16BitFloat",
     bad_wav_bytes(riff_wave(chunk("fmt ", fmt_body(3, 1, 8000, 16)) + chunk("data", pcm16({1, 2})))),
     "EInOutError", "I/O error 50",
     "bad.wav: cannot convert format tag 0x0003 (IEEE float) with 16-bit samples to 16-bit mono PCM"},
    {"WavOf40BitPcm",
     bad_wav_bytes(riff_wave(chunk("fmt ", fmt_body(1, 1, 8000, 40)) + chunk("data", std::string(10, '\0')))),
     "EInOutError", "I/O error 50",
     "bad.wav: cannot convert format tag 0x0001 (PCM) with 40-bit samples to 16-bit mono PCM"},
    {"WavWithoutADataChunk", bad_wav_bytes(riff_wave(kFormat16Mono + chunk("LIST", "INFO"))), "EInOutError",
     "Read beyond end of file", "bad.wav: the file ends before its \"data\" chunk"},
    {"WavWithoutAFormatChunk", bad_wav_bytes(riff_wave(chunk("data", pcm16({1, 2, 3, 4, 5, 6, 7, 8, 9})))),
     "EInOutError", "Read beyond end of file", "bad.wav: the file ends before its \"fmt \" chunk"},
    {"WavWithAChunkPastTheEnd", bad_wav_bytes(riff_wave(chunk("LIST", 1000, "INFO") + kFormat16Mono)),
     "EInOutError", "Read beyond end of file", "bad.wav: the file ends before its \"fmt \" chunk"},
    {"WavWithAShortFormatChunk",
     bad_wav_bytes(riff_wave(chunk("fmt ", fmt_body(1, 1, 8000, 16).substr(0, 14)) + chunk("data", "ab"))),
     "EInOutError", "I/O error 13", "bad.wav: its \"fmt \" chunk has 14 bytes, fewer than 16"},
    {"WavWithAShortExtensibleFormatChunk",
     bad_wav_bytes(riff_wave(chunk("fmt ", fmt_body(0xFFFE, 2, 48000, 24) + le16(0)) + chunk("data", "ab"))),
     "EInOutError", "I/O error 13",
     "bad.wav: its \"fmt \" chunk of the extensible format (tag 0xFFFE) has 18 bytes, fewer than 40"},
    {"WavWithoutChannels",
     bad_wav_bytes(riff_wave(chunk("fmt ", fmt_body(1, 0, 8000, 16)) + chunk("data", pcm16({1, 2})))),
     "EInOutError", "I/O error 13", "bad.wav: its \"fmt \" chunk says 0 channels"},
    {"WavDataChunkPastTheEnd",
     bad_wav_bytes(riff_wave(chunk("LIST", "INFO") + kFormat16Mono + chunk("data", 100, pcm16({1, 2})))),
     "EInOutError", "Read beyond end of file",
     "bad.wav: the file ends before the end of the sample (100 bytes from byte 56)"},
    {"ConvertedWavDataChunkPastTheEnd",
     bad_wav_bytes(
         riff_wave(chunk("fmt ", fmt_body(1, 2, 48000, 24)) + chunk("data", 60, pcm24({1, 2, 3, 4})))),
     "EInOutError", "Read beyond end of file",
     "bad.wav: the file ends before the end of the sample (60 bytes from byte 44)"},
};

class BankbuildFailure : public testing::TestWithParam<FailureRow> {};

// Maps names to contents, so two snapshots are equal only if no entry was added, removed or
// changed; the map also removes the dependence on directory order. It does not look inside
// folders: they are recorded by a placeholder alone.
std::map<std::string, std::string> snapshot(const TempDir& d) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(d.path())) {
        const std::string name = entry.path().filename().string();
        files[name] = entry.is_regular_file() ? read_file(entry.path()) : "<not a file>";
    }
    return files;
}

TEST_P(BankbuildFailure, ReportsAndLeavesThePreviousBank) {
    const FailureRow& row = GetParam();
    TempDir dir;
    if (!row.setup(dir)) GTEST_SKIP() << row.name << " cannot be set up on this machine";
    // Taken after the setup and before the run, so that it holds what the row itself put there,
    // broken files included.
    const auto before = snapshot(dir);
    const ToolRun r = run_tool_in(kExe, dir.path(), {}, row.limits);
    EXPECT_EQ(r.exit_code, 1);
    // report_address gives the address printed in the report, or an empty string when the output
    // is not a report with this exception, program name and text.
    EXPECT_NE(report_address(r.out, row.exception, "bankbuild", row.text), "") << r.out;
    // One line on standard error names the file the failure was about.
    EXPECT_EQ(r.err, row.note + "\n");
    // Every file as it was (the old bank byte for byte), nothing added: no
    // temporary file is left behind.
    EXPECT_EQ(snapshot(dir), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, BankbuildFailure, testing::ValuesIn(kFailureRows),
                         [](const testing::TestParamInfo<FailureRow>& info) { return info.param.name; });

// The last step puts the two new files in place one after the other. When the
// second cannot replace its old file (here sfx.SDT is a mount point), the first
// gets its previous content back.
TEST(BankbuildCommit, SecondFileFailingPutsTheFirstBack) {
    TempDir dir;
    old_bank(dir);
    // Holds the same bytes as the old index, so the program sees the usual previous bank when it
    // reads sfx.SDT through the mount.
    write_file(dir / "sdt-mounted-over", kOldSdt);
    listing_with(dir, "good.wav");
    const auto before = snapshot(dir);
    // Linux refuses to rename a file onto a mount point with EBUSY, which is 16. Checks made
    // before the commit do not meet this, so the failure comes in the last step, after sfx.RAW has
    // been replaced.
    const BindMount bind{(dir / "sdt-mounted-over").string(), (dir / "sfx.SDT").string()};
    const ToolRun r = run_tool_in(kExe, dir.path(), {}, Limits{}, bind);
    // A special exit code that says the mount could not be set up, as on systems that do not allow
    // mount namespaces, and not that the program failed.
    if (r.exit_code == kNoMountNamespace) GTEST_SKIP() << "no mount namespace for this test here";
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(report_address(r.out, "EInOutError", "bankbuild", "I/O error 16"), "") << r.out;  // EBUSY
    EXPECT_EQ(r.err, "sfx.SDT and sfx.RAW: cannot put the new bank in place: I/O error 16\n");
    // The snapshot reads the real folder, where sfx.RAW must hold its old bytes again and no
    // temporary file may remain.
    EXPECT_EQ(snapshot(dir), before);
}

// A run removes the temporary files that killed runs of bankbuild left beside the
// bank (".cvx-bank-" and eight letters or digits) before it writes its own, and
// nothing else: not those of other programs, not look-alikes, and not one that a
// running program holds locked. A run that cannot open its listing removes nothing.
TEST(BankbuildStaleTemporaries, OnlyItsOwnAndOnlyStaleOnesAreRemoved) {
    struct Case {
        const char* name;
        bool listing;
    };
    for (const Case& c : {Case{"complete run", true}, Case{"run without a listing", false}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        old_bank(dir);
        if (c.listing) listing_with(dir, "good.wav");
        // Two names of the exact pattern: the prefix, then eight lower-case letters or digits.
        const std::vector<std::string> stale = {".cvx-bank-0a1b2c3d", ".cvx-bank-zz99zz99"};
        // In order: another prefix, seven characters instead of eight, upper-case letters, a name
        // of a different form, and a name that fits the pattern but is locked below. Only the lock
        // protects the last one.
        const std::vector<std::string> kept = {".cvx-save-0a1b2c3d", ".cvx-bank-0a1b2c3",
                                               ".cvx-bank-0A1B2C3D", "sfx.RAW.~1234-0", ".cvx-bank-held0000"};
        for (const std::string& name : stale) write_file(dir / name, "left by a killed run");
        for (const std::string& name : kept) write_file(dir / name, "not to be removed");
        // A run still going holds its temporary files locked.
        const int held = ::open((dir / ".cvx-bank-held0000").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        // The lock belongs to this open file and lasts until it is closed after the run. O_CLOEXEC
        // keeps the descriptor out of the started program, which therefore meets the lock as one
        // held by someone else.
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        const std::set<std::string> before = list_names(dir.path());

        const RunResult r = run_in(kExe, dir.path());
        ::close(held);
        EXPECT_EQ(r.exit_code, c.listing ? 0 : 1) << r.out;
        // The bank files were there before the run, so a complete build adds no name, and the two
        // stale files are the whole difference. Without a listing nothing may change.
        std::set<std::string> expected = before;
        if (c.listing) {
            for (const std::string& name : stale) expected.erase(name);
        }
        EXPECT_EQ(list_names(dir.path()), expected);
    }
}

// The report carries the address of the operation that failed, which tells failures apart even
// when exception and text are the same, as for the two read-only bank files. The first loop
// collects the addresses and the second compares chosen pairs.
TEST(BankbuildFailureSites, DifferentOperationsReportDifferentAddresses) {
    std::map<std::string, std::string> addresses;
    for (const FailureRow& row : kFailureRows) {
        TempDir dir;
        // A row with an address space limit is passed over before its setup runs; one whose setup
        // gives false is passed over after it. Neither gets an entry in the map.
        if (row.limits.address_space || !row.setup(dir)) continue;
        const RunResult r = run_in(kExe, dir.path(), row.limits);
        addresses[row.name] = report_address(r.out, row.exception, "bankbuild", row.text);
    }
    const std::vector<std::pair<std::string, std::string>> distinct = {
        {"MissingListing", "MissingWavInTheMiddle"},
        {"ReadOnlyIndex", "ReadOnlySampleFile"},
        {"WavShorterThanItsHeader", "WavShorterThanItsDataSize"},
    };
    for (const auto& [a, b] : distinct) {
        // operator[] creates an empty string for a row that has no entry, and report_address gives
        // one when the report does not match. Both must be ruled out first, or an empty address
        // would count as different from a real one.
        ASSERT_FALSE(addresses[a].empty()) << a;
        ASSERT_FALSE(addresses[b].empty()) << b;
        EXPECT_NE(addresses[a], addresses[b]) << a << " / " << b;
    }
    // The same operation fails in both rows, so the address must not depend on whether a previous
    // bank exists. The loop above has already shown that MissingListing has an address, so two
    // empty strings cannot pass here.
    EXPECT_EQ(addresses["MissingListing"], addresses["MissingListingAndBank"]);
}

}  // namespace
}  // namespace cvx::test
