/*
 * Decides, monitor by monitor, whether the plant rests. Covers finds the monitor that holds the
 * active window's centre (MonitorOf) and marks only that one full screen or maximised, with the
 * 95% area test (CoversMostOf) standing in for the system's mark when asked. Rests then weighs
 * that cover together with surface, lock and battery state.
 */
#include "core/animator/RestPolicy.h"

namespace {

long long Area(const PixelRect& r)
{
    // Sides are multiplied in 64 bits, so a rectangle spanning the whole int range cannot
    // overflow.
    return r.IsEmpty() ? 0 : static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}

} // namespace

bool RestPolicy::Rests(const Sight& sight, const Rules& rules)
{
    const bool covered =
        sight.cover == Sight::Cover::FullScreen || (sight.cover == Sight::Cover::Maximised && rules.restWhenMaximised);
    return covered || !sight.surfaceShown || sight.locked || (sight.onBattery && !rules.runOnBattery);
}

std::optional<std::size_t> RestPolicy::MonitorOf(const PixelRect& window, std::span<const PixelRect> monitors)
{
    // Twice the centre, so that odd sides need no rounding.
    const long long x = static_cast<long long>(window.left) + window.right;
    const long long y = static_cast<long long>(window.top) + window.bottom;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const PixelRect& m = monitors[i];
        // Right and bottom edges are excluded, so a centre on an edge two monitors share goes to
        // the right or lower one; where monitors overlap, the first match wins.
        if (x >= 2LL * m.left && x < 2LL * m.right && y >= 2LL * m.top && y < 2LL * m.bottom) {
            return i;
        }
    }
    return std::nullopt;
}

bool RestPolicy::CoversMostOf(const PixelRect& window, const PixelRect& monitor)
{
    const long long monitorArea = Area(monitor);
    // For a 1920x1080 monitor (2073600 pixels), the clipped window needs at least 1969920 pixels;
    // a monitor with no area never counts as covered.
    return monitorArea > 0 && Area(window.CutTo(monitor)) * 100 >= monitorArea * 95;
}

std::vector<RestPolicy::Sight::Cover> RestPolicy::Covers(const std::optional<ActiveWindow>& active,
                                                         std::span<const PixelRect> monitors, FullScreenBy fullScreenBy)
{
    std::vector<Sight::Cover> covers(monitors.size(), Sight::Cover::None);
    // With no active window, or a centre outside every monitor, every entry stays None.
    const auto monitor = active ? MonitorOf(active->frame, monitors) : std::nullopt;
    if (!monitor) {
        return covers;
    }
    const bool fullScreen = active->fullScreen || (fullScreenBy == FullScreenBy::MarkOrArea &&
                                                   CoversMostOf(active->frame, monitors[*monitor]));
    // A full-screen window outranks a maximised one.
    covers[*monitor] = fullScreen          ? Sight::Cover::FullScreen
                       : active->maximised ? Sight::Cover::Maximised
                                           : Sight::Cover::None;
    return covers;
}
