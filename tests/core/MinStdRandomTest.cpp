/*
 * Checks MinStdRandom against known values: seed 1 must give the minimal standard sequence, and
 * Uniform must scale a state by kScale. A parameterized suite checks how each int32 seed becomes a
 * starting state by comparing the first three outputs with std::minstd_rand started from that
 * state.
 */
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "tests/support/RowName.h"

#include "core/morph/MinStdRandom.h"

TEST(MinStdRandom, SequenceFromSeedOne)
{
    MinStdRandom random(1);
    for (const std::int32_t expected : {48271, 182605794, 1291394886, 1914720637, 2078669041}) {
        EXPECT_EQ(random.Next(), expected);
    }
    // Calls 6 through 9999 are thrown away, so the next call is the 10000th.
    for (int i = 6; i < 10000; ++i) {
        random.Next();
    }
    EXPECT_EQ(random.Next(), 399268537);
    // Uniform: the same first state, 48271, times the scale.
    EXPECT_EQ(MinStdRandom(1).Uniform(), 2.2477936010098986e-05);
}

// The scale, and the extremes of Uniform, strictly inside (0, 1).
static_assert(MinStdRandom::kScale == 4.656612875245797e-10);
static_assert(2147483646.0 * MinStdRandom::kScale == 0.9999999995343387);

namespace {

struct SeedCase {
    const char* name;
    std::int32_t seed;
    std::uint32_t state; // what the generator starts from
};

class SeedMapping : public testing::TestWithParam<SeedCase> {};

} // namespace

// Every seed lands in 1..2147483646, where the generator never reaches 0.
TEST_P(SeedMapping, GivesAStateInTheGeneratorsRange)
{
    const SeedCase& c = GetParam();
    MinStdRandom random(c.seed);
    // std::minstd_rand uses the same multiplier, 48271, and the same modulus, 2147483647, so equal
    // outputs show that the two start from the same state.
    std::minstd_rand expected(c.state);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(static_cast<std::uint32_t>(random.Next()), expected());
    }
}

// The rows show the mapping: -5 gives 2147483647 - 5 = 2147483642; INT32_MAX and -2147483647 fall
// to 0 and become 1, as seed 0 does; INT32_MIN gives 2147483646.
INSTANTIATE_TEST_SUITE_P(Seeds, SeedMapping,
                         testing::Values(SeedCase{"Zero", 0, 1}, SeedCase{"Positive", 12345, 12345},
                                         SeedCase{"Negative", -5, 2147483642},
                                         SeedCase{"LargestState", 2147483646, 2147483646},
                                         SeedCase{"Modulus", std::numeric_limits<std::int32_t>::max(), 1},
                                         SeedCase{"NegativeModulus", -2147483647, 1},
                                         SeedCase{"Lowest", std::numeric_limits<std::int32_t>::min(), 2147483646}),
                         RowName());
