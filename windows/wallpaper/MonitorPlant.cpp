#include "windows/wallpaper/MonitorPlant.h"

#include "options/FadeSlider.h"

MonitorPlant::MonitorPlant(std::int32_t seed, PlantAnimator::Clock::duration period) : m_view(seed, period) {}

bool MonitorPlant::Create(HWND layer, const RECT& monitor, int slider)
{
    if (!m_view.Create(layer, WS_EX_NOPARENTNOTIFY)) {
        return false;
    }
    // The desktop's icons lie above: clicks meant for the desktop must not
    // reach the view, nor its double-click reach Explorer's window.
    EnableWindow(m_view.Window(), FALSE);
    Place(monitor);
    PlantAnimator& animator = m_view.Animator();
    FadeSlider::Apply(slider, animator);
    animator.SetSeen(true);
    animator.StartMorphWorker();
    return true;
}

void MonitorPlant::Place(const RECT& monitor)
{
    // The layer spans the virtual screen, whose corner may lie left of or
    // above the main monitor's.
    const HWND view = m_view.Window();
    POINT corners[2]{{monitor.left, monitor.top}, {monitor.right, monitor.bottom}};
    MapWindowPoints(HWND_DESKTOP, GetParent(view), corners, 2);
    SetWindowPos(view, nullptr, corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[1].y - corners[0].y,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}
