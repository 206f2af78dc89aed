#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "options/MonitorSeeds.h"
#include "windows/CommandLine.h"
#include "windows/DisplayMonitors.h"
#include "windows/wallpaper/MonitorPlant.h"
#include "windows/wallpaper/RestWatch.h"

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
    // A monitor's plant. Its seed stays with the monitor while the monitor
    // is there, also when Explorer starts again and the plant is made anew.
    struct Screen {
        std::wstring device;
        std::int32_t seed = 0;
        std::unique_ptr<MonitorPlant> plant; // null until made in the desktop's layer
    };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool Create();
    // Puts a plant on every monitor in the desktop's layer, keeping the
    // plants of monitors that are still there; false without a layer.
    bool Embed();
    void EmbedSoon();
    // The screens of `monitors`, in their order: those that stay keep their
    // seeds, those that came are dealt the next ones.
    void Follow(const std::vector<DisplayMonitor>& monitors);
    void Apply(const std::vector<bool>& resting);

    const WindowOptions m_options;
    MonitorSeeds m_seeds;
    const UINT m_taskbarCreated;
    HWND m_window = nullptr;
    HWND m_layer = nullptr;
    std::vector<Screen> m_screens;
    RestWatch m_watch;
};
