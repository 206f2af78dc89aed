/*
 * Hands out Qt's Wayland connection and a window's surface and scale, read through Qt's platform
 * native interface; each first checks that Qt has what is asked for, giving null (or a scale of
 * 1.0) otherwise.
 */
#include "linux/wayland/QtWaylandHandles.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

namespace QtWaylandHandles {

wl_display* Display()
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr || QGuiApplication::platformName() != QLatin1String("wayland")) {
        return nullptr;
    }
    return static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
}

wl_surface* Surface(QWindow& window)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr || window.handle() == nullptr) {
        return nullptr;
    }
    return static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &window));
}

double SurfaceScale(QWindow& window)
{
    // With no platform window yet there is no surface, so the scale is taken as 1.0.
    return window.handle() != nullptr ? window.handle()->devicePixelRatio() : 1.0;
}

} // namespace QtWaylandHandles
