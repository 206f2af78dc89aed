#include "linux/PlantApp.h"

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include <QScreen>

#include "linux/QuitOnSignals.h"
#include "linux/hack/ScreenHack.h"
#include "linux/wallpaper/X11Wallpaper.h"
#include "linux/window/PlantWindows.h"
#include "linux/x11/X11WindowWatch.h"
#include "options/NumberOption.h"
#include "options/OptionTable.h"

namespace {

// The monitor the screen option names: a number counts from 0; anything else
// is a name, which must name one monitor. Null, with `error` set, when there
// is no such monitor.
QScreen* ScreenNamed(const QString& value, std::string& error)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const std::string highest = std::to_string(screens.size() - 1);
    if (const auto number = WholeNumberIn(value.toStdString(), {0, screens.size() - 1})) {
        return screens.at(static_cast<qsizetype>(*number));
    }
    QList<QScreen*> named;
    QStringList names;
    for (QScreen* screen : screens) {
        if (screen->name() == value) {
            named << screen;
        }
        if (!names.contains(screen->name())) {
            names << screen->name();
        }
    }
    if (named.size() == 1) {
        return named.constFirst();
    }
    error = named.isEmpty()
                ? "expects a number from 0 to " + highest + " or a name (" +
                      names.join(QStringLiteral(", ")).toStdString() + "), got '" + value.toStdString() + "'"
                : "'" + value.toStdString() + "' names " + std::to_string(named.size()) +
                      " monitors; give a number from 0 to " + highest;
    return nullptr;
}

} // namespace

PlantApp::PlantApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Quillbrook"));
    setApplicationVersion(QStringLiteral(QUILLBROOK_VERSION));
    setDesktopFileName(QStringLiteral("org.quillbrook.Quillbrook"));
    // The plant view's surface of its own (see PlantView) makes its parents
    // native windows; its neighbours need not be.
    setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
}

int PlantApp::Run(const WindowOptions& options)
{
    const std::int32_t seed = options.seed.value_or(PlantMotion::ClockSeed());
    QScreen* screen = nullptr;
    if (std::string error; !options.screen.isEmpty() && (screen = ScreenNamed(options.screen, error)) == nullptr) {
        std::cerr << "quillbrook: " << Spelled(Option::Screen) << ": " << error << '\n';
        return 2;
    }
    const QuitOnSignals quitOnSignals;
    X11WindowWatch watch;
    try {
        if (options.wallpaper && X11WindowWatch::WindowManagerRuns()) {
            X11Wallpaper desktop(options, seed, watch);
            if (std::string error; !desktop.Start(error)) {
                std::cerr << "quillbrook: " << Spelled(Option::Wallpaper) << ": " << error << '\n';
                return 2;
            }
            return exec();
        }
        // Without a window manager the wallpaper is the root window's picture.
        if (options.window || options.root || options.wallpaper) {
            ScreenHack plant(seed, options.slider, options.view);
            if (std::string error; !plant.Show(options.window, watch, error)) {
                std::cerr << "quillbrook: " << error << '\n';
                return 1;
            }
            return exec();
        }
        // One plant a monitor, each with a seed of its own; else one.
        PlantWindows windows(options, seed, watch);
        if (options.allScreens) {
            windows.OpenOnEveryMonitor();
        } else {
            windows.Open(screen);
        }
        return exec();
    } catch (const std::system_error& failure) {
        std::cerr << "quillbrook: cannot start the plant: " << failure.code().message() << '\n';
        return 1;
    }
}
