// bankbuild --check run for real: one line per finding on standard output in
// listing order, then the summary; exit code 0 only when the bank would build
// with no line skipped; and nothing in the folder written, created, removed or
// renamed, the previous bank and stale temporary files of a killed run included.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "test_support/tool_harness.h"

namespace cvx::test {
namespace {

const std::string kExe = BANKBUILD_EXE;

// Records every change made to the entries of a folder while it lives: a file
// created, written (or opened for writing), removed, renamed or given other
// attributes. The kernel queues the events as the changes happen, so once the
// program that made them has ended, they are all there to read.
class FolderChanges {
public:
    explicit FolderChanges(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0)
            watch_ = ::inotify_add_watch(fd_, folder.c_str(),
                                         IN_CREATE | IN_DELETE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO |
                                             IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF);
    }
    ~FolderChanges() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    bool watching() const { return fd_ >= 0 && watch_ >= 0; }

    // The names of the entries changed so far.
    std::vector<std::string> names() {
        std::vector<std::string> changed;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                changed.push_back(event->len ? std::string(event->name) : std::string("<the folder>"));
                p += sizeof(inotify_event) + event->len;
            }
        }
        return changed;
    }

private:
    int fd_;
    int watch_ = -1;
};

// Each entry of a folder: a file's content (a large sparse one's size and time of
// change instead), or "<not a file>".
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string& seen = files[e.path().filename().string()];
        if (!e.is_regular_file()) {
            seen = "<not a file>";
        } else if (e.file_size() > (1u << 20)) {
            seen = std::to_string(e.file_size()) + " bytes, changed " +
                   std::to_string(e.last_write_time().time_since_epoch().count());
        } else {
            seen = read_file(e.path());
        }
    }
    return files;
}

// A file of `size` bytes that takes no room on the disk: a canonical header
// whose data size claims the rest.
void sparse_wav(const fs::path& path, std::uint32_t data_size) {
    write_file(path, wav_header(data_size, 22050));
    fs::resize_file(path, 44 + std::uintmax_t{data_size});
}

