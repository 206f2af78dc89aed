#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <stop_token>

#include "core/animator/AnimatorWindow.h"
#include "core/animator/PlantAnimator.h"
#include "linux/CommandLine.h"
#include "linux/wayland/SurfaceFrames.h"

struct wl_output;
struct wl_surface;
struct zwlr_layer_surface_v1;
class WaylandDisplay;

// The plant on one output, as the desktop's picture: a layer surface over
// the whole output that takes no input, its buffer the animator's own
// picture in shared memory, in the output's device pixels. The animator's
// worker shows each frame itself (SurfaceFrames). An output the compositor
// does not show asks for no frame, and its plant waits at no cost.
// Never deleted through its AnimatorWindow, whose destructor is protected.
// NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor)
class WaylandMonitorPlant final : public AnimatorWindow {
public:
    // Told as each frame starts (the frame log); may be empty.
    using OnFrameStart = std::function<void(std::chrono::steady_clock::time_point)>;

    // On the reading thread, as every call here. `layer` is the background
    // or the bottom one; `options` and `onFrameStart` outlive the plant.
    WaylandMonitorPlant(WaylandDisplay& display, wl_output* output, std::int32_t scale, std::int32_t seed,
                        WindowOptions::Layer layer, const WindowOptions& options, const OnFrameStart& onFrameStart);
    // Stops the worker before the surface goes.
    ~WaylandMonitorPlant();
    WaylandMonitorPlant(const WaylandMonitorPlant&) = delete;
    WaylandMonitorPlant& operator=(const WaylandMonitorPlant&) = delete;

    [[nodiscard]] wl_output* Output() const { return m_output; }
    [[nodiscard]] std::int32_t Seed() const { return m_seed; }
    // The compositor took the surface away for good.
    [[nodiscard]] bool Closed() const { return m_closed; }
    // The compositor gave the surface its size: it was to be shown.
    [[nodiscard]] bool Configured() const { return m_configured; }
    // The output's scale changed: a picture of the new device size.
    void SetScale(std::int32_t scale);
    void SetResting(bool resting) { m_animator.SetResting(resting); }
    [[nodiscard]] const PlantAnimator& Animator() const { return m_animator; }

private:
    void PaintRequested() override {}
    bool ShowFromWorker(const BackBuffer& picture, std::span<const PixelRect> area) noexcept override
    {
        return m_frames.Show(picture, area);
    }
    void AwaitShown(const std::stop_token& stop) noexcept override { m_frames.AwaitShown(stop); }
    void FrameStarting(std::chrono::steady_clock::time_point start) override;

    static void OnConfigure(void* data, zwlr_layer_surface_v1* surface, std::uint32_t serial, std::uint32_t width,
                            std::uint32_t height);
    static void OnClosed(void* data, zwlr_layer_surface_v1* surface);
    // Under m_lock: the device size of the configured surface.
    void Resize();

    WaylandDisplay& m_display;
    wl_output* m_output;
    std::int32_t m_seed;
    bool m_closed = false; // these two the reading thread's
    bool m_configured = false;
    const OnFrameStart& m_onFrameStart;
    wl_surface* m_surface;
    zwlr_layer_surface_v1* m_layerSurface;

    SurfaceFrames m_frames;

    // The reading thread's: configure and scale.
    std::mutex m_lock;
    std::int32_t m_scale;
    int m_logicalWidth = 0; // as configured; 0 until then
    int m_logicalHeight = 0;
    int m_deviceWidth = 0; // the picture the surface takes now
    int m_deviceHeight = 0;

    // Last: its worker uses all of the above.
    PlantAnimator m_animator;
};
