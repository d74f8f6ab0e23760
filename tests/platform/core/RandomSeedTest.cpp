#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/core/Random.hpp"

namespace {

using platform::RandomGenerator;

// Neighbouring seeds give unrelated streams: the pairs (draw k of seed s, draw k of seed s + 1)
// fill an 8 x 8 grid as independent draws would. A linear spread of the seed puts the first
// draws of neighbours on a few lines of the grid instead (most cells empty).
TEST(RandomSeeding, NeighbouringSeedsGiveUnrelatedDraws) {
    constexpr int kSeeds = 1024;
    constexpr double kExpected = kSeeds / 64.0;
    for (int draw = 0; draw < 4; ++draw) {
        std::array<int, 64> cells{};
        for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
            RandomGenerator a(seed), b(seed + 1);
            float va = 0, vb = 0;
            for (int i = 0; i <= draw; ++i) {
                va = a.value();
                vb = b.value();
            }
            const int i = std::min(7, static_cast<int>(va * 8)), j = std::min(7, static_cast<int>(vb * 8));
            ++cells[i * 8 + j];
        }
        double chi2 = 0;
        for (int c : cells) chi2 += (c - kExpected) * (c - kExpected) / kExpected;
        // 63 degrees of freedom: independent draws stay below 110 but for 1 time in 5,000.
        EXPECT_LT(chi2, 110) << "draw " << draw;
        EXPECT_EQ(std::count(cells.begin(), cells.end(), 0), 0) << "draw " << draw;
    }
}

// The small seeds the player and the tests use: four picks among four do not all fall alike
// (seed 1 gave 2, 2, 2, 2).
TEST(RandomSeeding, SmallSeedsFirstPicksSpread) {
    int alike = 0;
    for (std::uint32_t seed = 0; seed < 8; ++seed) {
        RandomGenerator g(seed);
        const int first = g.Range(0, 4);
        bool same = true;
        for (int i = 0; i < 3; ++i) same = same && g.Range(0, 4) == first;
        alike += same;
    }
    EXPECT_EQ(alike, 0);
}

TEST(RandomSeeding, SameSeedSameStream) {
    RandomGenerator a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextUInt(), b.NextUInt());
}

}  // namespace
