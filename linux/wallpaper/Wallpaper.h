#pragma once

#include <cstdint>

#include "linux/CommandLine.h"

// The desktop's own picture, a plant of its own on every monitor (the
// leftmost's from `seed`), on Wayland through the layer shell, on X11 as
// windows of the desktop's type or, without a window manager, on the root
// window; until a signal ends it. The program's exit status: 1 when there
// is no display to reach, 2 when it cannot take a wallpaper.
[[nodiscard]] int RunWallpaper(int& argc, char** argv, const WindowOptions& options, std::int32_t seed);
