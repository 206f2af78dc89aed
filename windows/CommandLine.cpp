/*
 * Maps the shared reader's result for the window program onto WindowOptions. An autostart refusal
 * overrides everything else. Otherwise the action and message pass through, repeated numeric
 * options take their last value and flags are set by presence. The options to record are taken
 * from the read only when --autostart was given.
 */
#include "windows/CommandLine.h"

#include "options/Autostart.h"

CommandLine::Result CommandLine::Parse(std::span<const std::string> arguments, bool measuring)
{
    const CommandLineRead read = ReadCommandLine(Program::WindowsWindow, arguments, measuring);
    if (const auto refusal = AutostartRefusal(read)) {
        return {CommandAction::Refuse, {}, *refusal};
    }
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
    if (read.Has(Option::Autostart)) {
        o.autostart = OptionsToRecord(read);
    }
    o.noAutostart = read.Has(Option::NoAutostart);
    o.rest = read.RestRules();
    o.report = read.Has(Option::Report);
    return result;
}
