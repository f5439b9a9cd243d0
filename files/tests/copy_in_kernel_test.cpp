// copy_in_kernel on real files: which bytes land where, a range that the source
// does not hold, files it cannot copy between (the caller's cue to copy another
// way) and a destination that stops taking bytes part-way.

#include "files/file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "test_support/faults.h"
#include "test_support/temp_dir.h"

namespace cvx::files {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

File open_reading(const std::string& path) {
    File file;
    EXPECT_EQ(open_for_reading(path, file), 0) << path;
    return file;
}

File create_writing(const std::string& path) {
    File file;
    EXPECT_EQ(create_for_writing(path, file), 0) << path;
    return file;
}

TEST(CopyInKernel, CopiesTheRangeToTheCurrentPositionOrNothingWhenTheSourceIsShort) {
    struct Case {
        const char* name;
        std::int64_t offset;
        std::size_t count;
        std::size_t copied;
        const char* written;  // between "<" and ">" written around the copy
    };
    const Case cases[] = {
        {"whole source", 0, 10, 10, "<0123456789>"}, {"inside", 3, 4, 4, "<3456>"},
        {"up to the end", 7, 3, 3, "<789>"},         {"nothing at the end", 10, 0, 0, "<>"},
        {"one byte past the end", 7, 4, 0, "<>"},    {"starting past the end", 12, 1, 0, "<>"},
        {"empty past the end", 12, 0, 0, "<>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_file(dir / "from", "0123456789");
        File from = open_reading(dir / "from");
        File to = create_writing(dir / "to");
        ASSERT_EQ(to.write_all("<", 1), 0);
        std::size_t copied = 99;
        EXPECT_EQ(copy_in_kernel(from, c.offset, c.count, to, copied), 0);
        EXPECT_EQ(copied, c.copied);
        ASSERT_EQ(to.write_all(">", 1), 0);
        ASSERT_EQ(to.close(), 0);
        EXPECT_EQ(read_file(dir / "to"), c.written);
    }
}

// A source that is not a regular file, or a destination on another file system:
// nothing is copied, and the error says to copy another way.
TEST(CopyInKernel, WhatItCannotCopyIsLeftToTheCaller) {
    TempDir dir;
    write_file(dir / "file", "0123456789");
    {
        SCOPED_TRACE("from a pipe");
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
        File read_end = File::adopt(ends[0]);
        File write_end = File::adopt(ends[1]);
        ASSERT_EQ(write_end.write_all("abc", 3), 0);
        File to = create_writing(dir / "to");
        std::size_t copied = 99;
        const Error error = copy_in_kernel(read_end, 0, 3, to, copied);
        EXPECT_TRUE(cannot_copy_in_kernel(error)) << error;
        EXPECT_EQ(copied, 0u);
        char got[8];
        EXPECT_EQ(::read(ends[0], got, sizeof got), 3);  // still in the pipe
    }
    const auto elsewhere = test::other_file_system_folder();
    if (!elsewhere) GTEST_SKIP() << "no second file system to copy to";
    {
        SCOPED_TRACE("into another file system");
        TempDir other(*elsewhere);
        File from = open_reading(dir / "file");
        File to = create_writing(other / "to");
        std::size_t copied = 99;
        const Error error = copy_in_kernel(from, 2, 5, to, copied);
        EXPECT_TRUE(cannot_copy_in_kernel(error)) << error;
        EXPECT_EQ(copied, 0u);
        ASSERT_EQ(to.close(), 0);
        EXPECT_EQ(read_file(other / "to"), "");
    }
}

// A limit on file sizes stops the copy at the limit: what fits is copied and the
// failure is a real one (EFBIG), not one to copy around.
TEST(CopyInKernel, DestinationLimitStopsPartWayWithItsError) {
    TempDir dir;
    const std::string source(300, 'x');
    write_file(dir / "from", source);
    File from = open_reading(dir / "from");
    File to = create_writing(dir / "to");
    std::size_t copied = 0;
    Error error = 0;
    {
        test::FileSizeLimit limit(100);
        error = copy_in_kernel(from, 0, source.size(), to, copied);
    }
    EXPECT_EQ(error, EFBIG);
    EXPECT_FALSE(cannot_copy_in_kernel(error));
    EXPECT_EQ(copied, 100u);
    ASSERT_EQ(to.close(), 0);
    EXPECT_EQ(read_file(dir / "to"), source.substr(0, 100));
}

}  // namespace
}  // namespace cvx::files
