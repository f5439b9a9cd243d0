// The little-endian readers and writers against a table of values and their bytes
// (both directions, at the edges of each byte and of the signed and unsigned
// ranges), at an unaligned place between bytes that must stay untouched.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "bytes/little_endian.h"

namespace cvx {
namespace {

template <std::size_t N, typename Value>
struct Case {
    Value value;
    std::array<unsigned char, N> bytes;  // lowest first
};

constexpr Case<2, std::uint16_t> k16[] = {
    {0x0000, {0x00, 0x00}}, {0x0001, {0x01, 0x00}}, {0x007F, {0x7F, 0x00}}, {0x0080, {0x80, 0x00}},
    {0x00FF, {0xFF, 0x00}}, {0x0100, {0x00, 0x01}}, {0x1234, {0x34, 0x12}}, {0x7FFF, {0xFF, 0x7F}},
    {0x8000, {0x00, 0x80}}, {0xFF00, {0x00, 0xFF}}, {0xFFFE, {0xFE, 0xFF}}, {0xFFFF, {0xFF, 0xFF}},
};

constexpr Case<4, std::uint32_t> k32[] = {
    {0x00000000u, {0x00, 0x00, 0x00, 0x00}}, {0x00000001u, {0x01, 0x00, 0x00, 0x00}},
    {0x000000FFu, {0xFF, 0x00, 0x00, 0x00}}, {0x00000100u, {0x00, 0x01, 0x00, 0x00}},
    {0x0000FFFFu, {0xFF, 0xFF, 0x00, 0x00}}, {0x00010000u, {0x00, 0x00, 0x01, 0x00}},
    {0x00FF0000u, {0x00, 0x00, 0xFF, 0x00}}, {0x01000000u, {0x00, 0x00, 0x00, 0x01}},
    {0x12345678u, {0x78, 0x56, 0x34, 0x12}}, {0x7FFFFFFFu, {0xFF, 0xFF, 0xFF, 0x7F}},
    {0x80000000u, {0x00, 0x00, 0x00, 0x80}}, {0x80000001u, {0x01, 0x00, 0x00, 0x80}},
    {0xFF000000u, {0x00, 0x00, 0x00, 0xFF}}, {0xFFFFFFFEu, {0xFE, 0xFF, 0xFF, 0xFF}},
    {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF}},
};

// The bytes of a case at offset 1 of a buffer whose other bytes are kGuard.
constexpr unsigned char kGuard = 0xA5;
template <std::size_t N>
std::array<unsigned char, N + 2> placed(const std::array<unsigned char, N>& bytes) {
    std::array<unsigned char, N + 2> buffer;
    buffer.fill(kGuard);
    for (std::size_t i = 0; i < N; ++i) buffer[1 + i] = bytes[i];
    return buffer;
}

TEST(LittleEndian, Read16TakesTheLowByteFirst) {
    for (const auto& c : k16) {
        const auto buffer = placed(c.bytes);
        EXPECT_EQ(read_le16(buffer.data() + 1), c.value) << std::hex << c.value;
    }
}

TEST(LittleEndian, Read32TakesTheLowestByteFirst) {
    for (const auto& c : k32) {
        const auto buffer = placed(c.bytes);
        EXPECT_EQ(read_le32(buffer.data() + 1), c.value) << std::hex << c.value;
    }
}

TEST(LittleEndian, Write16PutsTheLowByteFirstAndNothingElse) {
    for (const auto& c : k16) {
        std::array<unsigned char, 4> buffer;
        buffer.fill(kGuard);
        write_le16(buffer.data() + 1, c.value);
        EXPECT_EQ(buffer, placed(c.bytes)) << std::hex << c.value;
    }
}

TEST(LittleEndian, Write32PutsTheLowestByteFirstAndNothingElse) {
    for (const auto& c : k32) {
        std::array<unsigned char, 6> buffer;
        buffer.fill(kGuard);
        write_le32(buffer.data() + 1, c.value);
        EXPECT_EQ(buffer, placed(c.bytes)) << std::hex << c.value;
    }
}

// Every 16-bit value, and 32-bit values with every byte at every place, come back
// as they were written.
TEST(LittleEndian, WhatIsWrittenReadsBack) {
    unsigned char b[4];
    for (std::uint32_t v = 0; v <= 0xFFFF; ++v) {
        write_le16(b, static_cast<std::uint16_t>(v));
        ASSERT_EQ(read_le16(b), v);
    }
    for (int shift = 0; shift < 32; shift += 8)
        for (std::uint32_t byte = 0; byte <= 0xFF; ++byte) {
            const std::uint32_t v = (byte << shift) | (0x01020304u & ~(0xFFu << shift));
            write_le32(b, v);
            ASSERT_EQ(read_le32(b), v) << std::hex << v;
        }
}

}  // namespace
}  // namespace cvx
