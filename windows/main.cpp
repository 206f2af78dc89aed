// quillbrook.exe: the plant in its window, or behind the desktop's icons;
// --autostart and --no-autostart answer instead of running, as --help does.
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "windows/Autostart.h"
#include "windows/CommandLine.h"
#include "windows/ConsoleText.h"
#include "windows/wallpaper/Wallpaper.h"
#include "windows/window/PlantApp.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/)
{
    const std::vector<std::string> arguments = ConsoleText::Arguments();
    const CommandLine::Result parsed = CommandLine::Parse(arguments, QUILLBROOK_MEASURING);
    std::optional<EarlyAnswer> answer = AnswerInsteadOfRunning(Program::WindowsWindow, parsed.action, parsed.message);
    if (!answer && parsed.options.autostart) {
        answer = Autostart::Record(*parsed.options.autostart);
    } else if (!answer && parsed.options.noAutostart) {
        answer = Autostart::Remove();
    }
    if (answer) {
        ConsoleText::Tell(answer->onStandardError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE, answer->text);
        return answer->status;
    }
    return parsed.options.wallpaper ? Wallpaper::Run(parsed.options) : PlantApp::Run(parsed.options);
}
