#include "linux/CommandLine.h"

#include <string>
#include <vector>

CommandLine::Result CommandLine::Parse(const QStringList& arguments, const char* screensaverWindow, bool measuring)
{
    std::vector<std::string> words;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        words.push_back(arguments.at(i).toStdString());
    }
    const CommandLineRead read = ReadCommandLine(Program::Window, words, measuring);
    Result result{read.action, {}, read.message};
    if (read.action != CommandAction::Run) {
        return result;
    }
    WindowOptions& o = result.options;
    if (const GivenOption* seed = read.Last(Option::Seed)) {
        o.seed = static_cast<std::int32_t>(seed->number);
    }
    if (const GivenOption* slider = read.Last(Option::Slider)) {
        o.slider = static_cast<int>(slider->number);
    }
    o.fullScreen = read.Has(Option::FullScreen);
    if (const GivenOption* screen = read.Last(Option::Screen)) {
        o.screen = QString::fromStdString(screen->value);
    }
    o.allScreens = read.Has(Option::AllScreens);
    o.root = read.Has(Option::Root);
    if (const GivenOption* window = read.Last(Option::WindowId)) {
        o.window = static_cast<quint32>(window->number);
    }
    o.wallpaper = read.Has(Option::Wallpaper);
    for (const GivenOption& given : read.given) {
        if (given.option == Option::Outputs) {
            o.outputs.push_back(given.value);
        }
    }
    // The choices' indices, in the order the table lists them.
    if (const GivenOption* layer = read.Last(Option::Layer)) {
        o.bottomLayer = layer->number == 1;
    }
    if (const GivenOption* restWhen = read.Last(Option::RestWhen)) {
        o.rest.restWhenMaximised = restWhen->number == 1;
    }
    if (const GivenOption* onBattery = read.Last(Option::OnBattery)) {
        o.rest.runOnBattery = onBattery->number == 1;
    }
    if (const GivenOption* present = read.Last(Option::Present)) {
        o.view.presentation = static_cast<ViewSettings::Presentation>(present->number);
    }
    if (const GivenOption* log = read.Last(Option::FrameLog)) {
        o.view.frameLog = log->value;
    }
    if (const GivenOption* fps = read.Last(Option::Fps); fps != nullptr && !fps->value.empty()) {
        o.view.period = FramePacer::PeriodOf(static_cast<int>(fps->number));
    }
    if (read.Has(Option::Unoptimised)) {
        o.view.tracking = BackBuffer::Tracking::Off;
    }
    if (screensaverWindow != nullptr) {
        const auto window = WindowIdIn(screensaverWindow, RowOf(Option::WindowId).range);
        if (!window) {
            return {
                CommandAction::Refuse, {}, ValueRefusal("XSCREENSAVER_WINDOW", Option::WindowId, screensaverWindow)};
        }
        o.window = static_cast<quint32>(*window);
    }
    return result;
}
