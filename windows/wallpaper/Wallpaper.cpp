/*
 * Runs the wallpaper. It checks for Progman, makes a hidden top-level host window for the system's
 * broadcasts, embeds one MonitorPlant per monitor in the desktop's layer, and loops until that
 * window is destroyed. Display changes and Explorer's restarts arm a timer that embeds again after
 * the settle time, and each monitor keeps its seed, matched by device name. The RestWatch is
 * started on the host window and tells Apply which plants rest. A console control handler ends the
 * wallpaper by posting WM_CLOSE to the host it finds through g_host.
 */
#include "windows/wallpaper/Wallpaper.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "core/morph/PlantMotion.h"
#include "windows/ConsoleText.h"
#include "windows/wallpaper/DesktopLayer.h"

namespace {

constexpr wchar_t kHostClass[] = L"QuillbrookWallpaper";
constexpr UINT_PTR kEmbedTimer = 1;
// Monitors and Explorer come in several steps: embed once they have settled.
constexpr UINT kSettleMs = 500;
// After a console's close the system ends the process when the handler
// returns; this long the main thread has to take the plants away first.
constexpr DWORD kCloseGraceMs = 4000;

// Atomic because the system calls console control handlers on a thread of its own.
std::atomic<HWND> g_host{nullptr};

BOOL WINAPI OnConsoleControl(DWORD event)
{
    const HWND host = g_host.load();
    // FALSE hands the event to the next handler, which ends the process.
    if (host == nullptr || PostMessageW(host, WM_CLOSE, 0, 0) == FALSE) {
        return FALSE;
    }
    // After Ctrl+C or Ctrl+Break the process goes on, so only the other events need the wait.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        Sleep(kCloseGraceMs);
    }
    return TRUE;
}

std::string Refusal(const std::string& why)
{
    return "quillbrook: " + Spelled(Option::Wallpaper) + ": " + why;
}

} // namespace

// Returns 2 without Explorer's desktop, 1 when the host window or the layer cannot be made, and 0
// after WM_QUIT. The destructor tidies up on each path.
int Wallpaper::Run(const WindowOptions& options)
{
    if (DesktopLayer::Progman() == nullptr) {
        ConsoleText::Tell(STD_ERROR_HANDLE, Refusal("there is no desktop window (Progman) to draw behind; it needs "
                                                    "Explorer's desktop"));
        return 2;
    }
    Wallpaper wallpaper(options);
    if (!wallpaper.Create()) {
        ConsoleText::Tell(STD_ERROR_HANDLE,
                          Refusal("the window could not be made (error " + std::to_string(GetLastError()) + ")"));
        return 1;
    }
    if (!wallpaper.Embed()) {
        ConsoleText::Tell(STD_ERROR_HANDLE, Refusal("the desktop made no layer behind its icons (WorkerW) to draw in"));
        return 1;
    }
    // Started from a console, Ctrl+C there ends it as a close would.
    AttachConsole(ATTACH_PARENT_PROCESS);
    // Once the loop ends, g_host is null again, so a late console event gets FALSE.
    g_host = wallpaper.m_window;
    SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    g_host = nullptr;
    return 0;
}

// m_watch is declared last, so everything its callback reaches exists before it does. A failed
// RegisterWindowMessageW gives 0, which Handle never matches.
Wallpaper::Wallpaper(const WindowOptions& options)
    : m_options(options), m_seeds(options.seed.value_or(PlantMotion::ClockSeed())),
      m_taskbarCreated(RegisterWindowMessageW(L"TaskbarCreated")),
      m_watch(options.rest, [this](const std::vector<bool>& resting) { Apply(resting); })
{
}

// The watch stops first, so no Apply reaches screens being cleared. The picture is redrawn
// whenever any screen was kept, even one whose plant was already taken away. m_window is already
// null when WM_CLOSE destroyed the window earlier.
Wallpaper::~Wallpaper()
{
    m_watch.Stop();
    const bool shown = !m_screens.empty();
    m_screens.clear();
    if (m_window != nullptr) {
        DestroyWindow(m_window);
    }
    if (shown) {
        DesktopLayer::RedrawPicture();
    }
}

bool Wallpaper::Create()
{
    WNDCLASSEXW hostClass{};
    hostClass.cbSize = sizeof hostClass;
    // `this` goes in as the create parameter, so WindowProc can store it at WM_NCCREATE.
    hostClass.lpfnWndProc = &Wallpaper::WindowProc;
    hostClass.hInstance = GetModuleHandleW(nullptr);
    hostClass.lpszClassName = kHostClass;
    RegisterClassExW(&hostClass);
    // Top-level, for the broadcasts; never shown.
    m_window = CreateWindowExW(WS_EX_TOOLWINDOW, kHostClass, L"Quillbrook wallpaper", WS_POPUP, 0, 0, 0, 0, nullptr,
                               nullptr, GetModuleHandleW(nullptr), this);
    if (m_window == nullptr) {
        return false;
    }
    m_watch.Start(m_window);
    return true;
}

