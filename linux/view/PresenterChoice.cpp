/*
 * Picks a direct presenter by Qt's platform name, xcb or wayland, unless Qt painting was chosen;
 * on any other platform the default reason stands and nothing is opened.
 */
#include "linux/view/PresenterChoice.h"

#include <iostream>
#include <string>

#include <QGuiApplication>

#include "linux/wayland/SubsurfacePresenter.h"
#include "linux/x11/ShmSurfacePresenter.h"

std::unique_ptr<DirectPresenter> OpenPresenter(ViewSettings::Presentation choice)
{
    if (choice == ViewSettings::Presentation::Qt) {
        return nullptr;
    }
    // Only an explicit Direct choice reports a failure; Automatic falls back to Qt silently.
    const bool sayWhyNot = choice == ViewSettings::Presentation::Direct;
    std::string reason = "the display is neither X11 nor Wayland";
    std::unique_ptr<DirectPresenter> presenter;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        presenter = ShmSurfacePresenter::Open(reason);
    } else if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        // Only the Wayland opener is told whether the reason will be printed.
        presenter = SubsurfacePresenter::Open(sayWhyNot, reason);
    }
    if (!presenter && sayWhyNot) {
        std::cerr << "quillbrook: cannot share the picture's memory with the display (" << reason
                  << "); showing it through Qt\n";
    }
    return presenter;
}
