/*
 * Turns the shared reader's result for the window program into WindowOptions: the last seed and
 * slider given win, and the full-screen and report flags are set by presence.
 */
#include "CommandLine.h"

CommandLine::Result CommandLine::Parse(std::span<const std::string> arguments, bool measuring)
{
    const CommandLineRead read = ReadCommandLine(Program::WindowsWindow, arguments, measuring);
    Result result{read.action, {}, read.message};
    if (const GivenOption* seed = read.Last(Option::Seed)) {
        result.options.seed = static_cast<std::int32_t>(seed->number);
    }
    if (const GivenOption* slider = read.Last(Option::Slider)) {
        result.options.slider = static_cast<int>(slider->number);
    }
    result.options.fullScreen = read.Has(Option::FullScreen);
    result.options.report = read.Has(Option::Report);
    return result;
}