LRESULT CALLBACK Wallpaper::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages before WM_NCCREATE find no pointer and go to DefWindowProcW. m_window is set here,
    // so it is valid in Handle before CreateWindowExW returns.
    if (message == WM_NCCREATE) {
        auto* wallpaper = static_cast<Wallpaper*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        wallpaper->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(wallpaper));
    }
    auto* wallpaper = reinterpret_cast<Wallpaper*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return wallpaper != nullptr ? wallpaper->Handle(message, wParam, lParam)
                                : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Wallpaper::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The registered message's number is known only at run time, so it is compared before the
    // switch.
    if (m_taskbarCreated != 0 && message == m_taskbarCreated) {
        EmbedSoon(); // Explorer started again, with a new desktop
        return 0;
    }
    switch (message) {
    case WM_DISPLAYCHANGE:
        EmbedSoon();
        return 0;
    case WM_TIMER:
        if (wParam == kEmbedTimer) {
            // The timer is one-shot: it is killed before each Embed.
            KillTimer(m_window, kEmbedTimer);
            Embed();
        }
        return 0;
    case WM_POWERBROADCAST:
    case WM_WTSSESSION_CHANGE:
        m_watch.Handle(message, wParam);
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(m_window);
        return 0;
    case WM_DESTROY:
        // The watch stops while the host window still exists, since unregistering session
        // notifications needs it.
        m_watch.Stop();
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        // Once the pointer and m_window are cleared, later messages skip the object and the
        // destructor does not destroy the window twice.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        m_window = nullptr;
        return 0;
    default:
        return DefWindowProcW(m_window, message, wParam, lParam);
    }
}

void Wallpaper::EmbedSoon()
{
    // Setting the same timer id again restarts it, so a burst of changes leads to one Embed, 500
    // ms after the last of them.
    SetTimer(m_window, kEmbedTimer, kSettleMs, nullptr);
}

bool Wallpaper::Embed()
{
    const HWND progman = DesktopLayer::Progman();
    // The layer is asked for on every embed, since a new Explorer makes a new one.
    const HWND layer = progman != nullptr ? DesktopLayer::Make(progman) : nullptr;
    if (layer != m_layer) {
        // Their views are gone with the old desktop.
        for (Screen& screen : m_screens) {
            screen.plant.reset();
        }
        m_layer = layer;
    }
    std::vector<RECT> shown;
    // After Follow, m_screens[i] belongs to monitors[i].
    if (layer != nullptr) {
        const std::vector<DisplayMonitor> monitors = DisplayMonitors();
        Follow(monitors);
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            Screen& screen = m_screens[i];
            if (screen.plant != nullptr && screen.plant->IsShowing()) {
                screen.plant->Place(monitors[i].area);
            } else {
                auto plant = std::make_unique<MonitorPlant>(screen.seed, m_options.period);
                if (!plant->Create(layer, monitors[i].area, m_options.slider)) {
                    // The loop stops at the first plant that cannot be made. `shown` therefore
                    // always starts at screen 0 with no gaps, and the watch's flags line up with
                    // m_screens by index.
                    break;
                }
                screen.plant = std::move(plant);
            }
            shown.push_back(monitors[i].area);
        }
    }
    // With no layer, an empty list is passed, and false is returned.
    m_watch.SetMonitors(shown);
    return !shown.empty();
}

void Wallpaper::Follow(const std::vector<DisplayMonitor>& monitors)
{
    std::vector<Screen> screens;
    std::vector<DisplayMonitor> came;
    std::vector<std::size_t> cameAt;
    // A screen that stays is moved into the new list, plant and seed with it. New monitors are
    // noted with their places in that list.
    for (const DisplayMonitor& monitor : monitors) {
        if (const auto known = std::ranges::find(m_screens, monitor.device, &Screen::device);
            known != m_screens.end()) {
            screens.push_back(std::move(*known));
            continue;
        }
        came.push_back(monitor);
        cameAt.push_back(screens.size());
        screens.push_back({monitor.device, 0, nullptr});
    }
    // New monitors are dealt seeds in the order they appear.
    const std::vector<std::int32_t> seeds = DealSeeds(m_seeds, came);
    for (std::size_t i = 0; i < came.size(); ++i) {
        screens[cameAt[i]].seed = seeds[i];
    }
    // The plants of monitors that went end here.
    m_screens = std::move(screens);
}

void Wallpaper::Apply(const std::vector<bool>& resting)
{
    // Stops at the shorter of the two lists and passes over screens that have no plant.
    for (std::size_t i = 0; i < m_screens.size() && i < resting.size(); ++i) {
        if (m_screens[i].plant != nullptr) {
            m_screens[i].plant->SetResting(resting[i]);
        }
    }
}
