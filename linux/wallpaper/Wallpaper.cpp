#include "linux/wallpaper/Wallpaper.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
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

// Where a wallpaper can show: on Wayland, on X11, or nowhere (a platform
// asked of Qt that has no desktop, as offscreen).
enum class Desktop { Wayland, X11, None };

Desktop DesktopToShowOn()
{
    // Qt takes the first of the platforms asked for that it can load.
    const QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platforms.isEmpty()) {
        const QString first = platforms.section(u';', 0, 0);
        return first.startsWith(u"wayland") ? Desktop::Wayland : first == u"xcb" ? Desktop::X11 : Desktop::None;
    }
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? Desktop::X11 : Desktop::Wayland;
}

// The layer asked for, or else the one that suits the desktop: Plasma's
// desktop window lies above the background layer and covers it once it is
// clicked, and the bottom layer lies above that window and below the panels.
WindowOptions::Layer LayerFor(WindowOptions::Layer asked)
{
    using Layer = WindowOptions::Layer;
    if (asked != Layer::Automatic) {
        return asked;
    }
    if (qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':').contains(u"KDE", Qt::CaseInsensitive)) {
        return Layer::Bottom; // the session says so: no need to ask the bus
    }
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const bool plasmaRuns = bus != nullptr && bus->isServiceRegistered(QStringLiteral("org.kde.plasmashell"));
    return plasmaRuns ? Layer::Bottom : Layer::Background;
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
    auto wallpaper =
        WaylandWallpaper::Start(std::move(display), options, LayerFor(options.layer), seed, onFrameStart, error);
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
    switch (DesktopToShowOn()) {
    case Desktop::Wayland:
        return RunOnWayland(argc, argv, options, seed);
    case Desktop::X11:
        return RunOnX11(argc, argv, options, seed);
    case Desktop::None:
        break;
    }
    std::cerr << "quillbrook: " << Spelled(Option::Wallpaper) << ": the Qt platform '"
              << qEnvironmentVariable("QT_QPA_PLATFORM").toStdString()
              << "' shows nothing on a desktop; a wallpaper needs Wayland or X11 (QT_QPA_PLATFORM=wayland or xcb)\n";
    return 2;
}
