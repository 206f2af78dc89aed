/*
 * Decides, monitor by monitor, whether the wallpaper's plants rest, and calls Apply only when that
 * list of flags changes. Start registers for session notifications, hooks foreground changes
 * system-wide, reads the power source and follows the current foreground window. A second hook is
 * limited to the foreground window's process and reports its windows' destruction, showing, hiding
 * and moves. Each event or message ends in Update, which reads the foreground window afresh and
 * runs the static Resting. The hook callback reaches the object only through s_watching, so just
 * one watch may be started at a time; Stop undoes all of this.
 */
#include "windows/wallpaper/RestWatch.h"

#include <cstddef>
#include <utility>

#include <wtsapi32.h>

#include "windows/wallpaper/DesktopLayer.h"

RestWatch* RestWatch::s_watching = nullptr;

RestWatch::RestWatch(RestPolicy::Rules rules, Apply apply) : m_rules(rules), m_apply(std::move(apply)) {}

RestWatch::~RestWatch()
{
    Stop();
}

// s_watching is set before the hooks, so the first callback finds the watch. Out-of-context
// callbacks arrive through this thread's message loop.
void RestWatch::Start(HWND host)
{
    m_host = host;
    s_watching = this;
    WTSRegisterSessionNotification(host, NOTIFY_FOR_THIS_SESSION);
    m_foregroundHook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, &RestWatch::OnEvent,
                                       0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    ReadPower();
    FollowForeground(GetForegroundWindow());
}

void RestWatch::Stop()
{
    if (m_host == nullptr) {
        return;
    }
    UnhookWinEvent(m_windowHook);
    UnhookWinEvent(m_foregroundHook);
    WTSUnRegisterSessionNotification(m_host);
    // m_followedProcess goes back to 0 so that a later Start hooks the foreground process again,
    // even when it is the same one.
    m_windowHook = m_foregroundHook = nullptr;
    m_foreground = nullptr;
    m_followedProcess = 0;
    m_host = nullptr;
    s_watching = nullptr;
}

void RestWatch::SetMonitors(std::span<const RECT> monitors)
{
    m_monitors.clear();
    for (const RECT& m : monitors) {
        m_monitors.push_back({m.left, m.top, m.right, m.bottom});
    }
    // An emptied m_resting forces Update to apply the new flags, unless the new list is also
    // empty, because an empty list equals an empty list.
    m_resting.clear(); // the plants are new or moved: tell them all
    Update();
}

// Only a change of power status, a lock and an unlock lead to Update; every other message returns
// here.
void RestWatch::Handle(UINT message, WPARAM wParam)
{
    if (message == WM_POWERBROADCAST && wParam == PBT_APMPOWERSTATUSCHANGE) {
        ReadPower();
    } else if (message == WM_WTSSESSION_CHANGE && (wParam == WTS_SESSION_LOCK || wParam == WTS_SESSION_UNLOCK)) {
        m_machine.locked = wParam == WTS_SESSION_LOCK;
    } else {
        return;
    }
    Update();
}

// Gives one flag for each cover RestPolicy::Covers returns. Each flag is decided on a copy of
// `machine` that carries that monitor's cover.
std::vector<bool> RestWatch::Resting(const std::optional<Foreground>& foreground, std::span<const PixelRect> monitors,
                                     const RestPolicy::Sight& machine, const RestPolicy::Rules& rules)
{
    // Windows marks no window full screen: one over (nearly) all of its
    // monitor hides it as a full-screen one does, maximised or not.
    std::optional<RestPolicy::ActiveWindow> active;
    if (foreground) {
        active = RestPolicy::ActiveWindow{.frame = foreground->rect, .maximised = foreground->zoomed};
    }
    std::vector<bool> resting;
    for (const RestPolicy::Sight::Cover cover :
         RestPolicy::Covers(active, monitors, RestPolicy::FullScreenBy::MarkOrArea)) {
        RestPolicy::Sight sight = machine;
        sight.cover = cover;
        resting.push_back(RestPolicy::Rests(sight, rules));
    }
    return resting;
}

void CALLBACK RestWatch::OnEvent(HWINEVENTHOOK /*hook*/, DWORD event, HWND window, LONG object, LONG child,
                                 DWORD /*thread*/, DWORD /*time*/)
{
    // Only events about a window itself count, not those about its children.
    if (s_watching == nullptr || object != OBJID_WINDOW || child != CHILDID_SELF) {
        return;
    }
    if (event == EVENT_SYSTEM_FOREGROUND) {
        s_watching->FollowForeground(window);
    } else if (window == s_watching->m_foreground) {
        s_watching->Update();
    }
}

void RestWatch::FollowForeground(HWND window)
{
    // Only the foreground window's process is listened to, for the window
    // going away or hiding (nothing else need come to the foreground then),
    // moving or changing size: every other window's events would cost a
    // wake-up each.
    m_foreground = window;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // The process hook is replaced only when the process changes. Process 0, from a null window or
    // a failed lookup, leaves no process hook.
    if (process != m_followedProcess) {
        UnhookWinEvent(m_windowHook);
        m_windowHook = process == 0 ? nullptr
                                    : SetWinEventHook(EVENT_OBJECT_DESTROY, EVENT_OBJECT_LOCATIONCHANGE, nullptr,
                                                      &RestWatch::OnEvent, process, 0, WINEVENT_OUTOFCONTEXT);
        m_followedProcess = process;
    }
    Update();
}

void RestWatch::ReadPower()
{
    SYSTEM_POWER_STATUS power{};
    // ACLineStatus is 0 only when offline. The unknown status (255) and a failed call both count
    // as not on battery.
    m_machine.onBattery = GetSystemPowerStatus(&power) != FALSE && power.ACLineStatus == 0;
}

void RestWatch::Update()
{
    std::optional<Foreground> foreground;
    // The window is read again here rather than taken from m_foreground. A hidden or minimised
    // window, the desktop itself, or one whose rectangle cannot be read leaves no foreground, as
    // the desktop does.
    const HWND window = GetForegroundWindow();
    RECT rect{};
    if (window != nullptr && IsWindowVisible(window) != FALSE && IsIconic(window) == FALSE &&
        !DesktopLayer::IsDesktop(window) && GetWindowRect(window, &rect) != FALSE) {
        foreground = Foreground{{rect.left, rect.top, rect.right, rect.bottom}, IsZoomed(window) != FALSE};
    }
    std::vector<bool> resting = Resting(foreground, m_monitors, m_machine, m_rules);
    if (resting != m_resting) {
        m_resting = std::move(resting);
        m_apply(m_resting);
    }
}
