/*
 * Turns the shared reader's result for the screensaver into a SaverCommand. A refusal carries its
 * message, and no mode given means settings with no owner. Otherwise the first given option picks
 * full screen, the preview with its window, or settings with its owner number.
 */
#include "windows/saver/SaverCommand.h"

#include <vector>

#include "options/CommandLineReader.h"

SaverCommand SaverCommand::Parse(std::span<const std::string> arguments)
{
    const CommandLineRead read = ReadCommandLine(Program::WindowsSaver, arguments);
    if (read.action == CommandAction::Refuse) {
        return {Mode::Refuse, 0, read.message};
    }
    // No mode is the settings; the reader lets at most one mode through.
    if (read.given.empty()) {
        return {};
    }
    const GivenOption& mode = read.given.front();
    const auto window = static_cast<std::uintptr_t>(mode.number);
    switch (mode.option) {
    case Option::SaverFullScreen:
        return {Mode::FullScreen, 0, {}};
    case Option::SaverPreview:
        return {Mode::Preview, window, {}};
    default:
        return {Mode::Settings, window, {}};
    }
}
