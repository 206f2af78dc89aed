#pragma once

#include <cstdint>
#include <vector>

#include <QList>

#include "options/MonitorSeeds.h"

class QScreen;

// The seeds of `screens`, there together, in their order: dealt by their
// places on the desktop.
[[nodiscard]] std::vector<std::int32_t> DealSeeds(MonitorSeeds& seeds, const QList<QScreen*>& screens);
