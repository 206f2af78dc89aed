/*
 * Checks CoverInBands against a brute-force pixel mask: random rectangles are painted, covered in
 * bands, and the cover is checked to hold every painted pixel, to keep to band boundaries and to
 * be no wider than the area in each band.
 */
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/render/BandCover.h"

namespace {

using Mask = std::vector<std::vector<bool>>;

// Marks each rectangle's pixels, half-open on the right and bottom; rectangles must lie inside the
// picture.
Mask Paint(const std::vector<PixelRect>& rects, int width, int height)
{
    Mask mask(static_cast<std::size_t>(height), std::vector<bool>(static_cast<std::size_t>(width)));
    for (const PixelRect& r : rects) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                mask[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = true;
            }
        }
    }
    return mask;
}

// Random areas, tile runs and odd rectangles both, on a picture whose
// height the bands do not divide: each band's rectangle holds all of the
// area in the band's rows and reaches no column the area leaves empty there;
// the bands are the picture's, whatever the area.
TEST(BandCover, EachBandAsWideAsTheAreaInIt)
{
    constexpr int kWidth = 150;
    constexpr int kHeight = 97;
    constexpr int kBands = 10;
    constexpr int kBandHeight = 10;
    // A fixed seed makes every round the same on each run, so a failing round can be found again
    // by its number.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<PixelRect> area;
        // Up to 39 rectangles; a count of zero checks the empty area.
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            const int left = static_cast<int>(random() % kWidth);
            const int top = static_cast<int>(random() % kHeight);
            // Right and bottom exceed left and top by at least one and stay within the picture, so
            // no rectangle is empty.
            area.push_back({left, top, left + 1 + static_cast<int>(random() % (kWidth - left)),
                            top + 1 + static_cast<int>(random() % (kHeight - top))});
        }
        const std::vector<PixelRect> cover = CoverInBands(area, kHeight, kBands);
        ASSERT_LE(cover.size(), static_cast<std::size_t>(kBands));
        const Mask painted = Paint(area, kWidth, kHeight);
        const Mask covered = Paint(cover, kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                ASSERT_TRUE(!painted[y][x] || covered[y][x]) << "round " << round << ": " << x << "," << y;
            }
        }
        for (const PixelRect& band : cover) {
            ASSERT_EQ(band.top % kBandHeight, 0);
            // 97 rows in bands of 10 leave a last band from 90 to 97, which the min expects.
            ASSERT_EQ(band.bottom, std::min(band.top + kBandHeight, kHeight));
            // Checking only the edge columns proves tightness: if either held no painted pixel,
            // the band would be wider than the area in its rows.
            for (const int column : {band.left, band.right - 1}) {
                bool used = false;
                for (int y = band.top; y < band.bottom; ++y) {
                    used = used || painted[y][column];
                }
                ASSERT_TRUE(used) << "round " << round << ": column " << column << " of the band at " << band.top;
            }
        }
    }
}

} // namespace
