#include "windows/wallpaper/DesktopLayer.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr wchar_t kProgman[] = L"Progman";
constexpr wchar_t kWorkerW[] = L"WorkerW";
constexpr wchar_t kIcons[] = L"SHELLDLL_DefView";

// Progman makes the layer when it gets this message. Explorer's builds
// differ in the parameters they answer to; both forms are harmless.
constexpr UINT kMakeLayer = 0x052C;
constexpr std::array<std::pair<WPARAM, LPARAM>, 2> kMakeLayerForms{{{0xD, 0x1}, {0, 0}}};
constexpr UINT kExplorerPatienceMs = 1000;

} // namespace

namespace DesktopLayer {

HWND Progman()
{
    return FindWindowW(kProgman, nullptr);
}

HWND Make(HWND progman)
{
    const WindowFinder find = [](HWND parent, HWND after, const wchar_t* className) {
        return FindWindowExW(parent, after, className, nullptr);
    };
    for (const auto& [wParam, lParam] : kMakeLayerForms) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(progman, kMakeLayer, wParam, lParam, SMTO_NORMAL, kExplorerPatienceMs, &answer);
        if (const HWND layer = Find(progman, find)) {
            return layer;
        }
    }
    return nullptr;
}

HWND Find(HWND progman, const WindowFinder& find)
{
    // Windows 11 24H2 keeps the layer inside Progman, below the icons.
    if (const HWND inside = find(progman, nullptr, kWorkerW)) {
        return inside;
    }
    // Windows 10 and 11 before it: the icons move out of Progman into a
    // top-level WorkerW, and the layer is the WorkerW that follows it.
    for (HWND top = find(nullptr, nullptr, nullptr); top != nullptr; top = find(nullptr, top, nullptr)) {
        if (find(top, nullptr, kIcons) != nullptr) {
            return find(nullptr, top, kWorkerW);
        }
    }
    return nullptr;
}

bool IsDesktop(HWND window)
{
    wchar_t name[16]{};
    const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
    const std::wstring_view className(name, static_cast<std::size_t>(length > 0 ? length : 0));
    return className == kProgman || className == kWorkerW;
}

void RedrawPicture()
{
    // Setting the picture it already has, for this session only, makes the
    // desktop draw it afresh.
    wchar_t picture[MAX_PATH]{};
    if (SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, picture, 0) != FALSE) {
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, picture, 0);
    }
}

} // namespace DesktopLayer
