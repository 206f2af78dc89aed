/*
 * Builds the text of a window's help box from the same option table and slider facts the command
 * line uses. RenderCommand spells out a render call with each option as the table spells it.
 * WindowHelp puts that call, with a PNG output added, apart from its paragraphs so that it can be
 * copied.
 */
#include "options/HelpText.h"

#include "options/FadeSlider.h"
#include "options/OptionTable.h"

namespace {

std::string Number(int value)
{
    return std::to_string(value);
}

} // namespace

std::string RenderCommand(const RenderCall& call)
{
    // Each option's spelling comes from its table row, so renaming a row changes this line too.
    // For example, seed 7, 100 frames, 469x340 and slider 150 give "quillbrook-render --seed 7
    // --frames 100 --size 469x340 --slider 150".
    return std::string(ProgramName(Program::Render)) + " " + Spelled(Option::Seed) + " " + std::to_string(call.seed) +
           " " + Spelled(Option::Frames) + " " + std::to_string(call.frames) + " " + Spelled(Option::Size) + " " +
           Number(call.width) + "x" + Number(call.height) + " " + Spelled(Option::Slider) + " " + Number(call.slider);
}

HelpText WindowHelp(std::string_view version, const RenderCall& onScreen, bool savesPictures)
{
    // The slider paragraphs take their numbers from FadeSlider, so the help keeps to the slider's
    // scale and steps if those change.
    const std::string low = Number(FadeSlider::kMinimum);
    const std::string high = Number(FadeSlider::kMaximum);
    const std::string line = Number(FadeSlider::kLineStep);
    const std::string page = Number(FadeSlider::kPageStep);
    const std::string minus = "\xE2\x88\x92"; // U+2212 MINUS SIGN
    std::string keys = "Space pauses and resumes the plant.\n"
                       "F11 or a double-click on the plant: full screen on or off.\n";
    // The Ctrl+S line appears only for windows that save pictures. The Escape line is added after
    // it either way, so it always comes last.
    if (savesPictures) {
        keys += "Ctrl+S saves the picture in your pictures folder.\n";
    }
    keys += "Escape leaves full screen, else it closes the window, as Enter does.";
    return HelpText{
        {
            "Quillbrook " + std::string(version),
            "An endlessly changing fractal plant.",
            "The slider sets how long the plant's trails last: at " + low + " every frame starts afresh, at " + high +
                " nothing fades.",
            std::string("Slider keys:\nLeft or Up ") + minus + line + ", Right or Down +" + line + "\nPage Up " +
                minus + page + ", Page Down +" + page + "\nHome " + low + ", End " + high,
            keys,
            "This run's plant grows from seed " + std::to_string(onScreen.seed) +
                ". The picture on the screen, rendered without a window:",
        },
        RenderCommand(onScreen) + " " + Spelled(Option::Png) + " plant.png",
    };
}
