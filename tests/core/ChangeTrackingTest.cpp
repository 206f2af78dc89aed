/*
 * Checks that a BackBuffer with change tracking on draws exactly the same pixels as one with
 * tracking off, and that TakeChangedArea names every pixel changed since its previous call. The
 * long parameterised test drives both buffers with the rules of one PlantMotion through DrawFrame,
 * switches the fade weight at frame 200, swaps width and height at frame 300, and compares the two
 * pictures frame by frame. The smaller tests pin down what a fill, a fade that moves nothing, a
 * partial fade and a line report. Tests that check only later changes take and discard the area
 * their setup left.
 */
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/RowName.h"

#include "core/morph/PlantMotion.h"
#include "core/render/DrawFrame.h"
#include "tests/core/BufferTestSupport.h"

namespace {

// One picture size, with the fade weight used before frame 200 and the one used from then on.
struct Scenario {
    const char* name;
    int width;
    int height;
    std::uint8_t firstFade;
    std::uint8_t laterFade;
};

class ChangeTrackingScenario : public testing::TestWithParam<Scenario> {};

// Both buffers start with the style's background in every pixel of the picture, so tracked and
// plain are equal before the first frame.
std::unique_ptr<BackBuffer> FreshBuffer(int width, int height, BackBuffer::Tracking tracking)
{
    auto buffer = std::make_unique<BackBuffer>(width, height, tracking);
    buffer->FillRect(PlantStyle{}.backColor, 0, 0, width, height);
    return buffer;
}

// Compares only the Width() pixels of each row, 4 bytes each, so padding beyond the width never
// counts; b must be at least a's size.
bool SamePicture(BackBuffer& a, BackBuffer& b)
{
    for (int y = 0; y < a.Height(); ++y) {
        if (std::memcmp(&PixelAt(a, 0, y), &PixelAt(b, 0, y), static_cast<std::size_t>(a.Width()) * 4) != 0) {
            return false;
        }
    }
    return true;
}

// Each rectangle includes its left column and top row and excludes its right and bottom; an empty
// list contains no pixel.
bool Inside(const std::vector<PixelRect>& area, int x, int y)
{
    for (const PixelRect& r : area) {
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            return true;
        }
    }
    return false;
}

// Fills every pixel with a different colour, so that any fade moves them.
void Varied(BackBuffer& buffer)
{
    for (int y = 0; y < buffer.Height(); ++y) {
        for (int x = 0; x < buffer.Width(); ++x) {
            // x and y are cast to a byte, so columns and rows past 255 repeat colours.
            PixelAt(buffer, x, y) =
                PixelColor::FromBytes(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 255).value;
        }
    }
}

} // namespace

