/*
 * Lists the monitors with their device names and rectangles, skipping any whose information cannot
 * be read. It deals seeds to a list of monitors by passing their top-left corners to MonitorSeeds
 * in that same order.
 */
#include "windows/DisplayMonitors.h"

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC /*dc*/, LPRECT /*area*/, LPARAM monitors)
{
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info) != FALSE) {
        reinterpret_cast<std::vector<DisplayMonitor>*>(monitors)->push_back({info.szDevice, info.rcMonitor});
    }
    return TRUE;
}

} // namespace

std::vector<DisplayMonitor> DisplayMonitors()
{
    std::vector<DisplayMonitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

std::vector<std::int32_t> DealSeeds(MonitorSeeds& seeds, std::span<const DisplayMonitor> monitors)
{
    std::vector<MonitorSeeds::Corner> corners;
    for (const DisplayMonitor& monitor : monitors) {
        corners.push_back({monitor.area.left, monitor.area.top});
    }
    return seeds.Deal(corners);
}
