#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "core/render/PixelRect.h"

// When the plant on a monitor of the desktop rests: while nobody can see it
// (a full-screen window covers the monitor, or a maximised one where asked;
// its surface is not being shown; the session is locked or the screen saver
// runs), and while the machine runs on battery, unless asked to go on. Every
// platform's wallpaper asks here, monitor by monitor.
namespace RestPolicy {

struct Rules {
    bool restWhenMaximised = false; // a maximised window hides the plant too
    bool runOnBattery = false;
};

// What is known of one monitor, and of the machine.
struct Sight {
    enum class Cover { None, Maximised, FullScreen };
    Cover cover = Cover::None; // the top window on the monitor
    bool surfaceShown = true;
    bool onBattery = false;
    bool locked = false; // the session, or the screen saver runs
};

[[nodiscard]] bool Rests(const Sight& sight, const Rules& rules);

// The monitor a window is on: the one that holds its centre; none when no
// monitor does.
[[nodiscard]] std::optional<std::size_t> MonitorOf(const PixelRect& window, std::span<const PixelRect> monitors);

// Whether `window` covers at least 95% of `monitor`: how a window that the
// system does not mark full screen (a game, a video) hides the desktop all
// the same.
[[nodiscard]] bool CoversMostOf(const PixelRect& window, const PixelRect& monitor);

// The active window as the desktop tells of it.
struct ActiveWindow {
    PixelRect frame;         // in the monitors' coordinates
    bool fullScreen = false; // marked full screen
    bool maximised = false;
};

// Where the system marks no window full screen, a window over most of its
// monitor (CoversMostOf) is taken as full screen all the same.
enum class FullScreenBy { Mark, MarkOrArea };

// How the active window (none: nothing, or the desktop itself) covers each
// of `monitors`: only the monitor it is on (MonitorOf) is covered, full
// screen or maximised as the window is.
[[nodiscard]] std::vector<Sight::Cover> Covers(const std::optional<ActiveWindow>& active,
                                               std::span<const PixelRect> monitors, FullScreenBy fullScreenBy);

} // namespace RestPolicy
