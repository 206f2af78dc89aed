/*
 * Reduces an area to one rectangle per fixed band of rows. Each rectangle spans its band's rows,
 * clipped to the picture height, and the leftmost to rightmost edges of the area's rectangles that
 * reach that band. Bands the area misses yield nothing.
 */
#include "core/render/BandCover.h"

#include <algorithm>
#include <climits>
#include <cstddef>

std::vector<PixelRect> CoverInBands(std::span<const PixelRect> area, int height, int bands)
{
    // Rounds up, so the bands reach the last row: height 100 and 8 bands give 13 rows each.
    const int bandHeight = std::max(1, (height + bands - 1) / bands);
    // Inverted bounds, so a band no rectangle reaches fails the left < right test below.
    std::vector<PixelRect> cover(static_cast<std::size_t>(bands), PixelRect{INT_MAX, 0, INT_MIN, 0});
    for (const PixelRect& r : area) {
        if (r.IsEmpty()) {
            continue;
        }
        const int first = std::max(0, r.top / bandHeight);
        // The bottom is exclusive: rows 20 to 39 give bands 20/13 = 1 to 39/13 = 2.
        const int last = std::min(bands - 1, (r.bottom - 1) / bandHeight);
        for (int band = first; band <= last; ++band) {
            PixelRect& c = cover[static_cast<std::size_t>(band)];
            c.left = std::min(c.left, r.left);
            c.right = std::max(c.right, r.right);
        }
    }
    std::vector<PixelRect> result;
    for (int band = 0; band < bands; ++band) {
        const PixelRect& c = cover[static_cast<std::size_t>(band)];
        if (c.left < c.right) {
            result.push_back({c.left, band * bandHeight, c.right, std::min(height, (band + 1) * bandHeight)});
        }
    }
    return result;
}
