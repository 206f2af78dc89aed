/*
 * Builds one output's layer surface and its animator, and turns the compositor's configure events
 * into the animator's size. The constructor sets up a surface that covers the whole output and
 * takes no input, commits it empty so that a configure comes back, and then starts the morph
 * worker. OnConfigure and SetScale both reach Resize under m_lock. OnClosed only marks the plant,
 * for the wallpaper to remake it.
 */
#include "linux/wallpaper/WaylandMonitorPlant.h"

#include <wayland-client.h>

#include "linux/wayland/ShmPicture.h"
#include "linux/wayland/WaylandDisplay.h"
#include "options/FadeSlider.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

namespace {

constexpr std::uint32_t kAllEdges = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

} // namespace

WaylandMonitorPlant::WaylandMonitorPlant(WaylandDisplay& display, wl_output* output, std::int32_t scale,
                                         std::int32_t seed, WindowOptions::Layer layer, const WindowOptions& options,
                                         const OnFrameStart& onFrameStart)
    : m_display(display), m_output(output), m_seed(seed), m_onFrameStart(onFrameStart),
      m_surface(wl_compositor_create_surface(display.Compositor())),
      m_layerSurface(zwlr_layer_shell_v1_get_layer_surface(display.LayerShell(), m_surface, output,
                                                           layer == WindowOptions::Layer::Bottom
                                                               ? ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM
                                                               : ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND,
                                                           "quillbrook")),
      m_frames(display.Display(), display.Shm(), m_surface), m_scale(scale),
      m_animator(*this, seed, BackBuffer::Tracking::On, ShmPicture::Allocator(display.Shm()), options.view.period)
{
    // No pointer or touch: the desktop below the picture takes them.
    wl_region* nothing = wl_compositor_create_region(display.Compositor());
    // An empty input region lets every pointer and touch event pass through. The region can go at
    // once, because the surface keeps its own copy.
    wl_surface_set_input_region(m_surface, nothing);
    wl_region_destroy(nothing);
    // The whole output, whatever other surfaces keep for themselves.
    zwlr_layer_surface_v1_set_size(m_layerSurface, 0, 0);
    // With a size of 0 on both axes and all four edges anchored, the compositor picks the size,
    // which is the whole output.
    zwlr_layer_surface_v1_set_anchor(m_layerSurface, kAllEdges);
    // An exclusive zone of -1 keeps the surface from being moved aside by the zones that panels
    // reserve, so the picture lies under them too.
    zwlr_layer_surface_v1_set_exclusive_zone(m_layerSurface, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(m_layerSurface, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    static const zwlr_layer_surface_v1_listener kListener{&WaylandMonitorPlant::OnConfigure,
                                                          &WaylandMonitorPlant::OnClosed};
    zwlr_layer_surface_v1_add_listener(m_layerSurface, &kListener, this);
    // Committed without a buffer, the surface asks for its size.
    wl_surface_commit(m_surface);
    // The slider and the worker come last, once the surface and every member the worker draws
    // through exist.
    FadeSlider::Apply(options.slider, m_animator);
    m_animator.StartMorphWorker();
    // The flush sends the requests made here, among them the empty commit, so that the configure
    // can come back.
    m_display.Flush();
}

WaylandMonitorPlant::~WaylandMonitorPlant()
{
    // The worker stops first, because it may still be showing a frame on m_surface through
    // m_frames.
    m_animator.StopMorphWorker();
    m_frames.SetShowing(false);
    zwlr_layer_surface_v1_destroy(m_layerSurface);
    wl_surface_destroy(m_surface);
    m_display.Flush();
}

void WaylandMonitorPlant::SetScale(std::int32_t scale)
{
    const std::scoped_lock lock(m_lock);
    m_scale = scale;
    Resize();
}

void WaylandMonitorPlant::Resize()
{
    // Logical size times the integer scale gives device pixels: a 1920 by 1080 output at scale 2
    // gives a 3840 by 2160 picture.
    const int width = m_logicalWidth * m_scale;
    const int height = m_logicalHeight * m_scale;
    // m_frames is told before the early return, so a new scale reaches it even when the device
    // size stays the same.
    m_frames.SetSize(width, height, m_scale);
    if (width == m_deviceWidth && height == m_deviceHeight) {
        return;
    }
    m_deviceWidth = width;
    m_deviceHeight = height;
    m_animator.OnSize(width, height);
    // A zero width or height leaves the animator unseen, so nothing is drawn for an empty surface.
    m_animator.SetSeen(width > 0 && height > 0);
}

void WaylandMonitorPlant::OnConfigure(void* data, zwlr_layer_surface_v1* surface, std::uint32_t serial,
                                      std::uint32_t width, std::uint32_t height)
{
    auto& self = *static_cast<WaylandMonitorPlant*>(data);
    zwlr_layer_surface_v1_ack_configure(surface, serial);
    self.m_configured = true;
    const std::scoped_lock lock(self.m_lock);
    self.m_logicalWidth = static_cast<int>(width);
    self.m_logicalHeight = static_cast<int>(height);
    self.Resize();
}

void WaylandMonitorPlant::OnClosed(void* data, zwlr_layer_surface_v1* /*surface*/)
{
    // The compositor took the surface away: nothing more to show until the
    // wallpaper makes it anew.
    auto& self = *static_cast<WaylandMonitorPlant*>(data);
    // RemakeClosed reads this flag, and it remakes the plant at once only if the surface had also
    // been configured.
    self.m_closed = true;
    self.m_animator.SetSeen(false);
}

void WaylandMonitorPlant::FrameStarting(std::chrono::steady_clock::time_point start)
{
    if (m_onFrameStart) {
        m_onFrameStart(start);
    }
}
