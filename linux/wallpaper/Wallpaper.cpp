#include "linux/wallpaper/Wallpaper.h"

#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>

#include "core/morph/PlantMotion.h"
#include "linux/QuitOnSignals.h"
#include "linux/view/FrameLog.h"
#include "linux/wallpaper/MachineWatch.h"
#include "linux/wallpaper/WaylandWallpaper.h"
#include "options/FadeSlider.h"
#include "options/OptionTable.h"

int RunWaylandWallpaper(int& argc, char** argv, const WindowOptions& options)
{
    QCoreApplication app(argc, argv);
    const std::string said = "quillbrook: " + Spelled(Option::Wallpaper) + ": ";
    std::string error;
    auto display = WaylandDisplay::Connect(error);
    if (!display) {
        std::cerr << said << error << '\n';
        return 1;
    }
    // Every output's worker logs its frames into the one file, in turn.
    FrameLog log(options.view.frameLog);
    std::mutex logLock;
    WaylandWallpaper::Settings settings{
        options.seed.value_or(PlantMotion::ClockSeed()),
        FadeSlider::FadeFor(options.slider),
        options.view.period,
        options.bottomLayer,
        options.rest,
        options.outputs,
        [&log, &logLock](std::chrono::steady_clock::time_point start) {
            const std::scoped_lock lock(logLock);
            log.Record(start);
        },
    };
    auto wallpaper = WaylandWallpaper::Start(std::move(display), std::move(settings), error);
    if (!wallpaper) {
        std::cerr << said << error << '\n';
        return 2;
    }
    const MachineWatch machine;
    QObject::connect(&machine, &MachineWatch::Changed, &app,
                     [&] { wallpaper->SetMachine(machine.OnBattery(), machine.Locked()); });
    QSocketNotifier readable(wallpaper->Fd(), QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, &app, [&] {
        if (!wallpaper->HandleEvents()) {
            std::cerr << said << "the Wayland compositor has gone\n";
            QCoreApplication::exit(1);
        }
    });
    // What this thread asked of the compositor goes out before it sleeps.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app,
                     [&] { wallpaper->Flush(); });
    const QuitOnSignals quitOnSignals;
    return QCoreApplication::exec();
}
