#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include "linux/CommandLine.h"
#include "linux/PlantApp.h"
#include "linux/QuitOnSignals.h"
#include "linux/wallpaper/Wallpaper.h"

namespace {

QtMessageHandler g_qtOutput = nullptr;

constexpr const char* kWithoutDisplay = "quillbrook-render draws the plant without a display";

// Qt's messages while the application starts, held back: should it fail,
// the first says best why, and the rest would only bury it.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage> g_held;
bool g_starting = true;

// Qt gives up on a display it cannot open, and on a thread it cannot start,
// with an abort or not at all; the program says why in one line and ends
// with status 1 instead.
void EndClearlyOnFailure(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const QString reason = g_held.empty() ? message : g_held.front().text;
        std::cerr << "quillbrook: cannot open a window: " << reason.section('\n', 0, 0).toStdString() << "; "
                  << kWithoutDisplay << '\n';
        std::_Exit(1);
    }
    if (message.startsWith(QStringLiteral("QThread::start: Thread creation error"))) {
        std::cerr << "quillbrook: cannot start a thread: " << message.section('(', 1).chopped(1).toStdString() << '\n';
        std::_Exit(1);
    }
    if (g_starting) {
        g_held.push_back({type, context.category != nullptr ? context.category : "", message});
        return;
    }
    g_qtOutput(type, context, message);
}

// Qt can wait forever for a window system that broke down while it
// started; ten seconds are far more than a start takes.
constexpr unsigned kStartSeconds = 10;

extern "C" void OnStartTooLong(int /*signal*/)
{
    static constexpr char kMessage[] = "quillbrook: cannot open a window: the window system did not answer; "
                                       "quillbrook-render draws the plant without a display\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    _exit(1);
}

// The application has started: what was held back is said after all.
void StartedWell()
{
    g_starting = false;
    for (const HeldMessage& held : g_held) {
        g_qtOutput(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category.c_str()), held.text);
    }
    g_held.clear();
}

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

// Whether Qt would take Wayland: asked for, or the display is one.
bool OnWayland()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM"); // NOLINT(concurrency-mt-unsafe): no thread exists yet
    return platform != nullptr && *platform != '\0' ? std::string_view(platform).starts_with("wayland")
                                                    : IsSet("WAYLAND_DISPLAY");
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
    if (const auto answer = AnswerInsteadOfRunning(Program::Window, parsed.action, parsed.message)) {
        (answer->onStandardError ? std::cerr : std::cout) << answer->text << '\n';
        return answer->status;
    }
    if (!IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        std::cerr << "quillbrook: no display: neither DISPLAY nor WAYLAND_DISPLAY is set; " << kWithoutDisplay << '\n';
        return EXIT_FAILURE;
    }
    if (parsed.options.root || parsed.options.window) {
        PrepareForAnotherWindow();
    }
    if (parsed.options.wallpaper && OnWayland()) {
        return RunWaylandWallpaper(argc, argv, parsed.options);
    }
    g_qtOutput = qInstallMessageHandler(EndClearlyOnFailure);
    std::signal(SIGALRM, OnStartTooLong);
    alarm(kStartSeconds);
    PlantApp app(argc, argv);
    alarm(0);
    std::signal(SIGALRM, SIG_DFL);
    StartedWell();
    const int status = app.Run(parsed.options);
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        // Every window and file of ours is closed by now. Qt 6.4, taking its
        // Wayland connection down, can wait forever on one of its own
        // reading threads (most often after the compositor closed the
        // window): nothing is left that needs it, so the program ends here.
        std::cout.flush();
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
