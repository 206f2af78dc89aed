#include "linux/PlantApp.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <QString>

#include "linux/QuitOnSignals.h"
#include "linux/x11/X11WindowWatch.h"

namespace {

QtMessageHandler g_qtOutput = nullptr;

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
                  << PlantApp::kWithoutDisplay << '\n';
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

int PlantApp::Run(int& argc, char** argv, const Windows& windows)
{
    g_qtOutput = qInstallMessageHandler(EndClearlyOnFailure);
    std::signal(SIGALRM, OnStartTooLong);
    alarm(kStartSeconds);
    PlantApp app(argc, argv);
    alarm(0);
    std::signal(SIGALRM, SIG_DFL);
    StartedWell();
    int status = 1;
    {
        const QuitOnSignals quitOnSignals;
        X11WindowWatch watch;
        try {
            status = windows(watch);
        } catch (const std::system_error& failure) {
            std::cerr << "quillbrook: cannot start the plant: " << failure.code().message() << '\n';
            status = 1;
        }
    }
    if (platformName() == QLatin1String("wayland")) {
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
