#include "linux/window/PlantWindows.h"

#include <cstddef>
#include <iostream>
#include <string>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include "linux/window/ScreenSeeds.h"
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

int PlantWindows::Run(RunMode mode, const WindowOptions& options, std::int32_t seed, X11WindowWatch& watch)
{
    QScreen* screen = nullptr;
    if (std::string error; !options.screen.isEmpty() && (screen = ScreenNamed(options.screen, error)) == nullptr) {
        std::cerr << "quillbrook: " << Spelled(Option::Screen) << ": " << error << '\n';
        return 2;
    }
    // One plant a monitor, each with a seed of its own; else one.
    PlantWindows windows(options, seed, watch);
    if (mode == RunMode::AllScreens) {
        windows.OpenOnEveryMonitor();
    } else {
        windows.Open(screen, mode == RunMode::FullScreen);
    }
    return QCoreApplication::exec();
}

PlantWindows::PlantWindows(const WindowOptions& options, std::int32_t seed, X11WindowWatch& watch)
    : m_options(options), m_watch(watch), m_seeds(seed)
{
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &PlantWindows::OnMonitorGone);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        if (m_everyMonitor) {
            Add(screen, true, m_seeds.Next());
        }
    });
}

PlantWindows::~PlantWindows()
{
    for (const auto& dialog : m_dialogs) {
        m_watch.Unwatch(static_cast<quint32>(dialog->winId()));
    }
}

void PlantWindows::Open(QScreen* screen, bool fullScreen)
{
    Add(screen, fullScreen, m_seeds.Next());
}

void PlantWindows::OpenOnEveryMonitor()
{
    m_everyMonitor = true;
    const QList<QScreen*> screens = QGuiApplication::screens();
    const std::vector<std::int32_t> seeds = DealSeeds(m_seeds, screens);
    for (qsizetype i = 0; i < screens.size(); ++i) {
        Add(screens[i], true, seeds[static_cast<std::size_t>(i)]);
    }
}

void PlantWindows::Add(QScreen* screen, bool fullScreen, std::int32_t seed)
{
    auto& dialog = m_dialogs.emplace_back(std::make_unique<PlantDialog>(seed, m_options.slider, m_options.view));
    connect(dialog.get(), &QDialog::finished, this, [] { QCoreApplication::exit(0); });
    if (screen != nullptr) {
        // The monitor may belong to another X screen, with a root of its own.
        dialog->setScreen(screen);
        dialog->move(screen->availableGeometry().center() - dialog->rect().center());
    }
    if (fullScreen) {
        // A window manager fills the monitor that holds the window, and gives
        // the window its size back when it leaves full screen; without one,
        // the window is given the monitor's place itself.
        if (!X11WindowWatch::WindowManagerRuns()) {
            dialog->setGeometry((screen != nullptr ? screen : dialog->screen())->geometry());
        }
        dialog->setWindowState(Qt::WindowFullScreen);
    }
    dialog->show();
    m_watch.Watch(static_cast<quint32>(dialog->winId()), {.destroyed = [] { QCoreApplication::exit(0); }});
}

void PlantWindows::OnMonitorGone(QScreen* gone)
{
    for (auto& dialog : m_dialogs) {
        if (dialog->screen() != gone) {
            continue;
        }
        if (m_everyMonitor && m_dialogs.size() > 1) {
            // Its window goes by our own hand, which is no reason to end.
            m_watch.Unwatch(static_cast<quint32>(dialog->winId()));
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
    std::erase(m_dialogs, nullptr);
}
