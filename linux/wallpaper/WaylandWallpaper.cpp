#include "linux/wallpaper/WaylandWallpaper.h"

#include <algorithm>
#include <cstddef>
#include <utility>

std::unique_ptr<WaylandWallpaper> WaylandWallpaper::Start(std::unique_ptr<WaylandDisplay> display,
                                                          const WindowOptions& options, std::int32_t seed,
                                                          const OnFrameStart& onFrameStart, std::string& error)
{
    std::unique_ptr<WaylandWallpaper> wallpaper(new WaylandWallpaper(std::move(display), options, seed, onFrameStart));
    WaylandDisplay& connection = *wallpaper->m_display;
    WaylandWallpaper& self = *wallpaper;
    const bool started = connection.Start({
        [&self](WaylandDisplay::Output& output) {
            // The outputs there at the start are dealt their seeds together
            // below, once the layer shell is known to be there; later ones
            // take theirs as they come.
            if (self.m_covers && !self.m_plants.contains(output.global) && self.Wanted(output)) {
                self.Add(output, self.m_seeds.Next());
            }
        },
        [&self](WaylandDisplay::Output& output) {
            if (const auto plant = self.m_plants.find(output.global); plant != self.m_plants.end()) {
                plant->second->SetScale(output.scale);
            }
        },
        [&self](WaylandDisplay::Output& output) {
            self.m_plants.erase(output.global);
            if (self.m_covers) {
                self.m_covers->Forget(output.output);
            }
        },
    });
    if (!started) {
        error = "the Wayland compositor broke the connection";
        return nullptr;
    }
    if (connection.LayerShell() == nullptr) {
        error = "this Wayland compositor has no layer shell (zwlr_layer_shell_v1), as GNOME's has none; where it "
                "runs X11 programs, the plant may show as an X11 desktop window: QT_QPA_PLATFORM=xcb";
        return nullptr;
    }
    if (connection.Compositor() == nullptr || connection.Shm() == nullptr) {
        error = "this Wayland compositor lacks wl_compositor 4 or wl_shm";
        return nullptr;
    }
    // Made before the plants: the outputs of the first windows are known.
    self.m_covers = std::make_unique<ToplevelCovers>(connection.Toplevels(), [&self] { self.Rest(); });
    std::vector<const WaylandDisplay::Output*> outputs;
    std::vector<MonitorSeeds::Corner> corners;
    for (const WaylandDisplay::Output& output : connection.Outputs()) {
        if (self.Wanted(output)) {
            outputs.push_back(&output);
            corners.push_back({output.x, output.y});
        }
    }
    const std::vector<std::int32_t> seeds = self.m_seeds.Deal(corners);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        self.Add(*outputs[i], seeds[i]);
    }
    if (self.m_plants.empty()) {
        std::string names;
        for (const auto& output : connection.Outputs()) {
            names += (names.empty() ? "" : ", ") + output.name;
        }
        error = "no output of the names asked for; there are: " + (names.empty() ? "none" : names);
        return nullptr;
    }
    connection.Flush();
    return wallpaper;
}

WaylandWallpaper::WaylandWallpaper(std::unique_ptr<WaylandDisplay> display, const WindowOptions& options,
                                   std::int32_t seed, const OnFrameStart& onFrameStart)
    : m_options(options), m_onFrameStart(onFrameStart), m_display(std::move(display)), m_seeds(seed)
{
}

WaylandWallpaper::~WaylandWallpaper()
{
    // Every plant's worker ends before the connection does.
    m_plants.clear();
    m_covers.reset();
}

bool WaylandWallpaper::Wanted(const WaylandDisplay::Output& output) const
{
    const auto& names = m_options.outputs;
    return names.empty() || std::ranges::find(names, output.name) != names.end();
}

void WaylandWallpaper::Add(const WaylandDisplay::Output& output, std::int32_t seed)
{
    m_plants[output.global] =
        std::make_unique<WaylandMonitorPlant>(*m_display, output.output, output.scale, seed, m_options, m_onFrameStart);
    Rest();
}

void WaylandWallpaper::SetMachine(bool onBattery, bool locked)
{
    m_onBattery = onBattery;
    m_locked = locked;
    Rest();
}

void WaylandWallpaper::Rest()
{
    for (auto& [global, plant] : m_plants) {
        const RestPolicy::Sight sight{
            .cover = m_covers->CoverOf(plant->Output()), .onBattery = m_onBattery, .locked = m_locked};
        plant->SetResting(RestPolicy::Rests(sight, m_options.rest));
    }
}
