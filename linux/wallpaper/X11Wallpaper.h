#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "linux/CommandLine.h"
#include "linux/view/PlantView.h"
#include "linux/wallpaper/MachineWatch.h"
#include "linux/wallpaper/OutputClaim.h"
#include "linux/x11/X11Desktop.h"
#include "linux/x11/X11WindowWatch.h"
#include "options/MonitorSeeds.h"

class QScreen;

// The wallpaper on X11: a window of the desktop's type on every monitor (or
// on those named), below every other window, each with a plant of its own,
// made and ended as monitors come and go. A plant rests while nobody can see
// it: the active window full screen (or maximised, where asked) on its
// monitor, its window wholly covered, the machine on battery, the session
// locked.
class X11Wallpaper : public QObject {
    Q_OBJECT

public:
    X11Wallpaper(const WindowOptions& options, std::int32_t seed, X11WindowWatch& watch);
    ~X11Wallpaper() override;
    X11Wallpaper(const X11Wallpaper&) = delete;
    X11Wallpaper& operator=(const X11Wallpaper&) = delete;

    // False, with `error` set, when none of the monitors named is there, or
    // another wallpaper shows on every one of them.
    [[nodiscard]] bool Start(std::string& error);

private:
    struct MonitorPlant {
        std::unique_ptr<OutputClaim> claim;
        QScreen* screen = nullptr;
        std::unique_ptr<PlantView> view;
        bool seen = true; // not wholly covered
    };

    [[nodiscard]] bool Wanted(const QScreen* screen) const;
    // False when another wallpaper shows on the monitor.
    bool Add(QScreen* screen, std::int32_t seed);
    void Remove(QScreen* screen);
    void Place(MonitorPlant& plant);
    void Rest();

    const WindowOptions& m_options;
    X11WindowWatch& m_watch;
    MonitorSeeds m_seeds;
    std::vector<MonitorPlant> m_plants;
    MachineWatch m_machine;
    std::optional<ActiveWindowWatch::Active> m_active;
    std::unique_ptr<ActiveWindowWatch> m_activeWatch;
};
