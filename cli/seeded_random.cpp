/*
 * Steps one 64-bit state per draw, so equal seeds and equal call order give equal numbers.
 */
#include "seeded_random.h"

namespace cvx::cli {

std::uint64_t SeededRandom::next_bits() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double SeededRandom::next() { return static_cast<double>(next_bits() >> 11) * 0x1.0p-53; }

}  // namespace cvx::cli
