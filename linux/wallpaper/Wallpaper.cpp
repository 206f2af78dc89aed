#include "linux/wallpaper/Wallpaper.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>

#include "linux/PlantApp.h"
#include "linux/QuitOnSignals.h"
#include "linux/hack/ScreenHack.h"
#include "linux/view/FrameLog.h"
#include "linux/wallpaper/MachineWatch.h"
#include "linux/wallpaper/WaylandWallpaper.h"
#include "linux/wallpaper/X11Wallpaper.h"
#include "linux/x11/X11WindowWatch.h"
#include "options/OptionTable.h"

namespace {

// Whether Qt would take Wayland: asked for, or the display is one.
bool OnWayland()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM"); // NOLINT(concurrency-mt-unsafe): no thread exists yet
    if (platform != nullptr && *platform != '\0') {
        return std::string_view(platform).starts_with("wayland");
    }
    const char* display = std::getenv("WAYLAND_DISPLAY"); // NOLINT(concurrency-mt-unsafe): no thread exists yet
    return display != nullptr && *display != '\0';
}

// The plants over libwayland alone, in this thread's event loop beside the
// machine's state from D-Bus, until a signal ends it or the compositor goes.
int RunOnWayland(int& argc, char** argv, const WindowOptions& options, std::int32_t seed)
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
    const WaylandWallpaper::OnFrameStart onFrameStart = [&log, &logLock](std::chrono::steady_clock::time_point start) {
        const std::scoped_lock lock(logLock);
        log.Record(start);
    };
    auto wallpaper = WaylandWallpaper::Start(std::move(display), options, seed, onFrameStart, error);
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

// Windows of the desktop's type where a window manager keeps them below the
// rest; without one, the root window's picture.
int RunOnX11(int& argc, char** argv, const WindowOptions& options, std::int32_t seed)
{
    return PlantApp::Run(argc, argv, [&](X11WindowWatch& watch) {
        if (!X11WindowWatch::WindowManagerRuns()) {
            return ScreenHack::Run(std::nullopt, options, seed, watch);
        }
        X11Wallpaper wallpaper(options, seed, watch);
        if (std::string error; !wallpaper.Start(error)) {
            std::cerr << "quillbrook: " << Spelled(Option::Wallpaper) << ": " << error << '\n';
            return 2;
        }
        return QCoreApplication::exec();
    });
}

} // namespace

int RunWallpaper(int& argc, char** argv, const WindowOptions& options, std::int32_t seed)
{
    return OnWayland() ? RunOnWayland(argc, argv, options, seed) : RunOnX11(argc, argv, options, seed);
}
