/*
 * Passes MonitorSeeds each screen's top-left corner in desktop coordinates, in the list's order,
 * and returns the seeds it deals in that same order.
 */
#include "linux/window/ScreenSeeds.h"

#include <QPoint>
#include <QScreen>

std::vector<std::int32_t> DealSeeds(MonitorSeeds& seeds, const QList<QScreen*>& screens)
{
    std::vector<MonitorSeeds::Corner> corners;
    for (const QScreen* screen : screens) {
        const QPoint corner = screen->geometry().topLeft();
        corners.push_back({corner.x(), corner.y()});
    }
    return seeds.Deal(corners);
}
