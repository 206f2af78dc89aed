// quillbrook: the plant in its window, on every monitor, as an xscreensaver
// hack or as the desktop's picture, as the command line asks. The run mode
// is chosen once (RunModeOf) and started in one switch below; each lives in
// its folder: window/, hack/, wallpaper/. --autostart and --no-autostart
// (autostart/) answer instead of running, as --help does, with no display.

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>

#include <QString>
#include <QStringList>

#include "core/morph/PlantMotion.h"
#include "linux/CommandLine.h"
#include "linux/PlantApp.h"
#include "linux/QuitOnSignals.h"
#include "linux/autostart/Autostart.h"
#include "linux/hack/ScreenHack.h"
#include "linux/wallpaper/Wallpaper.h"
#include "linux/window/PlantWindows.h"

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name); // NOLINT(concurrency-mt-unsafe): no thread exists yet
    return value != nullptr && *value != '\0';
}

// The screensaver forms fill a window of X11, which any display name in
// DISPLAY reaches, Wayland or not. They need no D-Bus either: with no
// session bus Qt would have one started for its accessibility, which would
// outlive the hack.
void PrepareForAnotherWindow()
{
    if (IsSet("DISPLAY") && !IsSet("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "xcb", 1); // NOLINT(concurrency-mt-unsafe): no thread exists yet
    }
    if (!IsSet("DBUS_SESSION_BUS_ADDRESS")) {
        // An address of no known kind: connecting fails at once.
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1); // NOLINT(concurrency-mt-unsafe)
    }
}

} // namespace

int main(int argc, char** argv)
{
    QuitOnSignals::CatchFromTheStart();
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const char* screensaverWindow = std::getenv("XSCREENSAVER_WINDOW"); // NOLINT(concurrency-mt-unsafe)
    const CommandLine::Result parsed = CommandLine::Parse(arguments, screensaverWindow, QUILLBROOK_MEASURING);
    std::optional<EarlyAnswer> answer = AnswerInsteadOfRunning(Program::Window, parsed.action, parsed.message);
    if (!answer && parsed.options.autostart) {
        answer = Autostart::Record(*parsed.options.autostart);
    } else if (!answer && parsed.options.noAutostart) {
        answer = Autostart::Remove();
    }
    if (answer) {
        (answer->onStandardError ? std::cerr : std::cout) << answer->text << '\n';
        return answer->status;
    }
    if (!IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        std::cerr << "quillbrook: no display: neither DISPLAY nor WAYLAND_DISPLAY is set; " << PlantApp::kWithoutDisplay
                  << '\n';
        return EXIT_FAILURE;
    }
    const WindowOptions& options = parsed.options;
    const std::int32_t seed = options.seed.value_or(PlantMotion::ClockSeed());
    switch (const RunMode mode = RunModeOf(options)) {
    case RunMode::Window:
    case RunMode::FullScreen:
    case RunMode::AllScreens:
        return PlantApp::Run(argc, argv,
                             [&](X11WindowWatch& watch) { return PlantWindows::Run(mode, options, seed, watch); });
    case RunMode::Hack:
        PrepareForAnotherWindow();
        return PlantApp::Run(
            argc, argv, [&](X11WindowWatch& watch) { return ScreenHack::Run(options.window, options, seed, watch); });
    case RunMode::Wallpaper:
        return RunWallpaper(argc, argv, options, seed);
    }
    return EXIT_FAILURE;
}
