#include "PlantApp.h"

#include <iostream>
#include <memory>
#include <system_error>
#include <vector>

#include <QScreen>

#include "EmbeddedPlant.h"
#include "MonitorSeed.h"
#include "NumberOption.h"
#include "OptionTable.h"
#include "PlantDialog.h"
#include "QuitOnSignals.h"
#include "X11WindowWatch.h"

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

void Place(PlantDialog& dialog, QScreen* screen, bool fullScreen)
{
    if (screen != nullptr) {
        // The monitor may belong to another X screen, with a root of its own.
        dialog.setScreen(screen);
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    }
    if (fullScreen) {
        // A window manager fills the monitor that holds the window, and gives
        // the window its size back when it leaves full screen; without one,
        // the window is given the monitor's place itself.
        if (!X11WindowWatch::WindowManagerRuns()) {
            dialog.setGeometry((screen != nullptr ? screen : dialog.screen())->geometry());
        }
        dialog.setWindowState(Qt::WindowFullScreen);
    }
    dialog.show();
}

// Where a monitor goes while the program runs: the plant that filled it
// ends with it (the others go on); a window on it moves to a monitor that is
// there.
// For as long as `context` lives.
void FollowMonitorsGone(std::vector<std::unique_ptr<PlantDialog>>& dialogs, bool onePerMonitor, X11WindowWatch& watch,
                        const QObject& context)
{
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &context, [&, onePerMonitor](QScreen* gone) {
        for (auto& dialog : dialogs) {
            if (!dialog || dialog->screen() != gone) {
                continue;
            }
            if (onePerMonitor && dialogs.size() > 1) {
                // Its window goes by our own hand, which is no reason to end.
                watch.Unwatch(static_cast<quint32>(dialog->winId()));
                dialog.reset();
                continue;
            }
            QScreen* primary = QGuiApplication::primaryScreen();
            dialog->setScreen(primary);
            if (dialog->isFullScreen()) {
                dialog->setGeometry(primary->geometry());
            } else {
                dialog->move(primary->availableGeometry().center() - dialog->rect().center());
            }
        }
        std::erase(dialogs, nullptr);
    });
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
        if (options.window || options.root) {
            EmbeddedPlant plant(seed, options.slider, options.view);
            if (std::string error; !plant.Show(options.window, watch, error)) {
                std::cerr << "quillbrook: " << error << '\n';
                return 1;
            }
            return exec();
        }
        // One plant a monitor, each with a seed of its own; else one.
        const QList<QScreen*> screens = options.allScreens ? QGuiApplication::screens() : QList<QScreen*>{screen};
        std::vector<std::unique_ptr<PlantDialog>> dialogs;
        const QObject monitorsFollowed;
        for (QScreen* on : screens) {
            auto& dialog = dialogs.emplace_back(
                std::make_unique<PlantDialog>(MonitorSeed(seed, dialogs.size()), options.slider, options.view));
            // Closing any window ends the program, as does destroying it from outside.
            connect(dialog.get(), &QDialog::finished, this, [] { QCoreApplication::exit(0); });
            Place(*dialog, on, options.fullScreen || options.allScreens);
            watch.Watch(static_cast<quint32>(dialog->winId()), {{}, [] { QCoreApplication::exit(0); }, {}});
        }
        FollowMonitorsGone(dialogs, options.allScreens, watch, monitorsFollowed);
        return exec();
    } catch (const std::system_error& failure) {
        std::cerr << "quillbrook: cannot start the plant: " << failure.code().message() << '\n';
        return 1;
    }
}
