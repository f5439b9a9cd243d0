// The whole-file read at sizes around its chunk size and its failures, and the
// whole-file write through SaveFile.

#include "files/whole_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "test_support/temp_dir.h"

namespace cvx::files {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// The second term keeps the bytes from repeating every 256: bytes 64 KiB apart agree in i * 131
// but differ by 5 or 6 through i / 251, so a chunk that lands in another chunk's place shows up.
std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

TEST(ReadWholeFile, ReadsEveryByteAtEverySize) {
    TempDir dir;
    constexpr std::size_t kChunk = 64 * 1024;
    // kChunk and 1 << 20 fill the read buffer exactly, so the end only shows in a further read
    // that gets 0 bytes; the other sizes end in a short read.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, kChunk - 1, kChunk, kChunk + 1, 3 * kChunk + 7,
                             std::size_t{1} << 20}) {
        SCOPED_TRACE(size);
        const std::string bytes = pattern(size);
        test::write_file(dir / "f", bytes);
        std::string data = "stale";
        ASSERT_EQ(read_whole_file((dir / "f").string(), data), 0);
        EXPECT_TRUE(data == bytes) << "read " << data.size() << " bytes";
    }
}

TEST(ReadWholeFile, FailuresGiveTheSystemsNumberAndNoData) {
    TempDir dir;
    test::write_file(dir / "file", "x");
    fs::create_directory(dir / "folder");
    struct Case {
        std::string path;
        Error error;
    };
    // The length 9 keeps the NUL and the tail in the last path; built from the literal alone, it
    // would be just "file".
    const Case cases[] = {
        {(dir / "missing").string(), ENOENT},
        {(dir / "no folder/file").string(), ENOENT},
        {(dir / "file/below a file").string(), ENOTDIR},
        {(dir / "folder").string(), EISDIR},
        {"", EINVAL},
        {std::string("file\0tail", 9), EINVAL},
    };
    for (const Case& c : cases) {
        std::string data = "stale";
        EXPECT_EQ(read_whole_file(c.path, data), c.error) << c.path;
        EXPECT_EQ(data, "") << c.path;
    }
}

TEST(WriteWholeFile, WritesAndReadsBack) {
    TempDir dir;
    // Each later round writes over the file of the round before, and 300000 bytes take several
    // reads to get back.
    for (std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{300000}}) {
        const std::string bytes = pattern(size);
        ASSERT_EQ(write_whole_file((dir / "f").string(), bytes), 0);
        std::string data;
        ASSERT_EQ(read_whole_file((dir / "f").string(), data), 0);
        EXPECT_TRUE(data == bytes) << size;
        // A temporary file left beside the target would show up as a second name.
        EXPECT_EQ(test::list_names(dir.path()), (std::set<std::string>{"f"}));
    }
    EXPECT_EQ(write_whole_file((dir / "missing/f").string(), "x"), ENOENT);
}

}  // namespace
}  // namespace cvx::files
