#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <windows.h>

#include "CommandLine.h"
#include "RestWatch.h"
#include "WallpaperScreen.h"

// quillbrook.exe --wallpaper: a plant of its own on every monitor, in the
// desktop's layer behind its icons. A hidden top-level window hears what a
// wallpaper must follow: monitors that change, Explorer starting again, the
// power source, the session's lock, and the request to end.
class Wallpaper {
public:
    // Runs until asked to end; the process's exit status.
    static int Run(const WindowOptions& options);

    explicit Wallpaper(const WindowOptions& options);
    ~Wallpaper();
    Wallpaper(const Wallpaper&) = delete;
    Wallpaper& operator=(const Wallpaper&) = delete;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool Create();
    // Puts a plant on every monitor in the desktop's layer, keeping the
    // plants of monitors that are still there; false without a layer.
    bool Embed();
    void EmbedSoon();
    void Apply(const std::vector<bool>& resting);

    const WindowOptions m_options;
    const std::int32_t m_seed;
    const UINT m_taskbarCreated;
    HWND m_window = nullptr;
    HWND m_layer = nullptr;
    std::vector<std::unique_ptr<WallpaperScreen>> m_screens;
    RestWatch m_watch;
};
