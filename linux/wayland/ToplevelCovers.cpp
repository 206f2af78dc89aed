/*
 * Keeps one entry per toplevel handle the manager announces, mapping it to three state flags and
 * the set of outputs it has entered. The handle's own events fill the entry in, and it is erased
 * when the window closes. The `changed` function runs after each done event and each close, so the
 * owner asks CoverOf again then. CoverOf scans every window on one output: a full-screen one
 * decides at once, a maximised one otherwise, and minimised windows count for nothing.
 */
#include "linux/wayland/ToplevelCovers.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include <wayland-client.h>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

ToplevelCovers::ToplevelCovers(zwlr_foreign_toplevel_manager_v1* manager, std::function<void()> changed)
    : m_manager(manager), m_changed(std::move(changed))
{
    // Static because libwayland keeps the listener's address for as long as the proxy lives; the
    // manager's second event is ignored.
    static const zwlr_foreign_toplevel_manager_v1_listener kListener{
        &ToplevelCovers::OnToplevel,
        [](void*, zwlr_foreign_toplevel_manager_v1*) {},
    };
    // With no manager the map stays empty, so CoverOf answers None for every output.
    if (m_manager != nullptr) {
        zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &kListener, this);
    }
}

ToplevelCovers::~ToplevelCovers()
{
    // Windows that closed were already destroyed and erased in OnClosed; only the handles still
    // open are destroyed here.
    for (const auto& [handle, window] : m_windows) {
        zwlr_foreign_toplevel_handle_v1_destroy(handle);
    }
}

// Two windows on one output, one maximised and one full-screen, give FullScreen whichever comes
// first in the map; only the maximised one gives Maximised.
RestPolicy::Sight::Cover ToplevelCovers::CoverOf(wl_output* output) const
{
    auto cover = RestPolicy::Sight::Cover::None;
    for (const auto& [handle, window] : m_windows) {
        // A minimised window is skipped even when it is also full-screen or maximised.
        if (window.minimised || !window.outputs.contains(output)) {
            continue;
        }
        if (window.fullScreen) {
            return RestPolicy::Sight::Cover::FullScreen;
        }
        if (window.maximised) {
            cover = RestPolicy::Sight::Cover::Maximised;
        }
    }
    return cover;
}

// Afterwards no window keeps the pointer of the output proxy that is about to be destroyed.
void ToplevelCovers::Forget(wl_output* output)
{
    for (auto& [handle, window] : m_windows) {
        window.outputs.erase(output);
    }
}

void ToplevelCovers::OnToplevel(void* data, zwlr_foreign_toplevel_manager_v1* /*manager*/,
                                zwlr_foreign_toplevel_handle_v1* handle)
{
    // The entries follow the protocol's event order; title, app_id and parent are ignored, and
    // output enter and leave share OnOutput through the flag.
    static const zwlr_foreign_toplevel_handle_v1_listener kListener{
        [](void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}, // title
        [](void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}, // app_id
        [](void* self, zwlr_foreign_toplevel_handle_v1* h, wl_output* o) { OnOutput(self, h, o, true); },
        [](void* self, zwlr_foreign_toplevel_handle_v1* h, wl_output* o) { OnOutput(self, h, o, false); },
        &ToplevelCovers::OnState,
        &ToplevelCovers::OnDone,
        &ToplevelCovers::OnClosed,
        [](void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}, // parent
    };
    auto& self = *static_cast<ToplevelCovers*>(data);
    // The window starts uncovered on no outputs until its first state and output events arrive.
    self.m_windows.emplace(handle, Window{});
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kListener, &self);
}

void ToplevelCovers::OnState(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_array* state)
{
    // operator[] makes a default entry should the handle be unknown.
    Window& window = static_cast<ToplevelCovers*>(data)->m_windows[handle];
    // The array holds 32-bit state values and its size is in bytes: a size of 8 gives two states.
    const std::span states(static_cast<const std::uint32_t*>(state->data), state->size / sizeof(std::uint32_t));
    const auto has = [&states](std::uint32_t which) { return std::ranges::find(states, which) != states.end(); };
    // Each state event replaces all three flags, so a state missing from the latest array is
    // cleared.
    window.fullScreen = has(ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_FULLSCREEN);
    window.maximised = has(ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MAXIMIZED);
    window.minimised = has(ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED);
}

void ToplevelCovers::OnOutput(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_output* output, bool entered)
{
    Window& window = static_cast<ToplevelCovers*>(data)->m_windows[handle];
    if (entered) {
        window.outputs.insert(output);
    } else {
        window.outputs.erase(output);
    }
}

// Done closes a batch of state and output events, so the owner hears once per batch rather than
// once per event.
void ToplevelCovers::OnDone(void* data, zwlr_foreign_toplevel_handle_v1* /*handle*/)
{
    static_cast<ToplevelCovers*>(data)->m_changed();
}

void ToplevelCovers::OnClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle)
{
    // The entry is erased before `changed` runs, so CoverOf no longer counts the closed window.
    auto& self = *static_cast<ToplevelCovers*>(data);
    self.m_windows.erase(handle);
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
    self.m_changed();
}
