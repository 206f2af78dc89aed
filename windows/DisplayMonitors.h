#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <windows.h>

#include "options/MonitorSeeds.h"

// A monitor as the system lists it.
struct DisplayMonitor {
    std::wstring device; // "\\.\DISPLAY1": the same while the monitor stays
    RECT area{};         // on the virtual screen, in device pixels
};

// Every monitor, in the order the system lists them.
[[nodiscard]] std::vector<DisplayMonitor> DisplayMonitors();

// The seeds of `monitors`, there together, in their order: dealt by their
// places on the desktop.
[[nodiscard]] std::vector<std::int32_t> DealSeeds(MonitorSeeds& seeds, std::span<const DisplayMonitor> monitors);
