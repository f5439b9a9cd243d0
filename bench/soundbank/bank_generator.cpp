// Writes a synthetic sound bank (sfx.SDT + sfx.RAW) for the benchmarks:
//   sb_bank_generator <folder> <count> <min size> <max size> [largest size] [seed]
// Sample sizes are even and uniform in [min, max]; when a largest size is given,
// one sample in the middle of the bank has that size. Samples lie back to back.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "soundbank/formats.h"

namespace {

std::uint64_t number(const char* text) { return std::strtoull(text, nullptr, 0); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: " << argv[0]
                  << " <folder> <count> <min size> <max size> [largest size] [seed]\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::uint64_t count = number(argv[2]);
    const std::uint64_t min_size = number(argv[3]);
    const std::uint64_t max_size = number(argv[4]);
    const std::uint64_t largest = argc > 5 ? number(argv[5]) : 0;
    const std::uint64_t seed = argc > 6 ? number(argv[6]) : 1;
    if (min_size > max_size || max_size > 0x7FFFFFFF || largest > 0x7FFFFFFF) {
        std::cerr << "sizes out of range\n";
        return 2;
    }

    std::mt19937_64 gen(seed);
    std::uniform_int_distribution<std::uint64_t> size_of(min_size / 2, max_size / 2);
    std::ofstream sdt(folder / "sfx.SDT", std::ios::binary | std::ios::trunc);
    std::ofstream raw(folder / "sfx.RAW", std::ios::binary | std::ios::trunc);
    if (!sdt || !raw) {
        std::cerr << "cannot create the bank in " << folder << "\n";
        return 1;
    }

    std::vector<std::uint64_t> chunk(1 << 17);  // 1 MiB of sample data at a time
    std::uint64_t offset = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t size = (largest && i == count / 2) ? largest : size_of(gen) * 2;
        if (offset + size > 0x7FFFFFFF) {
            std::cerr << "the bank would exceed 2 GiB\n";
            return 1;
        }
        cvx::SdtRecord record;
        record.offset = static_cast<std::int32_t>(offset);
        record.size = static_cast<std::int32_t>(size);
        record.sample_rate = (i % 3 == 0) ? 22050 : 11025;
        record.unknown1 = static_cast<std::int32_t>(i % 7) - 1;
        record.unknown2 = -1;
        const auto bytes = cvx::write_sdt_record(record);
        sdt.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

        for (std::uint64_t left = size; left > 0;) {
            const std::uint64_t n = std::min<std::uint64_t>(left, chunk.size() * 8);
            for (std::uint64_t w = 0; w < (n + 7) / 8; ++w) chunk[w] = gen();
            raw.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(n));
            left -= n;
        }
        offset += size;
    }
    sdt.close();
    raw.close();
    if (!sdt || !raw) {
        std::cerr << "writing the bank failed\n";
        return 1;
    }
    std::cout << count << " samples, " << offset << " bytes\n";
    return 0;
}