// Skipping settled tiles must never change a pixel: the tracked buffer equals
// one faded whole every frame, through a weight change and a resize; and the
// changed area it reports covers every pixel that changed.
TEST_P(ChangeTrackingScenario, SameFramesAsFadingEverythingAndItReportsEveryChange)
{
    const Scenario& run = GetParam();
    int width = run.width;
    int height = run.height;
    auto tracked = FreshBuffer(width, height, BackBuffer::Tracking::On);
    auto plain = FreshBuffer(width, height, BackBuffer::Tracking::Off);
    // `before` holds the tracked picture, padding included, as it was before each frame; the take
    // right after setup discards the fill's report so the first frame is checked alone.
    std::vector<std::uint32_t> before;
    (void)tracked->TakeChangedArea();

    // A fixed seed gives the same 500 frames of rules on every run, and each frame's rules go to
    // both buffers.
    PlantMotion motion(20261208);
    SegmentList segments;
    for (int frame = 0; frame < 500; ++frame) {
        if (frame == 300) { // a resize starts both pictures afresh
            // For example, 469 x 340 becomes 340 x 469; the fresh tracked buffer is drained again
            // so the resize's fill is not checked as a frame change.
            std::swap(width, height);
            tracked = FreshBuffer(width, height, BackBuffer::Tracking::On);
            plain = FreshBuffer(width, height, BackBuffer::Tracking::Off);
            (void)tracked->TakeChangedArea();
        }
        // Frames 0 to 199 use firstFade and the rest laterFade, so skipping must hold across a
        // change of weight.
        const std::uint8_t fade = frame < 200 ? run.firstFade : run.laterFade;
        // Copies Stride() words for each of `height` rows, the same layout that `at` indexes
        // below.
        before.assign(tracked->Bits(), tracked->Bits() + static_cast<std::size_t>(tracked->Stride()) * height);
        const auto rules = motion.NextFrame();
        DrawFrame(*tracked, rules, PlantStyle{}, fade, segments);
        DrawFrame(*plain, rules, PlantStyle{}, fade, segments);
        ASSERT_TRUE(SamePicture(*tracked, *plain)) << "frame " << frame;

        // Only pixels that changed must lie inside the area; the area may also cover pixels that
        // did not change.
        const std::vector<PixelRect> area = tracked->TakeChangedArea();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(tracked->Stride()) +
                                       static_cast<std::size_t>(x);
                if (before[at] != tracked->Bits()[at]) {
                    ASSERT_TRUE(Inside(area, x, y)) << "frame " << frame << " pixel " << x << "," << y;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, ChangeTrackingScenario,
                         testing::Values(Scenario{"DefaultView", 469, 340, 64, 140},
                                         Scenario{"TallLightFade", 200, 300, 12, 64},
                                         Scenario{"OddHeavyFade", 131, 77, 230, 3}),
                         RowName());

TEST(ChangeTracking, SettledPictureReportsNothingAndAFillReportsEverything)
{
    BackBuffer buffer(100, 40);
    buffer.FillRect(PixelColor{0x00000080}, 0, 0, 100, 40);
    EXPECT_EQ(buffer.TakeChangedArea().size(), 3U); // bands of 16, 16 and 8 rows
    // Weight 64 in bits 24-31 toward 0x80, the colour already everywhere, so no pixel moves and
    // nothing is reported.
    buffer.Fade(64U << 24 | 0x80, 0, 0, 100, 40);
    EXPECT_TRUE(buffer.TakeChangedArea().empty());
    buffer.DrawLine(70, 20, 90, 20, PixelColor{0x00FFFFFF});
    // The line covers columns 70 to 89 of row 20; the area rounds out to columns 64 to the right
    // edge 100 and rows 16 to 32, the band holding row 20.
    EXPECT_EQ(buffer.TakeChangedArea(), (std::vector<PixelRect>{{64, 16, 100, 32}}));
    BackBuffer plain(100, 40, BackBuffer::Tracking::Off);
    // With tracking off the whole picture is reported although nothing was drawn.
    EXPECT_EQ(plain.TakeChangedArea(), (std::vector<PixelRect>{{0, 0, 100, 40}}));
}

TEST(ChangeTracking, AFadeOfPartOfThePictureIsReported)
{
    BackBuffer buffer(100, 40);
    Varied(buffer);
    (void)buffer.TakeChangedArea();
    // The arguments are left, top, width and height: columns 10 to 39 and rows 20 to 24, as the
    // loops below check; the area may be larger.
    buffer.Fade(64U << 24 | 0x80, 10, 20, 30, 5);
    const std::vector<PixelRect> area = buffer.TakeChangedArea();
    for (int y = 20; y < 25; ++y) {
        for (int x = 10; x < 40; ++x) {
            ASSERT_TRUE(Inside(area, x, y)) << x << "," << y;
        }
    }
}

TEST(ChangeTracking, ATileDrawnOnStaysChangedThoughTheFadeAfterMovesNothing)
{
    BackBuffer buffer(100, 40);
    buffer.FillRect(PixelColor{0x00000080}, 0, 0, 100, 40);
    buffer.Fade(64U << 24 | 0x80, 0, 0, 100, 40);
    (void)buffer.TakeChangedArea();
    buffer.DrawLine(70, 20, 90, 20, PixelColor{0x00FFFFFF});
    buffer.Fade(0U << 24 | 0x80, 0, 0, 100, 40); // weight 0: moves nothing
    // The fade that moved nothing must not drop the tile the line drew on since the last take.
    EXPECT_EQ(buffer.TakeChangedArea(), (std::vector<PixelRect>{{64, 16, 100, 32}}));
}
