#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/animator/RestPolicy.h"
#include "linux/view/ViewSettings.h"
#include "options/CommandLineReader.h"
#include "options/FadeSlider.h"

// How the window program was asked to run.
struct WindowOptions {
    // The wallpaper's layer on Wayland: the background, or the bottom layer
    // for a desktop that covers the background with its own; by default
    // the one that suits the desktop that runs.
    enum class Layer { Automatic, Background, Bottom };

    std::optional<std::int32_t> seed; // none: the calendar clock
    int slider = FadeSlider::kStart;
    bool fullScreen = false;
    QString screen; // a number or a name; empty: where the system puts it
    bool allScreens = false;
    // The screensaver forms: the plant fills a window of another program
    // (XSCREENSAVER_WINDOW, -window-id) or the whole screen (-root).
    std::optional<quint32> window;
    bool root = false;
    // The desktop's own picture: a plant behind everything on every monitor
    // (or on those named), resting by these rules.
    bool wallpaper = false;
    // Instead of running it: record it with the other options given for
    // every login (--autostart), or remove that record (--no-autostart).
    std::optional<std::vector<std::string>> autostart;
    bool noAutostart = false;
    std::vector<std::string> outputs;
    Layer layer = Layer::Automatic;
    RestPolicy::Rules rest;
    ViewSettings view;
};

// What the program runs as, chosen from the options alone.
enum class RunMode {
    Window,     // the main window, on the monitor asked for or where the system puts it
    FullScreen, // the same, full screen
    AllScreens, // a main window full screen on every monitor
    Hack,       // the plant alone in another program's window, or on the root window
    Wallpaper,  // the desktop's own picture on every monitor
};
[[nodiscard]] RunMode RunModeOf(const WindowOptions& options);

// Reads the window program's command line: its own options, and those of an
// xscreensaver hack, with one dash or two. Nothing is printed here, and no
// display is needed.
namespace CommandLine {

using Result = ParsedCommandLine<WindowOptions>;

// `arguments` includes the program's name; `screensaverWindow` is the value
// of XSCREENSAVER_WINDOW, if set, which wins over -root and -window-id.
// `measuring`: a build for measuring, with the options only it has.
[[nodiscard]] Result Parse(const QStringList& arguments, const char* screensaverWindow, bool measuring = false);

} // namespace CommandLine
