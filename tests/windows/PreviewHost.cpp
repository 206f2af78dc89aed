// Plays the system's screensaver settings for quillbrook.scr /p: makes a
// window, starts the screensaver inside it, resizes it, then destroys it and
// waits for the screensaver to end. Says what it saw on standard output.
//
//   preview-host SCR MILLISECONDS
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include <windows.h>

namespace {

// Pumps this thread's messages for about `milliseconds`, so the host window keeps answering the
// child process that draws into it. The end is tested by signed difference, so a GetTickCount wrap
// during the wait still ends it.
void Pump(DWORD milliseconds)
{
    const DWORD end = GetTickCount() + milliseconds;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        // Wakes on any input or after at most 20 ms, so the clock is checked even when nothing
        // arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }
}

// Reports the host's client size and that of its first QuillbrookPlantView child, or "missing"
// with 0x0 when there is none.
void Say(const char* what, HWND host)
{
    const HWND view = FindWindowExW(host, nullptr, L"QuillbrookPlantView", nullptr);
    RECT host_client{};
    RECT view_client{};
    GetClientRect(host, &host_client);
    if (view != nullptr) {
        GetClientRect(view, &view_client);
    }
    std::printf("%s host %ldx%ld view %s %ldx%ld\n", what, host_client.right, host_client.bottom,
                view != nullptr ? "found" : "missing", view_client.right, view_client.bottom);
    // Flushed per line, so a reader of a piped stdout sees each report as it happens.
    std::fflush(stdout);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fputs("usage: preview-host SCR MILLISECONDS\n", stderr);
        return 2;
    }
    // A non-number gives 0, which makes each Pump return at once.
    const DWORD wait = static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10));
    WNDCLASSW hostClass{};
    hostClass.lpfnWndProc = DefWindowProcW;
    hostClass.hInstance = GetModuleHandleW(nullptr);
    hostClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    hostClass.lpszClassName = L"PreviewHost";
    RegisterClassW(&hostClass);
    // WS_CLIPCHILDREN keeps the gray background from painting over the screensaver's child window.
    const HWND host = CreateWindowExW(0, L"PreviewHost", L"Preview host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 50,
                                      50, 320, 240, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The handle goes in decimal after the quoted path, e.g. a handle 0x10E2 becomes "/p 4322".
    std::wstring command =
        L"\"" + std::wstring(argv[1]) + L"\" /p " + std::to_wstring(reinterpret_cast<std::uintptr_t>(host));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command buffer, hence the mutable data().
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("cannot start the screensaver (error %lu)\n", GetLastError());
        return 1;
    }
    Pump(wait);
    Say("shown", host);
    // A popup has no frame, so the client area becomes 200x150 and the next report shows whether
    // the view followed.
    SetWindowPos(host, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    Pump(wait);
    Say("resized", host);
    // Losing its host window is the screensaver's cue to end; it gets 5 seconds before it is
    // killed.
    DestroyWindow(host);
    DWORD status = STILL_ACTIVE;
    if (WaitForSingleObject(process.hProcess, 5000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &status);
        std::printf("ended %lu\n", status);
    } else {
        TerminateProcess(process.hProcess, 1);
        std::printf("still running 5 s after its window went\n");
    }
    return 0;
}
