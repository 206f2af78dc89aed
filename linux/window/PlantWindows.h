#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QObject>

#include "linux/CommandLine.h"
#include "linux/window/PlantDialog.h"
#include "linux/x11/X11WindowWatch.h"
#include "options/MonitorSeeds.h"

class QScreen;

// The main windows, each with a plant of its own: one, or one full screen on
// every monitor. They follow the monitors: with one on every monitor, a
// monitor plugged in gets its window and an unplugged one's window ends with
// it; a lone window on a monitor that goes moves to one that is there.
// Closing any window, or destroying it from outside, ends the program.
class PlantWindows : public QObject {
    Q_OBJECT

public:
    // Opens the windows of `mode` (Window, FullScreen or AllScreens) and
    // runs until they close or a signal ends the program; the exit status:
    // 2, with a line why, when the monitor asked for is not there.
    [[nodiscard]] static int Run(RunMode mode, const WindowOptions& options, std::int32_t seed, X11WindowWatch& watch);

    PlantWindows(const WindowOptions& options, std::int32_t seed, X11WindowWatch& watch);
    ~PlantWindows() override;
    PlantWindows(const PlantWindows&) = delete;
    PlantWindows& operator=(const PlantWindows&) = delete;

    // On `screen` (null: where the system puts it), or on every monitor.
    void Open(QScreen* screen, bool fullScreen);
    void OpenOnEveryMonitor();

private:
    void Add(QScreen* screen, bool fullScreen, std::int32_t seed);
    void OnMonitorGone(QScreen* gone);

    const WindowOptions& m_options;
    X11WindowWatch& m_watch;
    MonitorSeeds m_seeds;
    bool m_everyMonitor = false;
    std::vector<std::unique_ptr<PlantDialog>> m_dialogs;
};
