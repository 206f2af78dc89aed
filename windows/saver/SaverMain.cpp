// quillbrook.scr: the plant as the system's screensaver.
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "options/CommandLineReader.h"
#include "windows/ConsoleText.h"
#include "windows/saver/SaverCommand.h"
#include "windows/saver/SaverSettings.h"
#include "windows/saver/ScreenSaver.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/)
{
    // Each mode returns straight from its runner; only a refusal falls through to the message
    // below.
    const std::vector<std::string> arguments = ConsoleText::Arguments();
    const SaverCommand command = SaverCommand::Parse(arguments);
    // The number the system passed, e.g. 1234, becomes the handle value 1234; 0 gives a null
    // handle.
    const auto window = reinterpret_cast<HWND>(command.window);
    switch (command.mode) {
    case SaverCommand::Mode::FullScreen:
        return ScreenSaver::RunFullScreen(SaverSettings::LoadSlider());
    case SaverCommand::Mode::Preview:
        return ScreenSaver::RunPreview(window, SaverSettings::LoadSlider());
    case SaverCommand::Mode::Settings:
        return ScreenSaver::RunSettings(window);
    case SaverCommand::Mode::Refuse:
        break;
    }
    const auto answer = AnswerInsteadOfRunning(Program::WindowsSaver, CommandAction::Refuse, command.message);
    // The refusal goes to standard error, or into a warning box when there is no stream.
    ConsoleText::Tell(STD_ERROR_HANDLE, answer->text);
    return answer->status;
}
