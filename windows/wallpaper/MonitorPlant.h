#pragma once

#include <cstdint>

#include <windows.h>

#include "windows/window/PlantView.h"

// One monitor's plant on the desktop's layer behind the icons: a plant view
// of its own, over the monitor's rectangle.
class MonitorPlant {
public:
    MonitorPlant(std::int32_t seed, PlantAnimator::Clock::duration period);

    // Makes the view inside `layer` over `monitor` (screen coordinates) and
    // starts its plant. False when the view could not be made.
    bool Create(HWND layer, const RECT& monitor, int slider);
    // Follows the monitor to a new place or size; the plant goes on.
    void Place(const RECT& monitor);
    void SetResting(bool resting) { m_view.Animator().SetResting(resting); }
    // False once the layer, and the view with it, is gone.
    [[nodiscard]] bool IsShowing() const { return m_view.Window() != nullptr; }

private:
    PlantView m_view;
};
