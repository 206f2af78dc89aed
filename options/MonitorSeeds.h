#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Which seed each monitor's plant grows from. Systems announce monitors in
// an order of their own, so the seeds go by place: the monitors there
// together are ranked left to right by their top-left corners, top to
// bottom where they share a left edge, and take the next seeds in that
// order; a monitor that comes later takes the next seed not yet given.
// Seeds count on from the first, wrapping past the largest.
class MonitorSeeds {
public:
    // A monitor's top-left corner on the desktop.
    struct Corner {
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    explicit MonitorSeeds(std::int32_t first) : m_first(first) {}

    // The seeds of monitors that come together, in the order of `corners`;
    // monitors with the same corner take theirs in that order.
    [[nodiscard]] std::vector<std::int32_t> Deal(std::span<const Corner> corners);
    // The seed of a monitor that comes on its own.
    [[nodiscard]] std::int32_t Next()
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(m_first) + m_given++);
    }

private:
    std::int32_t m_first;
    std::uint32_t m_given = 0;
};
