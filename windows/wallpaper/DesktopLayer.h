#pragma once

#include <functional>

#include <windows.h>

// Explorer's desktop: Progman, its own window, and the layer it keeps
// between its picture and its icons (a WorkerW), where windows of a
// wallpaper go as children. Explorer makes that layer when Progman is asked
// to with an undocumented message, and where it puts it differs between
// Windows versions.
namespace DesktopLayer {

// Finds a window as FindWindowExW does: the first child of `parent` (the
// top-level windows when null) after `after`, of `className` (any when null).
using WindowFinder = std::function<HWND(HWND parent, HWND after, const wchar_t* className)>;

// The desktop's own window; none without Explorer's desktop.
[[nodiscard]] HWND Progman();

// Asks `progman` for the layer and finds it; none when there is no layer.
[[nodiscard]] HWND Make(HWND progman);

// The layer among the windows `find` walks; none when there is no layer.
[[nodiscard]] HWND Find(HWND progman, const WindowFinder& find);

// Whether `window` is the desktop itself rather than a window on it.
[[nodiscard]] bool IsDesktop(HWND window);

// Has the desktop draw its own picture again over the last frames a
// wallpaper left on it.
void RedrawPicture();

} // namespace DesktopLayer
