/*
 * Writes and deletes the Quillbrook value under the current user's Run key. The value holds this
 * program's full path followed by the given options, quoted as one Windows command line. Record
 * finds the path first, then stores the command as REG_SZ; Remove deletes the value. Each outcome,
 * with the system's message on failure, goes back as an EarlyAnswer naming the value's full
 * registry path.
 */
#include "windows/Autostart.h"

#include <string>
#include <vector>

#include <windows.h>

#include "options/Autostart.h"
#include "options/CommandQuoting.h"
#include "windows/ConsoleText.h"

namespace {

constexpr Program kProgram = Program::WindowsWindow;
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kValue[] = L"Quillbrook";

// The value as the registry's editor names it.
std::string Where()
{
    return "HKEY_CURRENT_USER\\" + ConsoleText::Utf8(kRunKey) + "\\" + ConsoleText::Utf8(kValue);
}

// The running program's full path; empty when the system cannot say.
std::wstring ThisProgram()
{
    // Starts at MAX_PATH and doubles while GetModuleFileNameW fills the whole buffer, its sign of
    // truncation. For example, a 300-character path in 260 returns 260, so the buffer grows to 520
    // and the next call returns 300. A failure returns 0 and so gives an empty path.
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(2 * path.size()); // cut short: a longer path
    }
}

} // namespace

EarlyAnswer Autostart::Record(const std::vector<std::string>& options)
{
    const std::wstring program = ThisProgram();
    if (program.empty()) {
        return AutostartAnswer(kProgram, AutostartOutcome::NotRecorded, Where(),
                               ConsoleText::SystemMessage(static_cast<LSTATUS>(GetLastError())));
    }
    std::vector<std::string> command{ConsoleText::Utf8(program)};
    command.insert(command.end(), options.begin(), options.end());
    const std::wstring data = ConsoleText::Wide(CommandQuoting::WindowsCommandLine(command));
    // The byte count includes the terminating null: 40 characters store 82 bytes.
    const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kValue, REG_SZ, data.c_str(),
                                           static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS) {
        return AutostartAnswer(kProgram, AutostartOutcome::NotRecorded, Where(), ConsoleText::SystemMessage(status));
    }
    return AutostartAnswer(kProgram, AutostartOutcome::Recorded, Where());
}

EarlyAnswer Autostart::Remove()
{
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kValue);
    switch (status) {
    case ERROR_SUCCESS:
        return AutostartAnswer(kProgram, AutostartOutcome::Removed, Where());
    // A missing value is reported as nothing to remove rather than as an error.
    case ERROR_FILE_NOT_FOUND:
        return AutostartAnswer(kProgram, AutostartOutcome::NoneToRemove, Where());
    default:
        return AutostartAnswer(kProgram, AutostartOutcome::NotRemoved, Where(), ConsoleText::SystemMessage(status));
    }
}
