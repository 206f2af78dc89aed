#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include <windows.h>

#include "core/animator/RestPolicy.h"
#include "core/render/PixelRect.h"

// Follows what decides whether the wallpaper's plants can be seen: the
// foreground window (by the system's window events, so nothing runs while
// nothing changes), the power source and the session's lock, and tells
// which monitors' plants rest whenever that changes.
class RestWatch {
public:
    // Told which monitors' plants rest, in the order of the monitors given.
    using Apply = std::function<void(const std::vector<bool>& resting)>;

    // The foreground window as the policy needs it.
    struct Foreground {
        PixelRect rect;
        bool zoomed = false;
    };

    RestWatch(RestPolicy::Rules rules, Apply apply);
    ~RestWatch();
    RestWatch(const RestWatch&) = delete;
    RestWatch& operator=(const RestWatch&) = delete;

    // Starts following; `host`, a top-level window of this thread, hands
    // on its messages through Handle. One watch at a time.
    void Start(HWND host);
    void Stop();
    // The monitors (screen coordinates) now covered by plants; applies at once.
    void SetMonitors(std::span<const RECT> monitors);
    // The power and session messages of the host window.
    void Handle(UINT message, WPARAM wParam);

    // Which of `monitors` rest with `foreground` on top (none: the desktop
    // or nothing), and the machine's battery and lock as `machine` says.
    [[nodiscard]] static std::vector<bool> Resting(const std::optional<Foreground>& foreground,
                                                   std::span<const PixelRect> monitors,
                                                   const RestPolicy::Sight& machine, const RestPolicy::Rules& rules);

private:
    static void CALLBACK OnEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child, DWORD thread,
                                 DWORD time);
    void FollowForeground(HWND window);
    void ReadPower();
    void Update();

    static RestWatch* s_watching; // the hooks' callback has no other way to it

    const RestPolicy::Rules m_rules;
    const Apply m_apply;
    HWND m_host = nullptr;
    HWINEVENTHOOK m_foregroundHook = nullptr;
    HWINEVENTHOOK m_windowHook = nullptr; // the foreground window's process
    HWND m_foreground = nullptr;
    DWORD m_followedProcess = 0;
    RestPolicy::Sight m_machine;
    std::vector<PixelRect> m_monitors;
    std::vector<bool> m_resting;
};
