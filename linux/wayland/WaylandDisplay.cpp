/*
 * Connects to the compositor and binds the globals the registry announces, keeping one Output per
 * wl_output in a list whose elements never move, since each xdg_output listener holds a pointer to
 * its element. Start runs two roundtrips: the first brings the globals and binds them, the second
 * the events of the outputs just bound. An output's first done event reports it as added and later
 * ones as changed. Its registry removal reports it as removed and destroys its proxies. Its
 * position comes from xdg-output when that manager is bound, else from wl_output's geometry.
 */
#include "linux/wayland/WaylandDisplay.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <wayland-client.h>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace {

// The versions this client speaks: damage in buffer pixels needs a
// compositor of 4, an output's name an output of 4.
constexpr std::uint32_t kCompositorVersion = 4;
// Bind asks for the lower of what is offered and these; a wl_output offered at 3 is bound at 3 and
// never sends a name, so its name stays "output-N".
constexpr std::uint32_t kOutputVersion = 4;
constexpr std::uint32_t kLayerShellVersion = 4;
constexpr std::uint32_t kToplevelsVersion = 3;
constexpr std::uint32_t kXdgOutputVersion = 1; // the logical position is all it is asked for

template <class Proxy>
Proxy* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
            std::uint32_t wanted)
{
    // Offered 6 and wanted 4 binds version 4; offered 2 and wanted 4 binds version 2.
    return static_cast<Proxy*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// Gives the listeners' empty entries a body, for events this client does not use.
void Ignore() {}

} // namespace

std::unique_ptr<WaylandDisplay> WaylandDisplay::Connect(std::string& error)
{
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        error = "cannot connect to the Wayland display";
        return nullptr;
    }
    // NOLINTNEXTLINE(concurrency-mt-unsafe): nothing here sets the environment
    const char* name = std::getenv("WAYLAND_DISPLAY");
    // The constructor is private, so make_unique cannot reach it. An unset or empty
    // WAYLAND_DISPLAY falls back to "wayland-0".
    return std::unique_ptr<WaylandDisplay>(
        new WaylandDisplay(display, name != nullptr && *name != '\0' ? name : "wayland-0"));
}

WaylandDisplay::WaylandDisplay(wl_display* display, std::string name) : m_display(display), m_name(std::move(name)) {}

WaylandDisplay::~WaylandDisplay()
{
    // Each xdg_output goes before its wl_output, the globals and the registry after, and the
    // connection last, since every proxy belongs to it.
    for (Output& output : m_outputs) {
        if (output.xdgOutput != nullptr) {
            zxdg_output_v1_destroy(output.xdgOutput);
        }
        wl_output_destroy(output.output);
    }
    if (m_xdgOutputs != nullptr) {
        zxdg_output_manager_v1_destroy(m_xdgOutputs);
    }
    if (m_toplevels != nullptr) {
        zwlr_foreign_toplevel_manager_v1_destroy(m_toplevels);
    }
    if (m_layerShell != nullptr) {
        zwlr_layer_shell_v1_destroy(m_layerShell);
    }
    if (m_shm != nullptr) {
        wl_shm_destroy(m_shm);
    }
    if (m_compositor != nullptr) {
        wl_compositor_destroy(m_compositor);
    }
    if (m_registry != nullptr) {
        wl_registry_destroy(m_registry);
    }
    wl_display_disconnect(m_display);
}

bool WaylandDisplay::Start(Reactions reactions)
{
    // Stored before the listener is added, so outputs described during the roundtrips already find
    // their reactions.
    m_reactions = std::move(reactions);
    static const wl_registry_listener kListener{&WaylandDisplay::OnGlobal, &WaylandDisplay::OnGlobalRemoved};
    // Whether or not the compositor answers, every later global arrives through OnGlobal while the
    // connection is dispatched.
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &kListener, this);
    // The globals, then the outputs' descriptions.
    return wl_display_roundtrip(m_display) >= 0 && wl_display_roundtrip(m_display) >= 0;
}

int WaylandDisplay::Fd() const
{
    return wl_display_get_fd(m_display);
}

// Blocks until events arrive, then sends whatever the handlers, the reactions among them, asked
// for meanwhile.
bool WaylandDisplay::Dispatch()
{
    if (wl_display_dispatch(m_display) < 0) {
        return false;
    }
    Flush();
    return true;
}

void WaylandDisplay::Flush()
{
    wl_display_flush(m_display);
}

void WaylandDisplay::OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                              std::uint32_t version)
{
    auto& self = *static_cast<WaylandDisplay*>(data);
    // A compositor older than version 4 is not bound, leaving Compositor() null.
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && version >= kCompositorVersion) {
        self.m_compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, kCompositorVersion);
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        self.m_shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
        self.m_layerShell =
            Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, kLayerShellVersion);
    } else if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0) {
        self.m_toplevels = Bind<zwlr_foreign_toplevel_manager_v1>(
            registry, name, &zwlr_foreign_toplevel_manager_v1_interface, version, kToplevelsVersion);
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        // The manager may be announced after some outputs; those already listed get their
        // xdg_output now, and later ones get it in AddOutput.
        self.m_xdgOutputs =
            Bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, kXdgOutputVersion);
        for (Output& output : self.m_outputs) {
            self.FollowPlace(output);
        }
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        self.AddOutput(name, version);
    }
}

