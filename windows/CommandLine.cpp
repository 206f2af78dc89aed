#include "windows/CommandLine.h"

namespace {

// The index of the word a choice was given as, in the order its row lists
// them; `fallback` when it was not given.
std::int64_t ChoiceOf(const CommandLineRead& read, Option option, std::int64_t fallback)
{
    const GivenOption* given = read.Last(option);
    return given != nullptr ? given->number : fallback;
}

} // namespace

CommandLine::Result CommandLine::Parse(std::span<const std::string> arguments, bool measuring)
{
    const CommandLineRead read = ReadCommandLine(Program::WindowsWindow, arguments, measuring);
    Result result{read.action, {}, read.message};
    WindowOptions& o = result.options;
    if (const GivenOption* seed = read.Last(Option::Seed)) {
        o.seed = static_cast<std::int32_t>(seed->number);
    }
    if (const GivenOption* slider = read.Last(Option::Slider)) {
        o.slider = static_cast<int>(slider->number);
    }
    // Without a number --fps asks for nothing: the default rate.
    if (const GivenOption* fps = read.Last(Option::Fps); fps != nullptr && !fps->value.empty()) {
        o.period = FramePacer::PeriodOf(static_cast<int>(fps->number));
    }
    o.fullScreen = read.Has(Option::FullScreen);
    o.wallpaper = read.Has(Option::Wallpaper);
    o.rest.restWhenMaximised = ChoiceOf(read, Option::RestWhen, 0) == 1; // fullscreen|maximised
    o.rest.runOnBattery = ChoiceOf(read, Option::OnBattery, 0) == 1;     // rest|run
    o.report = read.Has(Option::Report);
    return result;
}
