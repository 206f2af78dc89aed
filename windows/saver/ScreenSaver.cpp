/*
 * The screensaver's three forms. Full screen puts a topmost popup with a seeded plant on each
 * monitor, then runs one message loop that ends at the first key, button, wheel turn or pointer
 * move past the slack. The preview puts one plant inside a window the system owns and checks that
 * window on a thread timer. Settings shows a dialog whose control panel reports the slider back
 * through PanelListener; the value is stored only on OK. Full screen and preview both start their
 * plants through StartPlant, and each screen stops its plant's worker before its popup is
 * destroyed.
 */
#include "windows/saver/ScreenSaver.h"

#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include <commctrl.h>

#include "core/morph/PlantMotion.h"
#include "options/FadeSlider.h"
#include "windows/ConsoleText.h"
#include "windows/DisplayMonitors.h"
#include "windows/ResourceIds.h"
#include "windows/saver/SaverSettings.h"
#include "windows/window/ControlPanel.h"
#include "windows/window/PlantView.h"

namespace {

constexpr int kPointerSlack = 4;      // pixels the pointer may move unnoticed
constexpr UINT kPreviewCheckMs = 200; // how often the preview looks at its window
constexpr wchar_t kScreenClass[] = L"QuillbrookSaverScreen";

// Loads the common controls' bar classes, the trackbar among them, before any window that may hold
// one is made.
void InitControls()
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_BAR_CLASSES;
    InitCommonControlsEx(&controls);
}

// Starts `view`'s plant inside its window, filling `parent`'s client area.
void StartPlant(PlantView& view, HWND parent, int slider)
{
    // GetClientRect's origin is always 0,0, so right and bottom are the width and height the view
    // is given.
    RECT client{};
    GetClientRect(parent, &client);
    MoveWindow(view.Window(), 0, 0, client.right, client.bottom, TRUE);
    PlantAnimator& animator = view.Animator();
    // The slider is applied and the plant marked seen before the morph worker starts, so the
    // animator already has them when the worker begins.
    FadeSlider::Apply(slider, animator);
    animator.SetSeen(true);
    animator.StartMorphWorker();
}

// One monitor's window: a borderless popup above everything with the plant
// filling it.
class SaverScreen {
public:
    // m_window is declared before m_view, so the popup exists before the view is built. If the
    // popup or the view cannot be made, the object still exists, and IsShowing tells the caller.
    SaverScreen(const RECT& monitor, std::int32_t seed, int slider)
        : m_window(CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kScreenClass, L"Quillbrook", WS_POPUP | WS_VISIBLE,
                                   monitor.left, monitor.top, monitor.right - monitor.left,
                                   monitor.bottom - monitor.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)),
          m_view(seed)
    {
        if (m_window != nullptr && m_view.Create(m_window, 0)) {
            StartPlant(m_view, m_window, slider);
        }
    }
    // The worker is stopped even when the view was never made, and always before the popup goes.
    ~SaverScreen()
    {
        m_view.Animator().StopMorphWorker();
        if (m_window != nullptr) {
            DestroyWindow(m_window);
        }
    }
    SaverScreen(const SaverScreen&) = delete;
    SaverScreen& operator=(const SaverScreen&) = delete;

    // This looks at the view rather than the popup. It is false when either could not be made,
    // because the view is only made inside a popup that exists.
    [[nodiscard]] bool IsShowing() const { return m_view.Window() != nullptr; }
    [[nodiscard]] HWND Window() const { return m_window; }

    // The class's procedure is DefWindowProcW, because input is read in RunFullScreen's loop
    // before any dispatch. With no cursor in the class, none is drawn over the screens.
    static void RegisterClass()
    {
        WNDCLASSEXW screenClass{};
        screenClass.cbSize = sizeof screenClass;
        screenClass.lpfnWndProc = DefWindowProcW;
        screenClass.hInstance = GetModuleHandleW(nullptr);
        screenClass.lpszClassName = kScreenClass; // no cursor: it stays hidden
        RegisterClassExW(&screenClass);
    }

private:
    HWND m_window = nullptr;
    PlantView m_view;
};

// Keys, buttons and the wheel end the saver at once. A move is measured with GetCursorPos because
// its screen coordinates match `start`, while a WM_MOUSEMOVE's lParam is in the client coordinates
// of the popup under it, which differ on every monitor but the main one. A failing GetCursorPos
// counts as no move.
bool EndsSaver(const MSG& message, POINT start)
{
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_MOUSEWHEEL:
        return true;
    case WM_MOUSEMOVE: {
        POINT now{};
        return GetCursorPos(&now) != FALSE && ScreenSaver::MovedFarEnough(start, now);
    }
    default:
        return false;
    }
}

// The settings: the control panel above OK and Cancel.
// Never deleted through its PanelListener, whose destructor is protected.
// NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor)
class SettingsDialog final : public PanelListener {
public:
    // `this` travels as the dialog's init parameter to DialogProc. The result is IDOK, IDCANCEL,
    // or -1 when the dialog could not be made, which RunSettings checks.
    int Run(HWND owner)
    {
        return static_cast<int>(DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_SETTINGS), owner,
                                                &SettingsDialog::DialogProc, reinterpret_cast<LPARAM>(this)));
    }

    // The value is only kept here; nothing is stored until OK.
    void OnSliderValue(int value) override { m_value = value; }

