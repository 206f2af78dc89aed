/*
 * Keeps the screensaver's fade slider in the current user's registry as the DWORD Slider under
 * Software\Quillbrook. LoadSlider falls back to the start value when the value is absent, not a
 * DWORD or above the range's top. SaveSlider creates the key as needed and reports a failure with
 * the system's message.
 */
#include "windows/saver/SaverSettings.h"

#include <windows.h>

#include "options/FadeSlider.h"
#include "options/NumberOption.h"
#include "windows/ConsoleText.h"

namespace {

constexpr wchar_t kKey[] = L"Software\\Quillbrook";
constexpr wchar_t kSliderValue[] = L"Slider";

} // namespace

namespace SaverSettings {

int LoadSlider()
{
    DWORD value = 0;
    DWORD size = sizeof value;
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, kKey, kSliderValue, RRF_RT_REG_DWORD, nullptr, &value, &size);
    // The value is unsigned, so only the top is checked: with a top of 200, 201 gives the start
    // and 200 comes back.
    if (status != ERROR_SUCCESS || value > static_cast<DWORD>(kSliderRange.high)) {
        return FadeSlider::kStart;
    }
    return static_cast<int>(value);
}

bool SaveSlider(int value, std::string& error)
{
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        const auto data = static_cast<DWORD>(value);
        status = RegSetValueExW(key, kSliderValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
        // The key is closed whether or not the write succeeded; the write's status decides the
        // result.
        RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS) {
        error = ConsoleText::SystemMessage(status);
        return false;
    }
    return true;
}

} // namespace SaverSettings
