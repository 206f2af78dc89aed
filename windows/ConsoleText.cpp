/*
 * Carries text between the Windows APIs and the UTF-8 strings used elsewhere. WriteLine writes raw
 * bytes to a standard handle and fails without one, and Tell falls back to a message box then.
 * Arguments splits the process command line by the system's rules and drops the program name.
 * SystemMessage turns an error code into the system's text, and Utf8 and Wide convert between
 * UTF-16 and UTF-8.
 */
#include "windows/ConsoleText.h"

#include <cstddef>

#include <shellapi.h>

namespace ConsoleText {

bool WriteLine(DWORD which, const std::string& text)
{
    const HANDLE stream = GetStdHandle(which);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE) {
        return false;
    }
    const std::string line = text + "\n";
    DWORD written = 0;
    // Counts as success only when every byte went out; a short write also makes Tell show a box.
    return WriteFile(stream, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) != FALSE &&
           written == line.size();
}

void Tell(DWORD which, const std::string& text)
{
    if (!WriteLine(which, text)) {
        MessageBoxW(nullptr, Wide(text).c_str(), L"Quillbrook",
                    MB_OK | (which == STD_ERROR_HANDLE ? MB_ICONWARNING : MB_ICONINFORMATION));
    }
}

std::vector<std::string> Arguments()
{
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    // Starts at 1 to skip the program's name; a failed split leaves the list empty.
    for (int i = 1; words != nullptr && i < count; ++i) {
        arguments.push_back(Utf8(words[i]));
    }
    LocalFree(words);
    return arguments;
}

std::string SystemMessage(LSTATUS status)
{
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   static_cast<DWORD>(status), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // When the system has no text for the code, the result reads "error N" instead.
    std::wstring message = text != nullptr ? text : L"error " + std::to_wstring(status);
    LocalFree(text);
    // Trims any run of line ends and full stops at the end, so text ending ".\r\n" loses all three
    // characters.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.')) {
        message.pop_back();
    }
    return Utf8(message);
}

std::string Utf8(const std::wstring& text)
{
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    // A failed size query gives 0 and so an empty result; lengths are passed explicitly, so no
    // terminator is added.
    std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::wstring Wide(const std::string& text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

} // namespace ConsoleText
