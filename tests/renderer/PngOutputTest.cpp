/*
 * Checks the renderer's PNG output in three ways. First, in a 30-frame sequence every pixel of
 * each frame is either the previous frame's pixel faded by FadedPixel, or one of six trunk-to-tip
 * plant colours, and the single --png picture equals the last frame. Second, a run given no seed
 * writes an opaque 8-bit RGB file at the default size whose Seed text lies within the wall-clock
 * time of the run. Third, FrameSequence names keep a fixed width, so sorting them by name keeps
 * frame order.
 */
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <set>
#include <string>

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "output/qt/FrameSequence.h"
#include "tests/renderer/RenderRun.h"
#include "tests/support/FadeReference.h"

namespace {

// Colours are 0xRRGGBB with no alpha byte, and they are compared against Pixel, which masks alpha
// away.
constexpr std::uint32_t kBack = 0x000080;
constexpr std::uint32_t kTrunk = 0xFF8000;
constexpr std::uint32_t kTip = 0xFFFFFF;

// Each channel pair of `from` and `to` through `step`.
std::uint32_t Blend(std::uint32_t from, std::uint32_t to, auto step)
{
    std::uint32_t result = 0;
    // Each shift extracts red, green and then blue with `>> shift & 0xFF` (the shift binds
    // tighter), runs the pair through `step`, and puts the result back at the same position; for
    // kTrunk at shift 8 that channel is 0x80.
    for (const int shift : {16, 8, 0}) {
        result |= static_cast<std::uint32_t>(
                      step(static_cast<int>(from >> shift & 0xFF), static_cast<int>(to >> shift & 0xFF)))
                  << shift;
    }
    return result;
}

// Drops the alpha byte of the QRgb so that pixels compare equal to the 24-bit constants.
std::uint32_t Pixel(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFFU;
}

} // namespace

TEST(PngOutput, EveryFrameIsTheFadedFrameBeforeWithTheNewPlantOverIt)
{
    QTemporaryDir dir;
    const QString seq = dir.path() + "/seq";
    const RenderRun run = RenderRun::Of({"--seed", "77", "--frames", "30", "--size", "200x300", "--slider", "120",
                                         "--png-sequence", seq, "--png", dir.path() + "/last.png"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Entries counts hidden names too, so a leftover temporary file would make this 31.
    ASSERT_EQ(Entries(seq).size(), 30);

    std::set<std::uint32_t> depth; // trunk to tip over five levels
    for (int level = 0; level <= 5; ++level) {
        // Truncating linear interpolation: at level 1, green goes (255 - 128) * 0.2 + 128 = 153.4
        // → 153 and blue goes 255 * 0.2 = 51, which gives 0xFF9933.
        const auto step = [level](int a, int b) { return static_cast<int>((b - a) * (level / 5.0) + a); };
        depth.insert(Blend(kTrunk, kTip, step));
    }
    // Six distinct colours, so no two levels collapse into one.
    ASSERT_EQ(depth.size(), 6u);
    // Integer arithmetic: 120 * 255 / 200 = 153, so the alpha byte is 255 - 153 = 102, packed
    // above kBack as 0x66000080 in the form FadedPixel takes.
    const std::uint32_t fade = static_cast<std::uint32_t>(255 - 120 * 255 / 200) << 24 | kBack;

    QImage previous;
    for (int k = 0; k < 30; ++k) {
        const QImage frame(QString::fromStdString(seq.toStdString() + "/" + FrameSequence::FileName(k, 30)));
        ASSERT_EQ(frame.size(), QSize(200, 300)) << k;
        ASSERT_FALSE(frame.hasAlphaChannel());
        // Frames is the count drawn so far, so the frame at index k carries k + 1.
        EXPECT_EQ(frame.text("Seed") + " " + frame.text("Frames") + " " + frame.text("Slider"),
                  QString("77 %1 120").arg(k + 1));
        std::set<std::uint32_t> seen;
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 200; ++x) {
                const std::uint32_t p = Pixel(frame, x, y);
                seen.insert(p);
                // Frame 0 has no predecessor, so every pixel that is not plant must be plain
                // background.
                const std::uint32_t faded = k == 0 ? kBack : FadedPixel(Pixel(previous, x, y), fade);
                // ASSERT stops at the first bad pixel instead of reporting up to 60,000 failures.
                ASSERT_TRUE(p == faded || depth.contains(p)) << "frame " << k << " at " << x << "," << y;
            }
        }
        // Both ends of the gradient must appear, so an empty frame that was merely faded fails.
        EXPECT_TRUE(seen.contains(kTrunk) && seen.contains(kTip)) << "frame " << k << " shows no plant";
        previous = frame;
    }
    const QImage last(dir.path() + "/last.png");
    // QImage equality compares size, format and every pixel.
    EXPECT_EQ(last, previous) << "the single picture is the sequence's last frame";
    EXPECT_EQ(last.text("Frames"), "30");
}

TEST(PngOutput, FileIsOpaqueRgbAndCarriesTheClockSeedWhenNoneIsGiven)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/plant.png";
    // The time is cut to 32 bits and read as signed, so the bounds compare directly with the Seed
    // text parsed as an int; reading it before and after the run brackets the seed.
    const auto before = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr)));
    ASSERT_EQ(RenderRun::Of({"--frames", "2", "--png", path}).exitCode, 0);
    const auto after = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr)));

    const QByteArray bytes = FileBytes(path);
    // Byte 25 must exist: after the 8-byte signature come the 4-byte chunk length, "IHDR" at
    // 12–15, width at 16–19 and height at 20–23, then bit depth at 24 and colour type at 25, as
    // the PNG standard lays them out.
    ASSERT_GT(bytes.size(), 26);
    EXPECT_EQ(bytes.mid(12, 4), "IHDR");
    EXPECT_EQ(bytes[24], 8) << "bit depth";
    EXPECT_EQ(bytes[25], 2) << "colour type: RGB, no alpha";
    const QImage image(path);
    EXPECT_EQ(image.size(), QSize(469, 340)) << "the window's default view";
    EXPECT_EQ(image.text("Frames") + " " + image.text("Slider"), "2 150");
    bool ok = false;
    const int seed = image.text("Seed").toInt(&ok);
    EXPECT_TRUE(ok && seed >= before && seed <= after) << image.text("Seed").toStdString();
}

TEST(PngOutput, SequenceNamesSortInFrameOrder)
{
    EXPECT_EQ(FrameSequence::FileName(0, 30), "frame-000000.png");
    // At these counts the last index needs seven or eight digits; equal lengths for the first and
    // last names mean that sorting by name gives frame order. For 1,000,001 frames, for example,
    // the last index 1,000,000 forces the first name to seven digits as well.
    for (const long long count : {1'000'000LL, 1'000'001LL, 10'000'000LL}) {
        const std::string last = FrameSequence::FileName(count - 1, count);
        EXPECT_EQ(FrameSequence::FileName(0, count).size(), last.size()) << count;
        // "9" would sort after "1000000" if the padding were too short.
        EXPECT_LT(FrameSequence::FileName(9, count), last) << count;
    }
}
