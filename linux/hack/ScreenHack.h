#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QWindow>

#include "linux/CommandLine.h"
#include "linux/view/PlantView.h"
#include "linux/x11/X11WindowWatch.h"

// The plant filling a window of another program, as a screensaver hack
// draws: no edge, no panel, no key acted upon. It follows that window's size
// and ends the program when that window goes.
class ScreenHack {
public:
    // Fills `window` (the root window when none is given) with the plant
    // until that window goes or a signal ends the program; the exit status:
    // 1, with a line why, when there is no such window to fill.
    [[nodiscard]] static int Run(std::optional<quint32> window, const WindowOptions& options, std::int32_t seed,
                                 X11WindowWatch& watch);

    ScreenHack(std::int32_t seed, int slider, const ViewSettings& view);

    // Shows the plant in `window` (the root window when none is given).
    // False with `error` set when there is no such window to fill.
    [[nodiscard]] bool Show(std::optional<quint32> window, X11WindowWatch& watch, std::string& error);

private:
    // The other program's window, then ours inside it, which goes first.
    std::unique_ptr<QWindow> m_host;
    PlantView m_view;
};