void WaylandDisplay::OnGlobalRemoved(void* data, wl_registry* /*registry*/, std::uint32_t name)
{
    auto& self = *static_cast<WaylandDisplay*>(data);
    // Only outputs are looked for; the removal of any other global is ignored.
    const auto gone = std::find_if(self.m_outputs.begin(), self.m_outputs.end(),
                                   [name](const Output& output) { return output.global == name; });
    if (gone == self.m_outputs.end()) {
        return;
    }
    // An output whose first done never came was never reported added, so it goes without a removed
    // report.
    if (gone->announced && self.m_reactions.removed) {
        self.m_reactions.removed(*gone);
    }
    if (gone->xdgOutput != nullptr) {
        zxdg_output_v1_destroy(gone->xdgOutput);
    }
    wl_output_destroy(gone->output);
    // Erasing from a list leaves every other element, and the pointers their listeners hold, where
    // it was.
    self.m_outputs.erase(gone);
}

void WaylandDisplay::AddOutput(std::uint32_t global, std::uint32_t version)
{
    static const wl_output_listener kListener{
        &WaylandDisplay::OnOutputGeometry,
        [](void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) { Ignore(); },
        &WaylandDisplay::OnOutputDone,
        &WaylandDisplay::OnOutputScale,
        &WaylandDisplay::OnOutputName,
        [](void*, wl_output*, const char*) { Ignore(); },
    };
    // Global 37 is named "output-37" until a name event replaces it.
    Output& output = m_outputs.emplace_back();
    output.global = global;
    output.name = "output-" + std::to_string(global);
    output.output = Bind<wl_output>(m_registry, global, &wl_output_interface, version, kOutputVersion);
    wl_output_add_listener(output.output, &kListener, this);
    FollowPlace(output);
}

void WaylandDisplay::FollowPlace(Output& output)
{
    static const zxdg_output_v1_listener kListener{
        &WaylandDisplay::OnOutputPlace,
        [](void*, zxdg_output_v1*, std::int32_t, std::int32_t) { Ignore(); },
        [](void*, zxdg_output_v1*) { Ignore(); },
        [](void*, zxdg_output_v1*, const char*) { Ignore(); },
        [](void*, zxdg_output_v1*, const char*) { Ignore(); },
    };
    // Without the manager, OnOutputGeometry supplies the position instead.
    if (m_xdgOutputs == nullptr) {
        return;
    }
    // Its logical position arrives through OnOutputPlace; logical size, done, name and description
    // are ignored.
    output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(m_xdgOutputs, output.output);
    // The list keeps its elements where they are, and this one outlives its xdg_output.
    zxdg_output_v1_add_listener(output.xdgOutput, &kListener, &output);
}

namespace {

// Finds the entry whose wl_output proxy is the one an event came on.
template <class List> auto& OutputOf(List& outputs, wl_output* proxy)
{
    return *std::find_if(outputs.begin(), outputs.end(), [proxy](const auto& o) { return o.output == proxy; });
}

} // namespace

void WaylandDisplay::OnOutputGeometry(void* data, wl_output* proxy, std::int32_t x, std::int32_t y,
                                      std::int32_t /*physicalWidth*/, std::int32_t /*physicalHeight*/,
                                      std::int32_t /*subpixel*/, const char* /*make*/, const char* /*model*/,
                                      std::int32_t /*transform*/)
{
    auto& self = *static_cast<WaylandDisplay*>(data);
    // With xdg-output bound, the logical position from OnOutputPlace is kept and the geometry's is
    // not written over it.
    if (self.m_xdgOutputs == nullptr) {
        Output& output = OutputOf(self.m_outputs, proxy);
        output.x = x;
        output.y = y;
    }
}

void WaylandDisplay::OnOutputPlace(void* data, zxdg_output_v1* /*xdgOutput*/, std::int32_t x, std::int32_t y)
{
    // The listener's data is the element itself, so no search of the list is needed.
    auto& output = *static_cast<Output*>(data);
    output.x = x;
    output.y = y;
}

void WaylandDisplay::OnOutputDone(void* data, wl_output* proxy)
{
    auto& self = *static_cast<WaylandDisplay*>(data);
    Output& output = OutputOf(self.m_outputs, proxy);
    // A scale event followed by done on an output already reported comes out as changed; a
    // reaction left empty is skipped.
    const bool first = !output.announced;
    output.announced = true;
    const auto& react = first ? self.m_reactions.added : self.m_reactions.changed;
    if (react) {
        react(output);
    }
}

void WaylandDisplay::OnOutputScale(void* data, wl_output* proxy, std::int32_t scale)
{
    // A scale below 1, such as 0, is stored as 1.
    OutputOf(static_cast<WaylandDisplay*>(data)->m_outputs, proxy).scale = std::max(scale, 1);
}

void WaylandDisplay::OnOutputName(void* data, wl_output* proxy, const char* name)
{
    OutputOf(static_cast<WaylandDisplay*>(data)->m_outputs, proxy).name = name;
}
