#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_shm;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_layer_shell_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

// The connection to a Wayland compositor and the globals a wallpaper needs:
// the compositor, shared memory, the layer shell, the list of other
// programs' windows (where the compositor offers it), and the outputs, with
// their places on the desktop, as they come, change and go. Every call and
// every callback is on the thread that reads the connection (the worker
// threads only send requests).
class WaylandDisplay {
public:
    struct Output {
        std::uint32_t global = 0;
        wl_output* output = nullptr;
        std::string name; // "HDMI-A-1"; "output-N" from a compositor too old to say
        std::int32_t scale = 1;
        // Its top-left corner on the desktop: xdg-output's logical position
        // where the compositor offers it (wlroots' wl_output says 0,0),
        // else wl_output's.
        std::int32_t x = 0;
        std::int32_t y = 0;
        zxdg_output_v1* xdgOutput = nullptr; // null without xdg-output
        bool announced = false;              // its first description is complete
    };

    struct Reactions {
        std::function<void(Output&)> added;   // described for the first time
        std::function<void(Output&)> changed; // described anew (its scale)
        std::function<void(Output&)> removed; // about to go
    };

    // Null, with `error` set, when there is no Wayland display to connect to.
    [[nodiscard]] static std::unique_ptr<WaylandDisplay> Connect(std::string& error);
    ~WaylandDisplay();
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    // Waits for the globals and the outputs' first descriptions, places
    // included; the outputs are then announced through `reactions` as they
    // come and go. False when the connection broke.
    [[nodiscard]] bool Start(Reactions reactions);

    [[nodiscard]] wl_display* Display() const { return m_display; }
    // The display's socket, as WAYLAND_DISPLAY names it: "wayland-1".
    [[nodiscard]] const std::string& Name() const { return m_name; }
    [[nodiscard]] int Fd() const;
    [[nodiscard]] wl_compositor* Compositor() const { return m_compositor; }
    [[nodiscard]] wl_shm* Shm() const { return m_shm; }
    // Null where the compositor has none (GNOME's, say).
    [[nodiscard]] zwlr_layer_shell_v1* LayerShell() const { return m_layerShell; }
    [[nodiscard]] zwlr_foreign_toplevel_manager_v1* Toplevels() const { return m_toplevels; }
    [[nodiscard]] const std::list<Output>& Outputs() const { return m_outputs; }

    // Reads what the compositor sent and handles it; false when the
    // connection broke.
    [[nodiscard]] bool Dispatch();
    // Sends what this thread asked for.
    void Flush();

private:
    WaylandDisplay(wl_display* display, std::string name);

    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void OnGlobalRemoved(void* data, wl_registry* registry, std::uint32_t name);
    void AddOutput(std::uint32_t global, std::uint32_t version);
    void FollowPlace(Output& output);
    static void OnOutputGeometry(void* data, wl_output* proxy, std::int32_t x, std::int32_t y,
                                 std::int32_t physicalWidth, std::int32_t physicalHeight, std::int32_t subpixel,
                                 const char* make, const char* model, std::int32_t transform);
    static void OnOutputPlace(void* data, zxdg_output_v1* xdgOutput, std::int32_t x, std::int32_t y);
    static void OnOutputDone(void* data, wl_output* proxy);
    static void OnOutputScale(void* data, wl_output* proxy, std::int32_t scale);
    static void OnOutputName(void* data, wl_output* proxy, const char* name);

    wl_display* m_display;
    std::string m_name;
    wl_registry* m_registry = nullptr;
    wl_compositor* m_compositor = nullptr;
    wl_shm* m_shm = nullptr;
    zwlr_layer_shell_v1* m_layerShell = nullptr;
    zwlr_foreign_toplevel_manager_v1* m_toplevels = nullptr;
    zxdg_output_manager_v1* m_xdgOutputs = nullptr;
    std::list<Output> m_outputs; // a list: its elements stay where they are
    Reactions m_reactions;
};