struct CheckCase {
    const char* name;
    std::function<void(const TempDir&)> setup;
    std::string out;  // standard output, whole
    int exit_code;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

void previous_bank(const TempDir& d) {
    write_file(d / "sfx.SDT", sdt_bytes({{0, 3, 8000, 1, 2}}));
    write_file(d / "sfx.RAW", "old");
    // Left by a killed run; a check leaves them where they are.
    write_file(d / ".cvx-bank-0a1b2c3d", "stale");
    write_file(d / ".cvx-bank-zz99zz99", "stale");
}

const std::string kStereo =
    riff_wave(chunk("LIST", "INFOsoftware") + chunk("fmt ", fmt_body(1, 2, 48000, 24)) +
              chunk("data", pcm24({256, 256, 512, 512, 768, 768})));

const CheckCase kCases[] = {
    {"EveryKindOfFinding",
     [](const TempDir& d) {
         previous_bank(d);
         write_file(d / "good.wav", wav_file(pcm16({1, 2, 3}), 22050));
         write_file(d / "stereo.wav", kStereo);
         write_file(d / "adpcm.wav", riff_wave(chunk("fmt ", fmt_body(2, 1, 22050, 4) + le16(2) + "xx") +
                                               chunk("data", "abcd")));
         write_file(d / "short.wav", wav_header(100, 8000) + "only this");
         fs::create_directory(d / "folder.wav");
         sparse_wav(d / "big.wav", 0x60000000u);
         write_file(d / "sfx.INF", listing_header() +
                                       "good.wav\t0\t-1\r\n"    // 9
                                       "stereo.wav\t1\t2\r\n"   // 10
                                       "sfx00001.wav 0 -1\r\n"  // 11
                                       "name.wav\t5\r\n"        // 12
                                       "x.wav\t1O0\t-1\r\n"     // 13
                                       "x.wav\t0\t$\r\n"        // 14
                                       "missing.wav\t0\t0\r\n"  // 15
                                       "adpcm.wav\t0\t0\r\n"    // 16
                                       "short.wav\t0\t0\r\n"    // 17
                                       "folder.wav\t0\t0\r\n"   // 18
                                       "; a comment\r\n"        // 19
                                       "\r\n"                   // 20
                                       "big.wav\t0\t0\r\n"      // 21
                                       "big.wav\t0\t0\r\n"      // 22: past 2 GiB
                                       "c\x01tl.wav\t0\t0\r\n"  // 23
                                       "x.wav\t0\t" +
                                       std::string(400, '7') + "\n"  // 24
         );
     },
     "stereo.wav: 48000 Hz stereo 24-bit PCM, mixed down to 16-bit mono\n"
     "sfx.INF:11: skipped: no TAB after the file name\n"
     "sfx.INF:12: skipped: no TAB after the first value\n"
     "sfx.INF:13: skipped: bad number \"1O0\"\n"
     "sfx.INF:14: skipped: bad number \"$\"\n"
     "missing.wav: cannot open: File not found\n"
     "adpcm.wav: cannot convert format tag 0x0002 (Microsoft ADPCM) to 16-bit mono PCM\n"
     "short.wav: the file ends before the end of the sample (100 bytes from byte 44)\n"
     "folder.wav: cannot open: File access denied\n"
     "big.wav: the bank would pass 2 GiB with this sample of 1610612736 bytes\n"
     "c\\x01tl.wav: cannot open: File not found\n"
     "sfx.INF:24: skipped: bad number \"" +
         std::string(300, '7') + "\xE2\x80\xA6\"\n" + "4 samples, 3221225484 bytes of sample data\n",
     1},
    {"ABankThatBuildsWithConversions",
     [](const TempDir& d) {
         previous_bank(d);
         write_file(d / "good.wav", wav_file(pcm16({1, 2, 3}), 22050));
         write_file(d / "stereo.wav", kStereo);
         write_file(d / "sfx.INF", listing_header() +
                                       "stereo.wav\t0\t-1\r\n; fine\r\ngood.wav\t1\t1\r\n"
                                       "stereo.wav\t2\t2\r\n");
     },
     "stereo.wav: 48000 Hz stereo 24-bit PCM, mixed down to 16-bit mono\n"
     "stereo.wav: 48000 Hz stereo 24-bit PCM, mixed down to 16-bit mono\n"
     "3 samples, 18 bytes of sample data\n",
     0},
    {"OneSample",
     [](const TempDir& d) {
         write_file(d / "good.wav", wav_file(pcm16({1, 2, 3}), 22050));
         write_file(d / "sfx.INF", "good.wav\t0\t-1");
     },
     "1 sample, 6 bytes of sample data\n", 0},
    {"OnlyCommentsMakeAnEmptyBank",
     [](const TempDir& d) {
         previous_bank(d);
         write_file(d / "sfx.INF", listing_header() + "\r\n  ; indented\r\n");
     },
     "0 samples, 0 bytes of sample data\n", 0},
    {"LinesButNoEntry",
     [](const TempDir& d) {
         previous_bank(d);
         write_file(d / "sfx.INF", listing_header() + "sfx00000.wav 0 -1\r\nsfx00001.wav 0 -1\r\n");
     },
     "sfx.INF:9: skipped: no TAB after the file name\n"
     "sfx.INF:10: skipped: no TAB after the file name\n"
     "sfx.INF: no entry among its lines: line 9 skipped: no TAB after the file name (and 1 more skipped "
     "line)\n"
     "0 samples, 0 bytes of sample data\n",
     1},
    {"Utf16Listing",
     [](const TempDir& d) {
         previous_bank(d);
         write_file(d / "sfx.INF", std::string("\xFF\xFEg\0o\0o\0d\0", 10));
     },
     "sfx.INF: the listing is UTF-16 text (it starts with a byte-order mark); bankbuild reads single-byte "
     "(ANSI) "
     "text: save the listing as ANSI\n"
     "0 samples, 0 bytes of sample data\n",
     1},
};

class BankbuildCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(BankbuildCheck, PrintsItsFindingsAndWritesNothing) {
    const CheckCase& c = GetParam();
    TempDir dir;
    c.setup(dir);
    const auto before = snapshot(dir.path());
    FolderChanges changes(dir.path());
    ASSERT_TRUE(changes.watching()) << "inotify: " << errno;

