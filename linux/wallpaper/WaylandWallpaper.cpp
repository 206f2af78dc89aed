/*
 * Runs one WaylandMonitorPlant per wanted output, each paired with an OutputClaim, in a map keyed
 * by the output's global. Start first listens to the outputs and checks that the compositor offers
 * what the wallpaper needs. It then builds ToplevelCovers and the first plants, their seeds dealt
 * by place. After that, the display's callbacks add, rescale, remake or drop plants as outputs
 * come, change and go. Rest recomputes every plant's resting from its output's cover and from the
 * machine state, after each change to the set of plants.
 */
#include "linux/wallpaper/WaylandWallpaper.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

std::unique_ptr<WaylandWallpaper> WaylandWallpaper::Start(std::unique_ptr<WaylandDisplay> display,
                                                          const WindowOptions& options, WindowOptions::Layer layer,
                                                          std::int32_t seed, const OnFrameStart& onFrameStart,
                                                          std::string& error)
{
    std::unique_ptr<WaylandWallpaper> wallpaper(
        new WaylandWallpaper(std::move(display), options, layer, seed, onFrameStart));
    // The order matters. The layer shell is checked before any plant is made. m_covers stays null
    // until AddFirstPlants, so outputs announced in between are skipped by the add callback and
    // are dealt their seeds together.
    if (!wallpaper->FollowOutputs(error) || !wallpaper->AddFirstPlants(error)) {
        return nullptr;
    }
    wallpaper->m_display->Flush();
    return wallpaper;
}

bool WaylandWallpaper::FollowOutputs(std::string& error)
{
    const bool started = m_display->Start({
        [this](WaylandDisplay::Output& output) {
            // The outputs there at the start are dealt their seeds together
            // (AddFirstPlants), once the layer shell is known to be there;
            // later ones take theirs as they come.
            if (m_covers && !m_plants.contains(output.global) && Wanted(output)) {
                // The contains check keeps an output announced twice from getting a second plant.
                Add(output, m_seeds.Next());
            }
        },
        [this](WaylandDisplay::Output& output) {
            const auto shown = m_plants.find(output.global);
            if (shown == m_plants.end()) {
                return;
            }
            if (shown->second.plant->Closed()) {
                Remake(shown->second, output);
            } else {
                shown->second.plant->SetScale(output.scale);
            }
        },
        [this](WaylandDisplay::Output& output) {
            // Erasing the entry destroys the plant, its surface and its claim, which lets the lock
            // file go. Erasing an unknown global does nothing.
            m_plants.erase(output.global);
            if (m_covers) {
                m_covers->Forget(output.output);
            }
        },
    });
    if (!started) {
        error = "the Wayland compositor broke the connection";
    } else if (m_display->LayerShell() == nullptr) {
        error = "this Wayland compositor has no layer shell (zwlr_layer_shell_v1), as GNOME's has none; where it "
                "runs X11 programs, the plant may show as an X11 desktop window: QT_QPA_PLATFORM=xcb";
    } else if (m_display->Compositor() == nullptr || m_display->Shm() == nullptr) {
        error = "this Wayland compositor lacks wl_compositor 4 or wl_shm";
    } else {
        return true;
    }
    return false;
}

bool WaylandWallpaper::AddFirstPlants(std::string& error)
{
    // Made before the plants: the outputs of the first windows are known.
    m_covers = std::make_unique<ToplevelCovers>(m_display->Toplevels(), [this] { Rest(); });
    std::vector<const WaylandDisplay::Output*> outputs;
    std::vector<MonitorSeeds::Corner> corners;
    for (const WaylandDisplay::Output& output : m_display->Outputs()) {
        if (Wanted(output)) {
            outputs.push_back(&output);
            corners.push_back({output.x, output.y});
        }
    }
    // seeds[i] is taken as outputs[i]'s seed, in the order the corners were pushed.
    const std::vector<std::int32_t> seeds = m_seeds.Deal(corners);
    std::string held;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (!Add(*outputs[i], seeds[i])) {
            // Outputs that another wallpaper holds are gathered, separated by commas, for the
            // refusal.
            held += (held.empty() ? "" : ", ") + outputs[i]->name;
        }
    }
    // One plant is enough to run; refusals on the other outputs are not reported.
    if (!m_plants.empty()) {
        return true;
    }
    if (!held.empty()) {
        error = OutputClaim::Refusal(held);
        return false;
    }
    // With nothing held, no output matched the names asked for, so the error lists the names that
    // are there.
    std::string names;
    for (const auto& output : m_display->Outputs()) {
        names += (names.empty() ? "" : ", ") + output.name;
    }
    error = "no output of the names asked for; there are: " + (names.empty() ? "none" : names);
    return false;
}

WaylandWallpaper::WaylandWallpaper(std::unique_ptr<WaylandDisplay> display, const WindowOptions& options,
                                   WindowOptions::Layer layer, std::int32_t seed, const OnFrameStart& onFrameStart)
    : m_options(options), m_layer(layer), m_onFrameStart(onFrameStart), m_display(std::move(display)), m_seeds(seed)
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

bool WaylandWallpaper::HandleEvents()
{
    if (!m_display->Dispatch()) {
        return false;
    }
    // Dispatch may have closed surfaces, so they are remade once the queue has been read.
    RemakeClosed();
    return true;
}

bool WaylandWallpaper::Add(const WaylandDisplay::Output& output, std::int32_t seed)
{
    auto claim = OutputClaim::Take(m_display->Name(), output.name);
    if (!claim) {
        return false;
    }
    // The plant is built only after the claim succeeds, and operator[] replaces any entry already
    // held under this global.
    m_plants[output.global] = {std::move(claim), Plant(output, seed)};
    Rest();
    return true;
}

std::unique_ptr<WaylandMonitorPlant> WaylandWallpaper::Plant(const WaylandDisplay::Output& output, std::int32_t seed)
{
    return std::make_unique<WaylandMonitorPlant>(*m_display, output.output, output.scale, seed, m_layer, m_options,
                                                 m_onFrameStart);
}

void WaylandWallpaper::RemakeClosed()
{
    for (const WaylandDisplay::Output& output : m_display->Outputs()) {
        const auto shown = m_plants.find(output.global);
        if (shown != m_plants.end() && shown->second.plant->Closed() && shown->second.plant->Configured()) {
            Remake(shown->second, output);
        }
    }
}

void WaylandWallpaper::Remake(Shown& shown, const WaylandDisplay::Output& output)
{
    const std::int32_t seed = shown.plant->Seed();
    // Resetting before making the new plant stops the old worker, and keeps two layer surfaces
    // from sharing the output even for a moment.
    shown.plant.reset(); // its surface goes before the new one comes
    shown.plant = Plant(output, seed);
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
    for (auto& [global, shown] : m_plants) {
        // Every output gets the same battery and lock state; only the cover differs from one
        // output to the next.
        const RestPolicy::Sight sight{
            .cover = m_covers->CoverOf(shown.plant->Output()), .onBattery = m_onBattery, .locked = m_locked};
        shown.plant->SetResting(RestPolicy::Rests(sight, m_options.rest));
    }
}