private:
    // Messages that come before WM_INITDIALOG find no pointer under DWLP_USER and get FALSE, which
    // leaves them to the dialog's own handling. From WM_INITDIALOG on, each message goes to
    // Handle.
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrW(window, DWLP_USER, lParam);
        }
        auto* dialog = reinterpret_cast<SettingsDialog*>(GetWindowLongPtrW(window, DWLP_USER));
        return dialog != nullptr ? dialog->Handle(window, message, wParam) : FALSE;
    }

    INT_PTR Handle(HWND window, UINT message, WPARAM wParam)
    {
        // FALSE is returned because focus was given to the slider by hand; TRUE would have the
        // system move it to the first control.
        if (message == WM_INITDIALOG) {
            m_panel.Create(window, *this, SaverSettings::LoadSlider());
            SetFocus(m_panel.Slider());
            return FALSE;
        }
        if (message != WM_COMMAND) {
            return FALSE;
        }
        if (LOWORD(wParam) == IDOK) {
            std::string error;
            if (!SaverSettings::SaveSlider(m_value, error)) {
                const std::wstring text = L"The setting could not be stored: " + ConsoleText::Wide(error);
                MessageBoxW(window, text.c_str(), L"Quillbrook", MB_OK | MB_ICONWARNING);
                // Other commands fall through to TRUE, so they are reported as handled.
                return TRUE; // the dialog stays, nothing is lost
            }
            EndDialog(window, IDOK);
        } else if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(window, IDCANCEL);
        }
        return TRUE;
    }

    ControlPanel m_panel;
    int m_value = FadeSlider::kStart;
};

} // namespace

namespace ScreenSaver {

// Each axis is compared on its own. From (100,100), a move to (104,96) is a nudge, while (105,100)
// or (100,95) ends the saver.
bool MovedFarEnough(POINT start, POINT now)
{
    return std::abs(now.x - start.x) > kPointerSlack || std::abs(now.y - start.y) > kPointerSlack;
}

// Returns 1 as soon as any screen fails. The screens made before it are destroyed with `screens`,
// and the cursor has not been hidden yet, so there is nothing to restore.
int RunFullScreen(int slider)
{
    InitControls();
    SaverScreen::RegisterClass();
    const std::vector<DisplayMonitor> monitors = DisplayMonitors();
    // One plant a monitor, each with a seed of its own.
    MonitorSeeds clockSeeds(PlantMotion::ClockSeed());
    // seeds[i] is read for every monitor, so DealSeeds must give at least one seed for each.
    const std::vector<std::int32_t> seeds = DealSeeds(clockSeeds, monitors);
    std::vector<std::unique_ptr<SaverScreen>> screens;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        screens.push_back(std::make_unique<SaverScreen>(monitors[i].area, seeds[i], slider));
        if (!screens.back()->IsShowing()) {
            ConsoleText::Tell(STD_ERROR_HANDLE, "quillbrook: the screensaver's window could not be made (error " +
                                                    std::to_string(GetLastError()) + ")");
            return 1;
        }
    }
    // The keys come to the first screen, wherever the saver was started.
    if (!screens.empty()) {
        SetForegroundWindow(screens.front()->Window());
    }
    ShowCursor(FALSE);
    // The pointer's place is taken once the screens are up and the cursor is hidden; every later
    // move is measured from it.
    POINT start{};
    GetCursorPos(&start);
    MSG message{};
    // GetMessageW gives 0 on WM_QUIT and -1 on an error, and `> 0` leaves the loop on both. The
    // message that ends the saver is not dispatched.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (EndsSaver(message, start)) {
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    ShowCursor(TRUE);
    return 0;
}

// Returns 2 when the handle given is not a window, 1 when the view cannot be made in it, and 0
// once the window goes.
int RunPreview(HWND preview, int slider)
{
    if (IsWindow(preview) == FALSE) {
        ConsoleText::Tell(STD_ERROR_HANDLE, "quillbrook: /p: there is no window " +
                                                std::to_string(reinterpret_cast<std::uintptr_t>(preview)));
        return 2;
    }
    PlantView view(PlantMotion::ClockSeed());
    if (!view.Create(preview, 0)) {
        ConsoleText::Tell(STD_ERROR_HANDLE,
                          "quillbrook: the preview could not be made (error " + std::to_string(GetLastError()) + ")");
        return 1;
    }
    StartPlant(view, preview, slider);
    // The window is the system's: no message tells of its size or its end,
    // so both are looked at on a clock.
    const UINT_PTR clock = SetTimer(nullptr, 0, kPreviewCheckMs, nullptr);
    RECT shown{};
    GetClientRect(preview, &shown);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.hwnd == nullptr) {
            RECT now{};
            // Ends when the system's window is gone, when the view was destroyed with it, or when
            // its size can no longer be read.
            if (IsWindow(preview) == FALSE || view.Window() == nullptr || GetClientRect(preview, &now) == FALSE) {
                break;
            }
            // Only the size is compared, because the view always sits at the client area's origin.
            if (now.right != shown.right || now.bottom != shown.bottom) {
                shown = now;
                MoveWindow(view.Window(), 0, 0, now.right, now.bottom, TRUE);
            }
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    KillTimer(nullptr, clock);
    return 0;
}

// The owner may be null. Cancel and OK both give 0; only a dialog that could not be made gives 1.
int RunSettings(HWND owner)
{
    InitControls();
    SettingsDialog dialog;
    if (dialog.Run(owner) == -1) {
        ConsoleText::Tell(STD_ERROR_HANDLE,
                          "quillbrook: the settings could not be shown (error " + std::to_string(GetLastError()) + ")");
        return 1;
    }
    return 0;
}

} // namespace ScreenSaver
