/*
 * Shows one PlantView per wanted Qt screen, each behind an OutputClaim, as a frameless window that
 * takes no input and is marked as the desktop. Start makes the first plants with seeds dealt by
 * place. Only when at least one plant exists does it hook into screen changes, the machine state
 * and the active window. Rest decides each plant's resting from three things: the active window's
 * cover of its monitor, whether X11WindowWatch reports the window as seen, and the machine state.
 */
#include "linux/wallpaper/X11Wallpaper.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "core/animator/RestPolicy.h"
#include "linux/window/ScreenSeeds.h"
#include "options/FadeSlider.h"

namespace {

// The monitor's place on the root window, in its pixels.
PixelRect NativeRect(const QScreen* screen)
{
    // Qt geometry is in device-independent pixels, and multiplying by the ratio gives root-window
    // pixels. A screen at 1920,0 sized 1920 by 1080 with a ratio of 1.5 gives left 2880, top 0,
    // right 5760 and bottom 1620.
    const qreal ratio = screen->devicePixelRatio();
    const QRect r = screen->geometry();
    return {qRound(r.left() * ratio), qRound(r.top() * ratio), qRound((r.left() + r.width()) * ratio),
            qRound((r.top() + r.height()) * ratio)};
}

} // namespace

X11Wallpaper::X11Wallpaper(const WindowOptions& options, std::int32_t seed, X11WindowWatch& watch)
    : m_options(options), m_watch(watch), m_seeds(seed)
{
}

X11Wallpaper::~X11Wallpaper()
{
    for (const MonitorPlant& plant : m_plants) {
        m_watch.Unwatch(static_cast<quint32>(plant.view->winId()));
    }
}

bool X11Wallpaper::Start(std::string& error)
{
    QList<QScreen*> wanted = QGuiApplication::screens();
    wanted.removeIf([this](const QScreen* screen) { return !Wanted(screen); });
    const std::vector<std::int32_t> seeds = DealSeeds(m_seeds, wanted);
    QStringList held;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (!Add(wanted[i], seeds[static_cast<std::size_t>(i)])) {
            held << wanted[i]->name();
        }
    }
    // The start is refused only when every wanted monitor was held; a set that is only partly held
    // still starts.
    if (m_plants.empty() && !held.empty()) {
        error = OutputClaim::Refusal(held.join(QStringLiteral(", ")).toStdString());
        return false;
    }
    if (m_plants.empty()) {
        QStringList names;
        for (const QScreen* screen : QGuiApplication::screens()) {
            names << screen->name();
        }
        error = "no monitor of the names asked for; there are: " + names.join(QStringLiteral(", ")).toStdString();
        return false;
    }
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        if (Wanted(screen)) {
            // A later screen takes the next seed in turn, not one dealt by its place.
            Add(screen, m_seeds.Next());
        }
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &X11Wallpaper::Remove);
    connect(&m_machine, &MachineWatch::Changed, this, &X11Wallpaper::Rest);
    m_activeWatch = std::make_unique<ActiveWindowWatch>([this](const std::optional<ActiveWindowWatch::Active>& active) {
        m_active = active;
        Rest();
    });
    return true;
}

bool X11Wallpaper::Wanted(const QScreen* screen) const
{
    const auto& names = m_options.outputs;
    return names.empty() || std::ranges::find(names, screen->name().toStdString()) != names.end();
}

bool X11Wallpaper::Add(QScreen* screen, std::int32_t seed)
{
    auto claim = OutputClaim::Take(qEnvironmentVariable("DISPLAY").toStdString(), screen->name().toStdString());
    if (!claim) {
        return false;
    }
    MonitorPlant& plant = m_plants.emplace_back();
    plant.claim = std::move(claim);
    plant.screen = screen;
    plant.view = std::make_unique<PlantView>(seed, m_options.view);
    PlantView& view = *plant.view;
    view.setFrameStyle(QFrame::NoFrame);
    // The desktop below takes the pointer; the plant takes nothing.
    view.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    view.setWindowTitle(QStringLiteral("Quillbrook"));
    FadeSlider::Apply(m_options.slider, view.Animator());
    const auto window = static_cast<quint32>(view.winId());
    // Marking and placing come before show, so the window is first mapped already marked and at
    // its monitor's place.
    X11Desktop::MarkAsDesktop(window);
    Place(plant);
    view.show();
    // The callback finds its plant by the view's address, which the unique_ptr keeps fixed,
    // instead of holding a reference into m_plants, which changes as plants come and go.
    m_watch.Watch(window, {.seen = [this, &view](bool seen) {
                      for (MonitorPlant& each : m_plants) {
                          if (each.view.get() == &view) {
                              each.seen = seen;
                          }
                      }
                      Rest();
                  }});
    // With the view as the connection's context, the connection ends along with the plant's view.
    // The loop finds the plant anew on each call.
    connect(screen, &QScreen::geometryChanged, &view, [this, screen] {
        for (MonitorPlant& each : m_plants) {
            if (each.screen == screen) {
                Place(each);
            }
        }
    });
    // The worker starts last, once the view is set up and shown.
    view.Animator().StartMorphWorker();
    Rest();
    return true;
}

void X11Wallpaper::Place(MonitorPlant& plant)
{
    plant.view->windowHandle()->setScreen(plant.screen);
    plant.view->setGeometry(plant.screen->geometry());
}

void X11Wallpaper::Remove(QScreen* screen)
{
    std::erase_if(m_plants, [this, screen](const MonitorPlant& plant) {
        if (plant.screen != screen) {
            return false;
        }
        // The window is unwatched while its view still exists; the view and the claim go when the
        // element is erased.
        m_watch.Unwatch(static_cast<quint32>(plant.view->winId()));
        return true;
    });
}

void X11Wallpaper::Rest()
{
    std::vector<PixelRect> monitors;
    for (const MonitorPlant& plant : m_plants) {
        monitors.push_back(NativeRect(plant.screen));
    }
    const std::vector<RestPolicy::Sight::Cover> covers =
        RestPolicy::Covers(m_active, monitors, RestPolicy::FullScreenBy::Mark);
    for (std::size_t i = 0; i < m_plants.size(); ++i) {
        // covers[i] is taken as the cover of m_plants[i], since the monitors were passed in the
        // same order.
        const RestPolicy::Sight sight{.cover = covers[i],
                                      .surfaceShown = m_plants[i].seen,
                                      .onBattery = m_machine.OnBattery(),
                                      .locked = m_machine.Locked()};
        m_plants[i].view->Animator().SetResting(RestPolicy::Rests(sight, m_options.rest));
    }
}
