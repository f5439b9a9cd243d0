#include <gtest/gtest.h>

#include <cmath>

#include "cli/seeded_random.h"

namespace cvx::cli {
namespace {

// SplitMix64's outputs: the first five for seed 0 (the values published with the
// algorithm's reference code) and the first three for seed 1234567 (worked out
// apart, with arbitrary-precision integers).
TEST(SeededRandom, GivesSplitMix64sKnownOutputs) {
    struct Case {
        std::uint64_t seed;
        std::vector<std::uint64_t> outputs;
    } cases[] = {
        {0,
         {0xe220a8397b1dcdafull, 0x6e789e6aa1b965f4ull, 0x06c45d188009454full, 0xf88bb8a8724c81ecull,
          0x1b39896a51a8749bull}},
        {1234567, {0x599ed017fb08fc85ull, 0x2c73f08458540fa5ull, 0x883ebce5a3f27c77ull}},
    };
    for (const Case& c : cases) {
        SeededRandom random(c.seed);
        for (std::uint64_t expected : c.outputs) EXPECT_EQ(random.next_bits(), expected) << c.seed;
    }
}

TEST(SeededRandom, ValuesAreTheTop53BitsOverTwoToThe53) {
    SeededRandom bits(0), values(0);
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t b = bits.next_bits();
        const double r = values.next();
        EXPECT_EQ(r, std::ldexp(static_cast<double>(b >> 11), -53));
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
    // The first value for seed 0: 0xe220a8397b1dcdaf >> 11 over 2^53, worked out apart.
    EXPECT_EQ(SeededRandom(0).next(), 0.8833108082136426);
}

TEST(SeededRandom, SameSeedSameSequenceOtherSeedOther) {
    SeededRandom a(42), b(42), c(43);
    int differing = 0;
    for (int i = 0; i < 8; ++i) {
        const double x = a.next();
        EXPECT_EQ(x, b.next());
        differing += x != c.next();
    }
    EXPECT_EQ(differing, 8);
}

}  // namespace
}  // namespace cvx::cli
