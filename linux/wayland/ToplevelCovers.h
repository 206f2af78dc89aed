#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "core/animator/RestPolicy.h"

struct wl_array;
struct wl_output;
struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;

// What other programs' windows cover which output, from the compositor's
// list of them (wlroots' foreign toplevels): a full-screen or maximised
// window that is not minimised covers every output it has entered.
class ToplevelCovers {
public:
    // `changed` is told after every change of a window that is complete
    // (its state and outputs described), on the reading thread.
    ToplevelCovers(zwlr_foreign_toplevel_manager_v1* manager, std::function<void()> changed);
    ~ToplevelCovers();
    ToplevelCovers(const ToplevelCovers&) = delete;
    ToplevelCovers& operator=(const ToplevelCovers&) = delete;

    [[nodiscard]] RestPolicy::Sight::Cover CoverOf(wl_output* output) const;
    // The output is about to go.
    void Forget(wl_output* output);

private:
    struct Window {
        std::set<wl_output*> outputs;
        bool fullScreen = false;
        bool maximised = false;
        bool minimised = false;
    };

    static void OnToplevel(void* data, zwlr_foreign_toplevel_manager_v1* manager,
                           zwlr_foreign_toplevel_handle_v1* handle);
    static void OnState(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_array* state);
    static void OnOutput(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_output* output, bool entered);
    static void OnDone(void* data, zwlr_foreign_toplevel_handle_v1* handle);
    static void OnClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle);

    zwlr_foreign_toplevel_manager_v1* m_manager;
    std::function<void()> m_changed;
    std::map<zwlr_foreign_toplevel_handle_v1*, Window> m_windows;
};
