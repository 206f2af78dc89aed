/*
 * Checks the plane geometry the renderer maps through: Vec2 arithmetic, Rect2::FitAspect, which
 * grows a world rectangle to a screen's proportions, LinearMap2 built from a source and a target
 * rectangle, and ViewMapping, which sends kWorldRect onto a client area. Expected values in the
 * parameterised cases are exact and worked from the fitted world, so they are compared with plain
 * equality. Degenerate client sizes must still give a map with finite fields.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/RowName.h"

#include "core/geometry/LinearMap2.h"
#include "core/geometry/ViewMapping.h"

namespace {

// The second and fourth values run from height down to 0, so world y grows toward the top row
// while screen rows count downward.
Rect2 Screen(int width, int height)
{
    return {0.0, static_cast<double>(height), static_cast<double>(width), 0.0};
}

struct FitCase {
    const char* name;
    int width;
    int height;
    Rect2 world;
    Rect2 fitted;
};

class FitAspect : public testing::TestWithParam<FitCase> {};

struct MapCase {
    const char* name;
    int width;
    int height;
    // The expected sx, sy, ox and oy, in that order.
    LinearMap2 map;
};

class ViewMappingWorked : public testing::TestWithParam<MapCase> {};

struct SizeCase {
    const char* name;
    int width;
    int height;
};

class ViewMappingDegenerate : public testing::TestWithParam<SizeCase> {};

} // namespace

TEST(Vec2, OperationsReturnNewValuesInOperandOrder)
{
    const Vec2 a{3.0, 4.0};
    EXPECT_EQ(a.Subtract({1.0, 1.0}), (Vec2{2.0, 3.0}));
    EXPECT_EQ(a.Add({1.0, -6.0}), (Vec2{4.0, -2.0}));
    EXPECT_EQ(a.Scale(0.5), (Vec2{1.5, 2.0}));
    // `a` itself is unchanged after all three operations.
    EXPECT_EQ(a, (Vec2{3.0, 4.0}));
}

// The world grows in one direction to the screen's proportions, about its
// centre; a screen with a zero side leaves it as it is, normalised.
TEST_P(FitAspect, GrowsTheWorldToTheScreensProportions)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(Screen(c.width, c.height).FitAspect(c.world), c.fitted);
}

// Wide: 400 x 300 is 4:3, so the world's height of 15 needs a width of 20 and -5..5 grows to
// -10..10 about its centre. Tall: 200 x 600 is 1:3, so width 10 needs height 30 about the centre
// 7.5, giving -7.5..22.5. A zero side returns the world with its corners ordered.
INSTANTIATE_TEST_SUITE_P(
    Screens, FitAspect,
    testing::Values(FitCase{"Wide", 400, 300, kWorldRect, {-10.0, 0.0, 10.0, 15.0}},
                    FitCase{"Tall", 200, 600, kWorldRect, {-5.0, -7.5, 5.0, 22.5}},
                    FitCase{"Exact", 200, 300, kWorldRect, kWorldRect},
                    FitCase{"SwappedCorners", 400, 300, {5.0, 15.0, -5.0, 0.0}, {-10.0, 0.0, 10.0, 15.0}},
                    FitCase{"Empty", 0, 0, {5.0, 15.0, -5.0, 0.0}, kWorldRect},
                    FitCase{"NoWidth", 0, 300, kWorldRect, kWorldRect},
                    FitCase{"NoHeight", 400, 0, kWorldRect, kWorldRect}),
    RowName());

TEST(LinearMap2, SendsCornerToCorner)
{
    // sx = (0.75 - 0.25) / 1 = 0.5 and sy = 240 / 1; the offsets are the target's first corner,
    // and the centre (0.5, 0.5) lands on the target's centre (0.5, 0).
    const LinearMap2 morph(Rect2{0.0, 0.0, 1.0, 1.0}, Rect2{0.25, -120.0, 0.75, 120.0});
    EXPECT_EQ(morph.sx, 0.5);
    EXPECT_EQ(morph.sy, 240.0);
    EXPECT_EQ(morph.ox, 0.25);
    EXPECT_EQ(morph.oy, -120.0);
    EXPECT_EQ(morph.Apply({0.5, 0.5}), (Vec2{0.5, 0.0}));
}

TEST_P(ViewMappingWorked, MapsTheWorldOntoTheClientArea)
{
    const MapCase& c = GetParam();
    const LinearMap2 map = ViewMapping(0, 0, c.width, c.height);
    EXPECT_EQ(map.sx, c.map.sx);
    EXPECT_EQ(map.sy, c.map.sy);
    EXPECT_EQ(map.ox, c.map.ox);
    EXPECT_EQ(map.oy, c.map.oy);
}

// Wide: the fitted world -10..10 by 0..15 onto 400 x 300 gives sx = 400 / 20 = 20, sy = -300 / 15
// = -20, ox = 0 - (-10)(20) = 200 and oy = 300, so world y 0 lands on row 300 and y 15 on row 0.
INSTANTIATE_TEST_SUITE_P(ClientAreas, ViewMappingWorked,
                         testing::Values(MapCase{"Wide", 400, 300, {20.0, -20.0, 200.0, 300.0}},
                                         MapCase{"Tall", 200, 600, {20.0, -20.0, 100.0, 450.0}},
                                         MapCase{"Exact", 200, 300, {20.0, -20.0, 100.0, 300.0}},
                                         MapCase{"TallAndNarrow", 100, 400, {10.0, -10.0, 50.0, 275.0}},
                                         MapCase{"Empty", 0, 0, {0.0, 0.0, 0.0, 0.0}}),
                         RowName());

TEST_P(ViewMappingDegenerate, StaysFinite)
{
    const LinearMap2 map = ViewMapping(0, 0, GetParam().width, GetParam().height);
    // A zero side or a 3000:1 ratio must produce no infinity or NaN in any of the four fields.
    EXPECT_TRUE(std::isfinite(map.sx) && std::isfinite(map.sy) && std::isfinite(map.ox) && std::isfinite(map.oy));
}

INSTANTIATE_TEST_SUITE_P(ClientAreas, ViewMappingDegenerate,
                         testing::Values(SizeCase{"Empty", 0, 0}, SizeCase{"NoWidthOneHigh", 0, 1},
                                         SizeCase{"OneWideNoHeight", 1, 0}, SizeCase{"NoWidthTall", 0, 3000},
                                         SizeCase{"WideNoHeight", 3000, 0}, SizeCase{"OneWideTall", 1, 3000},
                                         SizeCase{"WideOneHigh", 3000, 1}),
                         RowName());
