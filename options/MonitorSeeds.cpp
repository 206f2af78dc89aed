/*
 * Deal ranks monitors by corner and gives each, in rank order, the next value of Next, stored at
 * that monitor's own index.
 */
#include "options/MonitorSeeds.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <numeric>
#include <utility>

std::vector<std::int32_t> MonitorSeeds::Deal(std::span<const Corner> corners)
{
    std::vector<std::size_t> ranked(corners.size());
    std::iota(ranked.begin(), ranked.end(), std::size_t{0});
    // A stable sort on (x, y) pairs keeps monitors with equal corners in the order the caller
    // gave.
    std::ranges::stable_sort(ranked, {}, [corners](std::size_t i) { return std::pair(corners[i].x, corners[i].y); });
    std::vector<std::int32_t> seeds(corners.size());
    for (const std::size_t monitor : ranked) {
        seeds[monitor] = Next();
    }
    return seeds;
}
