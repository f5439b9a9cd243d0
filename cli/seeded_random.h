#pragma once
// The random source of `random --seed S`: SplitMix64 (Steele, Lea and Flood, 2014),
// whose output for a seed is fixed by its few integer operations on every machine
// and C++ library. Each value is the top 53 bits of the next 64-bit output times
// 2^-53, so 0 <= r < 1 exactly, with no library distribution in between.

#include <cstdint>

#include "editing/random_skin.h"

namespace cvx::cli {

class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    // The next 64-bit output of SplitMix64.
    std::uint64_t next_bits();
    double next() override;

private:
    std::uint64_t state_;
};

}  // namespace cvx::cli
