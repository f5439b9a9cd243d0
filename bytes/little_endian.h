#pragma once
// Little-endian integers in file bytes, as the sound bank, WAV and BMP formats
// store them. A reader takes the 2 or 4 bytes at `p`, lowest first; a writer puts
// a value's 2 or 4 bytes at `p`, lowest first, and touches no other byte. `p` must
// point at that many bytes; it needs no alignment. Byte by byte with shifts, so the
// host's byte order never matters and no file byte is cast to a wider type.
// Header only, C++ standard library only.

#include <cstdint>

namespace cvx {

// The 16-bit value whose low byte is p[0] and high byte p[1].
constexpr std::uint16_t read_le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(std::uint16_t{p[0]} | std::uint16_t{p[1]} << 8);
}

// The 32-bit value whose bytes are p[0] (lowest) to p[3] (highest).
constexpr std::uint32_t read_le32(const unsigned char* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

// Writes `v` into p[0] (low byte) and p[1] (high byte).
constexpr void write_le16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v & 0xFFu);
    p[1] = static_cast<unsigned char>(v >> 8);
}

// Writes `v` into p[0] (lowest byte) to p[3] (highest byte).
constexpr void write_le32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v & 0xFFu);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xFFu);
    p[2] = static_cast<unsigned char>((v >> 16) & 0xFFu);
    p[3] = static_cast<unsigned char>(v >> 24);
}

}  // namespace cvx
