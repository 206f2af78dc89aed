#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "CommandLine.h"
#include "MachineWatch.h"
#include "MonitorSeeds.h"
#include "PlantView.h"
#include "X11Desktop.h"
#include "X11WindowWatch.h"

class QScreen;

// The wallpaper on X11: a window of the desktop's type on every monitor (or
// on those named), below every other window, each with a plant of its own,
// made and ended as monitors come and go. A plant rests while nobody can see
// it: the active window full screen (or maximised, where asked) on its
// monitor, its window wholly covered, the machine on battery, the session
// locked.
class DesktopPlants : public QObject {
    Q_OBJECT

public:
    DesktopPlants(const WindowOptions& options, std::int32_t seed, X11WindowWatch& watch);
    ~DesktopPlants() override;
    DesktopPlants(const DesktopPlants&) = delete;
    DesktopPlants& operator=(const DesktopPlants&) = delete;

    // False, with `error` set, when none of the monitors named is there.
    [[nodiscard]] bool Start(std::string& error);

private:
    struct Plant {
        QScreen* screen = nullptr;
        std::unique_ptr<PlantView> view;
        bool seen = true; // not wholly covered
    };

    [[nodiscard]] bool Wanted(const QScreen* screen) const;
    void Add(QScreen* screen, std::int32_t seed);
    void Remove(QScreen* screen);
    void Place(Plant& plant);
    void Rest();

    const WindowOptions& m_options;
    X11WindowWatch& m_watch;
    MonitorSeeds m_seeds;
    std::vector<Plant> m_plants;
    MachineWatch m_machine;
    std::optional<ActiveWindowWatch::Active> m_active;
    std::unique_ptr<ActiveWindowWatch> m_activeWatch;
};
