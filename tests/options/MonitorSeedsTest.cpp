/*
 * Checks how MonitorSeeds gives one seed to each monitor. Seeds count up from the first seed in
 * order of each monitor's corner: leftmost first, and topmost first where left edges are equal,
 * whatever order the system lists the monitors in. The dealt seeds come back in the listed order.
 * Counting wraps from the largest 32-bit value to the smallest, and a later deal carries on after
 * every seed already given.
 */
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/RowName.h"

#include "options/MonitorSeeds.h"

namespace {

constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();

struct DealCase {
    const char* name;
    std::int32_t first;
    std::vector<MonitorSeeds::Corner> corners; // in the order the system lists them
    std::vector<std::int32_t> expected;
};

class MonitorSeedsDealt : public testing::TestWithParam<DealCase> {};

TEST_P(MonitorSeedsDealt, GoLeftToRightThenTopToBottom)
{
    const DealCase& c = GetParam();
    MonitorSeeds seeds(c.first);
    EXPECT_EQ(seeds.Deal(c.corners), c.expected);
}

// In LeftOfTheOriginAndLower the corner at x -1280 is leftmost and takes -1, x 0 takes 0 and x
// 1920 takes 1; heights play no part while left edges differ.
INSTANTIATE_TEST_SUITE_P(
    Desktops, MonitorSeedsDealt,
    testing::Values(DealCase{"SideBySideLeftListedFirst", 7, {{0, 0}, {1920, 0}}, {7, 8}},
                    DealCase{"SideBySideRightListedFirst", 7, {{1920, 0}, {0, 0}}, {8, 7}},
                    DealCase{"StackedLowerListedFirst", 7, {{0, 1080}, {0, 0}}, {8, 7}},
                    DealCase{"LeftOfTheOriginAndLower", -1, {{0, 0}, {-1280, 300}, {1920, -200}}, {0, -1, 1}},
                    DealCase{"SameCornerInTheListedOrder", 7, {{0, 0}, {0, 0}}, {7, 8}},
                    DealCase{"WrapsPastTheLargestSeed",
                             kLargest,
                             {{800, 0}, {0, 0}},
                             {std::numeric_limits<std::int32_t>::min(), kLargest}}),
    RowName());

} // namespace

// A monitor plugged in later never takes a seed already given, even where
// it lands left of the others.
TEST(MonitorSeeds, LaterMonitorTakesTheNextSeedNotYetGiven)
{
    MonitorSeeds seeds(7);
    EXPECT_EQ(seeds.Deal(std::vector<MonitorSeeds::Corner>{{1920, 0}, {0, 0}}), (std::vector<std::int32_t>{8, 7}));
    // Next hands out 9 itself, so the monitor dealt afterwards gets 10 even though it lies left of
    // both others.
    EXPECT_EQ(seeds.Next(), 9);
    EXPECT_EQ(seeds.Deal(std::vector<MonitorSeeds::Corner>{{-1920, 0}}), std::vector<std::int32_t>{10});
}
