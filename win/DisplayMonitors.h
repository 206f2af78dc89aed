#pragma once

#include <vector>

#include <windows.h>

// Every monitor's rectangle on the virtual screen, in device pixels, in the
// order the system lists them: the order that gives each its seed.
[[nodiscard]] std::vector<RECT> DisplayMonitors();
