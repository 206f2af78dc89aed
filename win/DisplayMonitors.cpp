/*
 * Collects each monitor's rectangle in enumeration order, the callback appending to the vector
 * passed through LPARAM.
 */
#include "DisplayMonitors.h"

namespace {

BOOL CALLBACK AddMonitor(HMONITOR /*monitor*/, HDC /*dc*/, LPRECT area, LPARAM monitors)
{
    reinterpret_cast<std::vector<RECT>*>(monitors)->push_back(*area);
    return TRUE;
}

} // namespace

std::vector<RECT> DisplayMonitors()
{
    std::vector<RECT> monitors;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}
