#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/animator/RestPolicy.h"
#include "linux/wallpaper/OutputClaim.h"
#include "linux/wallpaper/WaylandMonitorPlant.h"
#include "linux/wayland/ToplevelCovers.h"
#include "linux/wayland/WaylandDisplay.h"
#include "options/MonitorSeeds.h"

// The plant as the desktop's picture on a Wayland compositor with the layer
// shell: a plant of its own on every output (or on those named), made as
// outputs come and ended as they go, each resting while nobody can see it.
// Every call is on one thread, the one that reads the connection: the owner
// calls HandleEvents whenever Fd() is readable and Flush before it sleeps.
class WaylandWallpaper {
public:
    using OnFrameStart = WaylandMonitorPlant::OnFrameStart;

    // `seed` is the leftmost output's; the next ones count on (MonitorSeeds).
    // `layer` is the background or the bottom one. `options` and
    // `onFrameStart` outlive the wallpaper. Null, with `error` set to one
    // line, when the compositor offers no way to be the desktop's picture,
    // or none of the outputs asked for is there, or another wallpaper shows
    // on every one of them.
    [[nodiscard]] static std::unique_ptr<WaylandWallpaper> Start(std::unique_ptr<WaylandDisplay> display,
                                                                 const WindowOptions& options,
                                                                 WindowOptions::Layer layer, std::int32_t seed,
                                                                 const OnFrameStart& onFrameStart, std::string& error);
    ~WaylandWallpaper();
    WaylandWallpaper(const WaylandWallpaper&) = delete;
    WaylandWallpaper& operator=(const WaylandWallpaper&) = delete;

    [[nodiscard]] int Fd() const { return m_display->Fd(); }
    // False when the connection to the compositor broke.
    [[nodiscard]] bool HandleEvents();
    void Flush() { m_display->Flush(); }

    // What holds for every output: the machine on battery, the session
    // locked or its screen saver running.
    void SetMachine(bool onBattery, bool locked);

private:
    // A plant and the claim on its output.
    struct Shown {
        std::unique_ptr<OutputClaim> claim;
        std::unique_ptr<WaylandMonitorPlant> plant;
    };

    WaylandWallpaper(std::unique_ptr<WaylandDisplay> display, const WindowOptions& options, WindowOptions::Layer layer,
                     std::int32_t seed, const OnFrameStart& onFrameStart);
    // Listens to the outputs; false, with `error` set, when the compositor
    // lacks what the wallpaper needs.
    [[nodiscard]] bool FollowOutputs(std::string& error);
    // A plant on each output asked for, the seeds dealt by their places;
    // false, with `error` set, when none of them is there.
    [[nodiscard]] bool AddFirstPlants(std::string& error);
    [[nodiscard]] bool Wanted(const WaylandDisplay::Output& output) const;
    // False when another wallpaper shows on the output.
    bool Add(const WaylandDisplay::Output& output, std::int32_t seed);
    [[nodiscard]] std::unique_ptr<WaylandMonitorPlant> Plant(const WaylandDisplay::Output& output, std::int32_t seed);
    // A surface the compositor closed after it was shown is made anew at
    // once; one closed before (an output the compositor keeps but does not
    // show on) once its output changes, so that nothing is made in a loop.
    void RemakeClosed();
    void Remake(Shown& shown, const WaylandDisplay::Output& output);
    void Rest();

    const WindowOptions& m_options;
    const WindowOptions::Layer m_layer;
    const OnFrameStart& m_onFrameStart;
    std::unique_ptr<WaylandDisplay> m_display;
    std::unique_ptr<ToplevelCovers> m_covers;
    std::map<std::uint32_t, Shown> m_plants; // by the output's global
    MonitorSeeds m_seeds;
    bool m_onBattery = false;
    bool m_locked = false;
};
