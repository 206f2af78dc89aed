#pragma once

#include "linux/CommandLine.h"

// The wallpaper on a Wayland compositor: the plants over libwayland alone, in
// this thread's event loop beside the machine's state from D-Bus, until a
// signal ends it or the compositor goes. The program's exit status: 1 when
// there is no compositor to reach, 2 when it cannot take a wallpaper.
[[nodiscard]] int RunWaylandWallpaper(int& argc, char** argv, const WindowOptions& options);
