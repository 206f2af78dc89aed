#pragma once

struct wl_display;
struct wl_surface;
class QWindow;

// What Qt's Wayland platform lets a program have of its connection and its
// windows' surfaces. Qt 6.4 offers these only through its platform's
// private native interface; this is the one place that uses it.
namespace QtWaylandHandles {

// Qt's connection; null where Qt is not on Wayland.
[[nodiscard]] wl_display* Display();
// The surface of the window, which Qt makes when it shows the window and
// destroys when it hides it; null while there is none.
[[nodiscard]] wl_surface* Surface(QWindow& window);
// The scale of the window's surface: device pixels per surface unit.
[[nodiscard]] double SurfaceScale(QWindow& window);

} // namespace QtWaylandHandles
