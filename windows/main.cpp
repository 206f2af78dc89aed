// quillbrook.exe: the plant in its window, or behind the desktop's icons.
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "windows/CommandLine.h"
#include "windows/ConsoleText.h"
#include "windows/wallpaper/Wallpaper.h"
#include "windows/window/PlantApp.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/)
{
    const std::vector<std::string> arguments = ConsoleText::Arguments();
    const CommandLine::Result parsed = CommandLine::Parse(arguments, QUILLBROOK_MEASURING);
    if (const auto answer = AnswerInsteadOfRunning(Program::WindowsWindow, parsed.action, parsed.message)) {
        ConsoleText::Tell(answer->onStandardError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE, answer->text);
        return answer->status;
    }
    return parsed.options.wallpaper ? Wallpaper::Run(parsed.options) : PlantApp::Run(parsed.options);
}
