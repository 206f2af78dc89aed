/*
 * Sets up the common controls, builds the main dialog and runs the message loop until the dialog
 * posts its quit message. The seed comes from the options, or from the clock when none was given.
 * Console reporting is wired in only on request. In the loop, repeats of once-per-press keys are
 * dropped first, then accelerators, then dialog keyboard handling, then ordinary dispatch. The
 * exit status is 1 when the window cannot be made.
 */
#include "windows/window/PlantApp.h"

#include <optional>
#include <string>

#include <windows.h>

#include <commctrl.h>

#include "core/morph/PlantMotion.h"
#include "windows/ConsoleText.h"
#include "windows/ResourceIds.h"
#include "windows/window/PlantDialog.h"

namespace {

// Space, F11 and Escape act once per press: a held F11 must not make the
// window flicker, nor a held Escape leave full screen and then close it.
bool IsRepeatOfOncePerPressKey(const MSG& message)
{
    // Bit 30 of a WM_KEYDOWN lParam is set when the key was already down, which marks an
    // auto-repeat.
    const bool repeat = message.message == WM_KEYDOWN && (message.lParam & (1L << 30)) != 0;
    return repeat && (message.wParam == VK_SPACE || message.wParam == VK_F11 || message.wParam == VK_ESCAPE);
}

} // namespace

namespace PlantApp {

int Run(const WindowOptions& options)
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    // This registers the trackbar class the panel's slider needs, so it must come before the
    // dialog is made.
    controls.dwICC = ICC_BAR_CLASSES;
    InitCommonControlsEx(&controls);

    PlantDialog::Reporter reporter;
    if (options.report) {
        reporter = [](const std::string& line) { ConsoleText::WriteLine(STD_OUTPUT_HANDLE, line); };
    }
    PlantDialog dialog(options.seed.value_or(PlantMotion::ClockSeed()), options.slider, options.period, reporter);
    if (!dialog.Create()) {
        ConsoleText::Tell(STD_ERROR_HANDLE,
                          "quillbrook: the window could not be made (error " + std::to_string(GetLastError()) + ")");
        return 1;
    }
    if (options.fullScreen) {
        dialog.ToggleFullScreen();
    }
    const HACCEL keys = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_KEYS));
    MSG message{};
    // GetMessageW returns -1 on error, so the loop ends on an error as well as on WM_QUIT.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsRepeatOfOncePerPressKey(message)) {
            continue;
        }
        // The handle is read on each pass because it becomes null once the dialog is destroyed.
        const HWND window = dialog.Window();
        if (window != nullptr &&
            (TranslateAcceleratorW(window, keys, &message) != 0 || IsDialogMessageW(window, &message) != FALSE)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

} // namespace PlantApp
