// copy_sample both ways it moves bytes: inside the kernel between two files of
// one file system, and through its buffer into a file on another file system,
// which the kernel does not copy to. Either way the same bytes arrive, a range
// that the source does not hold fails as the same read before anything is
// written, and a buffer that cannot be obtained fails first.

#include "soundbank/sample_copy.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "soundbank/failure.h"
#include "test_support/temp_dir.h"

namespace cvx {
namespace {

using test::TempDir;

// Twenty bytes, all different, so that a copy from a wrong offset cannot match by chance. Valid
// offsets run from 0 to 19.
const std::string kSource = "0123456789abcdefghij";

// Where the copy goes: beside the source, or on another file system when there is one.
std::vector<std::optional<test::fs::path>> destinations() {
    // An empty entry stands for the source's own folder and is present in every run. Without a
    // second file system it is the only one, and the copy across file systems is not exercised.
    std::vector<std::optional<test::fs::path>> folders = {std::nullopt};
    if (const auto other = test::other_file_system_folder()) folders.push_back(other);
    return folders;
}

std::string describe(const std::optional<test::fs::path>& elsewhere) {
    return elsewhere ? "into " + elsewhere->string() + ", " : "beside the source, ";
}

// Takes the place of allocate_sample where a test wants the buffer to fail. It has no return value
// because fail_out_of_memory leaves by throwing.
std::unique_ptr<unsigned char[]> no_memory(std::size_t, const Where& where) { fail_out_of_memory(where); }

// The defaults describe a copy that went through; kind, error, site and note carry meaning only
// when failed is set.
struct Outcome {
    bool failed = false;
    FailureKind kind = FailureKind::InOut;
    int error = 0;
    std::uint32_t site = 0;
    std::string arrived;
    std::string note;
};

// Copies one range into a new file and reports what happened as a value, so that a test can check
// a failure and the bytes written together. The folders are removed when the function returns,
// hence arrived holds the content and not a path.
Outcome copy(const std::optional<test::fs::path>& elsewhere, std::int64_t offset, std::size_t size,
             SampleBufferSource obtain = allocate_sample) {
    TempDir dir;
    const std::unique_ptr<TempDir> other = elsewhere ? std::make_unique<TempDir>(*elsewhere) : nullptr;
    const test::fs::path to_path = (other ? *other : dir) / "to";
    test::write_file(dir / "from", kSource);
    File from = open_for_reading(dir / "from");
    File to = create_for_writing(to_path);
    Outcome outcome;
    try {
        copy_sample(from, offset, size, to, {"from.wav", "sfx.RAW"}, obtain);
    } catch (const ToolFailure& failure) {
        // Overwrites every field at once in the order of declaration; the empty string is for
        // arrived, which is filled in below on both paths.
        outcome = {true, failure.kind(), failure.error(), failure.site(), "", failure.note()};
    }
    // Closed before the file is read back, so that the content compared is that of the finished
    // file.
    close_file(to);
    outcome.arrived = test::read_file(to_path);
    return outcome;
}

TEST(CopySample, BothWaysCopyTheRange) {
    struct Case {
        std::int64_t offset;
        std::size_t size;
    };
    for (const auto& elsewhere : destinations()) {
        // The whole file, one byte inside it, its last byte, and a stretch that leaves bytes over
        // at both ends: 3 + 15 stops at 18 of 20.
        for (const Case c : {Case{0, 20}, Case{5, 1}, Case{19, 1}, Case{3, 15}}) {
            SCOPED_TRACE(describe(elsewhere) + std::to_string(c.offset) + "+" + std::to_string(c.size));
            const Outcome outcome = copy(elsewhere, c.offset, c.size);
            EXPECT_FALSE(outcome.failed);
            EXPECT_EQ(outcome.arrived, kSource.substr(static_cast<std::size_t>(c.offset), c.size));
        }
    }
}

TEST(CopySample, MissingRangeIsOneFailedReadWithNothingWritten) {
    struct Case {
        const char* name;
        std::int64_t offset;
        std::size_t size;
        const char* note;
    };
    // The first range misses by a single byte, as 10 + 11 is 21 of 20. A negative offset has its
    // own note but the same error as the others.
    const Case cases[] = {
        {"one byte past the end", 10, 11,
         "from.wav: the file ends before the end of the sample (11 bytes from byte 10)"},
        {"starting at the end", 20, 1,
         "from.wav: the file ends before the end of the sample (1 bytes from byte 20)"},
        {"starting past the end", 100, 5,
         "from.wav: the file ends before the end of the sample (5 bytes from byte 100)"},
        {"negative offset", -1, 5, "from.wav: the sample would start before the file (at byte -1)"},
    };
    // Zero means that no failure has been seen yet. The first one sets the site, and all later
    // ones, for either destination, must report the same.
    std::uint32_t site = 0;
    for (const auto& elsewhere : destinations()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(describe(elsewhere) + c.name);
            const Outcome outcome = copy(elsewhere, c.offset, c.size);
            ASSERT_TRUE(outcome.failed);
            EXPECT_EQ(outcome.kind, FailureKind::InOut);
            EXPECT_EQ(outcome.error, kErrorReadBeyondEnd);
            EXPECT_EQ(outcome.arrived, "");
            EXPECT_EQ(outcome.note, c.note);
            if (site == 0) site = outcome.site;
            EXPECT_EQ(outcome.site, site) << "another place reported";
        }
    }
}

TEST(CopySample, NoMemoryForTheBufferComesBeforeTheRange) {
    for (const auto& elsewhere : destinations()) {
        // For 10 bytes out of 20, offset 0 is a good range, 15 runs past the end and -1 starts
        // before the file. All three must fail for memory, which shows that the buffer is obtained
        // before the range is looked at, and also where the kernel could copy without it.
        for (const std::int64_t offset : {std::int64_t{0}, std::int64_t{15}, std::int64_t{-1}}) {
            SCOPED_TRACE(describe(elsewhere) + "offset " + std::to_string(offset));
            const Outcome outcome = copy(elsewhere, offset, 10, no_memory);
            ASSERT_TRUE(outcome.failed);
            EXPECT_EQ(outcome.kind, FailureKind::OutOfMemory);
            EXPECT_EQ(outcome.arrived, "");
            EXPECT_EQ(outcome.note, "from.wav: cannot hold a sample of 10 bytes: Out of memory");
        }
    }
}

// A write that fails is the destination's: its note names that file.
TEST(CopySample, FullDiskNamesTheDestination) {
    if (!test::fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    test::write_file(dir / "from", kSource);
    File from = open_for_reading(dir / "from");
    // /dev/full opens like a file but refuses every write with "no space left". The range is a
    // good one, so the write is the only step left to fail.
    File to = create_for_writing("/dev/full");
    try {
        copy_sample(from, 0, 10, to, {"from.wav", "sfx.RAW"});
        ADD_FAILURE() << "copied into a full disk";
    } catch (const ToolFailure& failure) {
        EXPECT_EQ(failure.error(), kErrorDiskFull);
        EXPECT_EQ(failure.note(), "sfx.RAW: cannot write: Disk full");
    }
}

}  // namespace
}  // namespace cvx
