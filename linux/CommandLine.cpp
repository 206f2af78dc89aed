/*
 * Turns the window program's arguments into WindowOptions, from which RunModeOf then picks a run
 * mode. Parse drops the program's name and lets ReadCommandLine sort the words. Only when that
 * reader's action is Run does Parse check for an autostart refusal and copy the options into the
 * result; for most options only the last one given counts. XSCREENSAVER_WINDOW is read after
 * everything else, so its window replaces any given with -window-id.
 */
#include "linux/CommandLine.h"

#include <string>
#include <vector>

#include "options/Autostart.h"

// The checks run in order of precedence: wallpaper, then the screensaver forms, then all screens,
// then full screen; e.g. --wallpaper given with --fullscreen still gives Wallpaper.
RunMode RunModeOf(const WindowOptions& options)
{
    if (options.wallpaper) {
        return RunMode::Wallpaper;
    }
    if (options.window || options.root) {
        return RunMode::Hack;
    }
    if (options.allScreens) {
        return RunMode::AllScreens;
    }
    return options.fullScreen ? RunMode::FullScreen : RunMode::Window;
}

CommandLine::Result CommandLine::Parse(const QStringList& arguments, const char* screensaverWindow, bool measuring)
{
    std::vector<std::string> words;
    // The index starts at 1 because element 0 is the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        words.push_back(arguments.at(i).toStdString());
    }
    const CommandLineRead read = ReadCommandLine(Program::Window, words, measuring);
    Result result{read.action, {}, read.message};
    // Any action other than Run comes back here with the reader's message and default options, so
    // nothing below runs for it.
    if (read.action != CommandAction::Run) {
        return result;
    }
    // A refusal replaces the whole result, so none of the options reach the caller.
    if (const auto refusal = AutostartRefusal(read)) {
        return {CommandAction::Refuse, {}, *refusal};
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
    if (read.Has(Option::Autostart)) {
        o.autostart = OptionsToRecord(read);
    }
    o.noAutostart = read.Has(Option::NoAutostart);
    // Every output given is kept, in the order given, unlike the options above where Last keeps
    // only the final one.
    for (const GivenOption& given : read.given) {
        if (given.option == Option::Outputs) {
            o.outputs.push_back(given.value);
        }
    }
    using Layer = WindowOptions::Layer;
    o.layer = read.Choice(Option::Layer, {{"background", Layer::Background}, {"bottom", Layer::Bottom}}, o.layer);
    o.rest = read.RestRules();
    using Presentation = ViewSettings::Presentation;
    o.view.presentation =
        read.Choice(Option::Present,
                    {{"auto", Presentation::Automatic}, {"qt", Presentation::Qt}, {"direct", Presentation::Direct}},
                    o.view.presentation);
    if (const GivenOption* log = read.Last(Option::FrameLog)) {
        o.view.frameLog = log->value;
    }
    // An empty value leaves the default period; only a given number is turned into a period by
    // FramePacer::PeriodOf.
    if (const GivenOption* fps = read.Last(Option::Fps); fps != nullptr && !fps->value.empty()) {
        o.view.period = FramePacer::PeriodOf(static_cast<int>(fps->number));
    }
    if (read.Has(Option::Unoptimised)) {
        o.view.tracking = BackBuffer::Tracking::Off;
    }
    if (screensaverWindow != nullptr) {
        // The variable is checked against the same range as -window-id; a value outside it refuses
        // the run, and the message names the variable, not the option.
        const auto window = WindowIdIn(screensaverWindow, RowOf(Option::WindowId).range);
        if (!window) {
            return {
                CommandAction::Refuse, {}, ValueRefusal("XSCREENSAVER_WINDOW", Option::WindowId, screensaverWindow)};
        }
        // Set last, so this window overrides any -window-id from the command line.
        o.window = static_cast<quint32>(*window);
    }
    return result;
}