    const ToolRun r = run_tool_in(kExe, dir.path(), {"--check"});
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(changes.names(), std::vector<std::string>{});
    EXPECT_EQ(snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Listings, BankbuildCheck, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

// Without a listing there is nothing to check: the failure report, as a build
// gives it, and still nothing written.
TEST(BankbuildCheckFailure, MissingListingIsReported) {
    TempDir dir;
    previous_bank(dir);
    const auto before = snapshot(dir.path());
    FolderChanges changes(dir.path());
    const ToolRun r = run_tool_in(kExe, dir.path(), {"--check"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(report_address(r.out, "EInOutError", "bankbuild", "File not found"), "") << r.out;
    EXPECT_EQ(r.err, "sfx.INF: cannot open: File not found\n");
    EXPECT_EQ(changes.names(), std::vector<std::string>{});
    EXPECT_EQ(snapshot(dir.path()), before);
}

// The bank files that a build could not replace: the check finds them without
// writing anything and fails, and the build that follows does fail on them and
// leaves the previous bank as it was.
struct RefusedBankCase {
    const char* name;
    std::function<bool(const TempDir&)> setup;  // false: the system cannot make the case
    RunAs user;
    std::string finding;     // the check's line about the bank's files
    std::string build_note;  // the build's line on standard error
};

void PrintTo(const RefusedBankCase& c, std::ostream* os) { *os << c.name; }

// A bank, a WAV file and a listing that builds, open to every user.
void buildable_bank(const TempDir& d) {
    write_file(d / "sfx.SDT", sdt_bytes({{0, 3, 8000, 1, 2}}));
    write_file(d / "sfx.RAW", "old");
    write_file(d / "good.wav", wav_file(pcm16({1, 2, 3}), 22050));
    write_file(d / "sfx.INF", listing_header() + "good.wav\t0\t-1\r\n");
    for (const char* name : {"sfx.SDT", "sfx.RAW"})
        fs::permissions(d / name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::group_write | fs::perms::others_read |
                                      fs::perms::others_write);
    fs::permissions(d.path(), fs::perms::all);
}

constexpr fs::perms kReadAndSearch = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

const std::string kFolderAdvice = "copy the files to a folder you may write to, or allow writing there";

const RefusedBankCase kRefusedBankCases[] = {
    {"ReadOnlyFolder",
     [](const TempDir& d) {
         buildable_bank(d);
         fs::permissions(d.path(), kReadAndSearch);
         return true;
     },
     RunAs::Unprivileged,
     "sfx.SDT and sfx.RAW: cannot replace: the current folder may not be written (File access denied): " +
         kFolderAdvice,
     "sfx.SDT: cannot write: File access denied"},
    // Root may write in any folder, but not in an immutable one.
    {"ImmutableFolder",
     [](const TempDir& d) {
         buildable_bank(d);
         return set_immutable(d.path(), true);
     },
     RunAs::TestUser,
     "sfx.SDT and sfx.RAW: cannot replace: the current folder may not be written (File access denied): " +
         kFolderAdvice,
     "sfx.SDT: cannot write: File access denied"},
    // The link is followed, as the build follows it: the file it leads to is
    // replaced, in the folder it lies in.
    {"IndexLinkedIntoAReadOnlyFolder",
     [](const TempDir& d) {
         buildable_bank(d);
         fs::create_directory(d / "disc");
         fs::rename(d / "sfx.SDT", d / "disc" / "sfx.SDT");
         fs::create_symlink("disc/sfx.SDT", d / "sfx.SDT");
         fs::permissions(d / "disc", kReadAndSearch);
         return true;
     },
     RunAs::Unprivileged,
     "sfx.SDT: cannot replace: the folder \"disc\" may not be written (File access denied): " + kFolderAdvice,
     "sfx.SDT: cannot write: File access denied"},
    {"ReadOnlySampleFile",
     [](const TempDir& d) {
         buildable_bank(d);
         fs::permissions(d / "sfx.RAW", fs::perms::owner_read | fs::perms::others_read);
         return true;
     },
     RunAs::TestUser, "sfx.RAW: cannot replace: File access denied: the file may not be written",
     "sfx.RAW: cannot write: File access denied"},
    {"IndexIsAFolder",
     [](const TempDir& d) {
         buildable_bank(d);
         fs::remove(d / "sfx.SDT");
         fs::create_directory(d / "sfx.SDT");
         return true;
     },
     RunAs::TestUser, "sfx.SDT: cannot replace: File access denied: it is a folder",
     "sfx.SDT: cannot write: File access denied"},
};

class BankbuildCheckOfTheBankFiles : public testing::TestWithParam<RefusedBankCase> {};

TEST_P(BankbuildCheckOfTheBankFiles, FindsWhatTheBuildRefuses) {
    const RefusedBankCase& c = GetParam();
    TempDir dir;
    if (!c.setup(dir)) GTEST_SKIP() << "the system cannot make this case here";
    const auto before = snapshot(dir.path());
    {
        FolderChanges changes(dir.path());
        ASSERT_TRUE(changes.watching()) << "inotify: " << errno;
        const ToolRun check = run_tool_in(kExe, dir.path(), {"--check"}, {}, {}, c.user);
        EXPECT_EQ(check.exit_code, 1) << check.out;
        EXPECT_EQ(check.out, c.finding + "\n1 sample, 6 bytes of sample data\n");
        EXPECT_EQ(check.err, "");
        EXPECT_EQ(changes.names(), std::vector<std::string>{});
        EXPECT_EQ(snapshot(dir.path()), before);
    }
    const ToolRun build = run_tool_in(kExe, dir.path(), {}, {}, {}, c.user);
    EXPECT_EQ(build.exit_code, 1) << build.out;
    EXPECT_NE(report_address(build.out, "EInOutError", "bankbuild", "File access denied"), "") << build.out;
    EXPECT_EQ(build.err, c.build_note + "\n");
    EXPECT_EQ(snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Refusals, BankbuildCheckOfTheBankFiles, testing::ValuesIn(kRefusedBankCases),
                         [](const testing::TestParamInfo<RefusedBankCase>& info) { return info.param.name; });

// A check says what a build then does: the same notes, the same samples.
TEST(BankbuildCheckAndBuild, AgreeOnNotesAndSize) {
    TempDir dir;
    write_file(dir / "good.wav", wav_file(pcm16({1, 2, 3}), 22050));
    write_file(dir / "stereo.wav", kStereo);
    write_file(dir / "sfx.INF", "good.wav\t0\t-1\r\nstereo.wav\t0\t-1\r\n");
    const ToolRun check = run_tool_in(kExe, dir.path(), {"--check"});
    ASSERT_EQ(check.exit_code, 0) << check.out;
    const ToolRun build = run_tool_in(kExe, dir.path());
    ASSERT_EQ(build.exit_code, 0) << build.out;
    EXPECT_EQ(check.out, build.err + "2 samples, " + std::to_string(read_file(dir / "sfx.RAW").size()) +
                             " bytes of sample data\n");
}

}  // namespace
}  // namespace cvx::test
