/*
 * Tests three RestPolicy decisions as tables of named rows, each row's name reaching the test name
 * through RowName. Rests decides from a Sight and the user's Rules whether the animation should
 * rest. MonitorOf picks the monitor holding a window's centre. Covers gives one Cover per monitor
 * for the active window. Every table uses PixelRect as left, top, right, bottom, so {1920, 0,
 * 3200, 1024} is 1280 wide.
 */
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/RowName.h"

#include "core/animator/RestPolicy.h"

namespace {

using Cover = RestPolicy::Sight::Cover;

// One row for Rests: the Sight and Rules passed in and the expected answer. The empty Sight of
// "Seen" gives false, so its defaults stand for a surface that is shown, unlocked, on mains power
// and uncovered.
struct RestCase {
    const char* name;
    RestPolicy::Sight sight;
    RestPolicy::Rules rules;
    bool rests;
};

class Resting : public testing::TestWithParam<RestCase> {};

TEST_P(Resting, WhenNobodyCanSeeThePlantOrTheBatteryShouldLast)
{
    EXPECT_EQ(RestPolicy::Rests(GetParam().sight, GetParam().rules), GetParam().rests);
}

// A full-screen cover rests with any rules. A maximised one rests only with restWhenMaximised. A
// hidden surface or a lock rests. Battery rests unless runOnBattery, and runOnBattery still gives
// way to a full-screen cover.
INSTANTIATE_TEST_SUITE_P(
    Rules, Resting,
    testing::Values(
        RestCase{"Seen", {}, {}, false}, RestCase{"FullScreenWindowOver", {.cover = Cover::FullScreen}, {}, true},
        RestCase{"MaximisedWindowOver", {.cover = Cover::Maximised}, {}, false},
        RestCase{"MaximisedWhereAsked", {.cover = Cover::Maximised}, {.restWhenMaximised = true}, true},
        RestCase{"FullScreenWhereMaximisedAsked", {.cover = Cover::FullScreen}, {.restWhenMaximised = true}, true},
        RestCase{"SurfaceNotShown", {.surfaceShown = false}, {}, true}, RestCase{"Locked", {.locked = true}, {}, true},
        RestCase{"OnBattery", {.onBattery = true}, {}, true},
        RestCase{"OnBatteryAskedToRun", {.onBattery = true}, {.runOnBattery = true}, false},
        RestCase{
            "AskedToRunButCovered", {.cover = Cover::FullScreen, .onBattery = true}, {.runOnBattery = true}, true}),
    RowName());

// An empty optional in monitor means the window's centre is on no monitor.
struct PlaceCase {
    const char* name;
    PixelRect window;
    std::optional<std::size_t> monitor;
};

class WindowPlaces : public testing::TestWithParam<PlaceCase> {};

// Two monitors side by side, 1920 and 1280 wide.
constexpr PixelRect kMonitors[] = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};

TEST_P(WindowPlaces, AWindowIsOnTheMonitorOfItsCentre)
{
    EXPECT_EQ(RestPolicy::MonitorOf(GetParam().window, kMonitors), GetParam().monitor);
}

// MostlyLeft has its centre at x 1750, left of 1920, so it is on monitor 0. CentreOnTheSeam has
// its centre at exactly 1920, so a monitor's left edge counts as inside it and its right edge does
// not. CentreBelowTheRight has its centre at (2050, 1050), below the right monitor's bottom of
// 1024.
INSTANTIATE_TEST_SUITE_P(Windows, WindowPlaces,
                         testing::Values(PlaceCase{"Left", {0, 0, 1920, 1080}, 0},
                                         PlaceCase{"Right", {1920, 0, 3200, 1024}, 1},
                                         PlaceCase{"MostlyLeft", {1000, 0, 2500, 500}, 0},
                                         PlaceCase{"CentreOnTheSeam", {1910, 0, 1930, 10}, 1},
                                         PlaceCase{"CentreBelowTheRight", {2000, 1000, 2100, 1100}, std::nullopt}),
                         RowName());

// The first window covers 950 of 1000 rows, exactly 95%; the second covers 949, just under. An
// empty monitor is never covered, even by a window of any size.
TEST(RestPolicy, AWindowHidesAMonitorFromNinetyFivePercentOn)
{
    const PixelRect monitor{0, 0, 1000, 1000};
    EXPECT_TRUE(RestPolicy::CoversMostOf({0, 50, 1000, 1000}, monitor));
    EXPECT_FALSE(RestPolicy::CoversMostOf({0, 51, 1000, 1000}, monitor));
    EXPECT_TRUE(RestPolicy::CoversMostOf({-500, -500, 1500, 1500}, monitor)) << "larger than the monitor";
    EXPECT_FALSE(RestPolicy::CoversMostOf({0, 0, 1000, 1000}, {})) << "no monitor";
}

// From the rows, the first flag of an ActiveWindow marks it full screen and the second marks it
// maximised. FullScreenBy decides whether only that mark counts (Mark) or a window over most of
// its monitor counts too (MarkOrArea).
struct CoverCase {
    const char* name;
    std::optional<RestPolicy::ActiveWindow> active;
    RestPolicy::FullScreenBy by;
    std::vector<Cover> covers;
};

class ActiveWindowCovers : public testing::TestWithParam<CoverCase> {};

TEST_P(ActiveWindowCovers, OnlyTheMonitorItIsOn)
{
    EXPECT_EQ(RestPolicy::Covers(GetParam().active, kMonitors, GetParam().by), GetParam().covers);
}

// The right monitor less its top 20 rows: 1004 of 1024 rows, about 98%, so over the 95% line
// without being the whole monitor.
constexpr PixelRect kNearlyRight{1920, 20, 3200, 1024};
using enum RestPolicy::FullScreenBy;
// Only the monitor holding the window's centre gets a Cover other than None. OnNoMonitor shows
// that even a full-screen mark covers nothing when the centre is off every monitor.
INSTANTIATE_TEST_SUITE_P(
    Windows, ActiveWindowCovers,
    testing::Values(
        CoverCase{"None", std::nullopt, Mark, {Cover::None, Cover::None}},
        CoverCase{"FullScreen", {{kMonitors[0], true, true}}, Mark, {Cover::FullScreen, Cover::None}},
        CoverCase{"Maximised", {{kNearlyRight, false, true}}, Mark, {Cover::None, Cover::Maximised}},
        CoverCase{"Normal", {{kNearlyRight, false, false}}, Mark, {Cover::None, Cover::None}},
        CoverCase{"OverMostOfIt", {{kNearlyRight, false, true}}, MarkOrArea, {Cover::None, Cover::FullScreen}},
        CoverCase{"OnNoMonitor", {{{2000, 1000, 2100, 1100}, true, false}}, Mark, {Cover::None, Cover::None}}),
    RowName());

} // namespace
