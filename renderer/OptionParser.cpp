/*
 * Turns the render program's command line into RenderOptions. The shared reader handles option
 * spelling and plain actions; Read then takes the last value of each option and runs the checks
 * that need several values together. A failed check throws a Refusal carrying its message. Only
 * Parse catches it, turning it into a Refuse result, so partly filled options never escape.
 */
#include "renderer/OptionParser.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "options/NumberOption.h"
#include "output/ffmpeg/VideoFile.h"
#include "output/formats/VideoFormat.h"
#include "output/formats/YuvPicture.h"
#include "renderer/DurationOption.h"

namespace {

// Because Refusal has its own type, Parse catches only these and lets other exceptions pass.
struct Refusal {
    std::string message;
};

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

int Duration(const GivenOption& given)
{
    // The limit is the top of the frames range, so the seconds the message names are that top
    // divided by the frame rate, rounded down.
    const auto frames = FramesOfDuration(given.value, RenderOptions::kFramesPerSecond, kFramesRange.high);
    if (!frames) {
        throw Refusal{given.typed + ": expects seconds (12.5) or [H:]M:SS (0:30), more than 0 and at most " +
                      std::to_string(kFramesRange.high / RenderOptions::kFramesPerSecond) + " seconds, got " +
                      Quoted(given.value)};
    }
    return static_cast<int>(*frames);
}

void ReadSize(const GivenOption& given, RenderOptions& options)
{
    const std::string_view text = given.value;
    // The first 'x' splits the two sides; a text without one, such as '640', leaves both empty and
    // is refused.
    const auto x = text.find('x');
    std::optional<std::int64_t> width;
    std::optional<std::int64_t> height;
    if (x != std::string_view::npos) {
        width = WholeNumberIn(text.substr(0, x), kSideRange);
        height = WholeNumberIn(text.substr(x + 1), kSideRange);
    }
    if (!width || !height) {
        throw Refusal{given.typed + ": expects WIDTHxHEIGHT, each from " + std::to_string(kSideRange.low) + " to " +
                      std::to_string(kSideRange.high) + ", got " + Quoted(text)};
    }
    options.width = static_cast<int>(*width);
    options.height = static_cast<int>(*height);
}

// The video's format, quality and size, which only the options together can
// tell.
void CheckVideo(const GivenOption* crf, RenderOptions& options)
{
    const VideoFormat* format = VideoFormat::ForPath(options.video);
    if (format == nullptr) {
        throw Refusal{Spelled(Option::Video) + ": expects a file name ending in " + VideoFormat::Extensions() +
                      ", got " + Quoted(options.video)};
    }
    if (crf != nullptr) {
        const NumberRange range{0, format->crfHighest};
        const auto quality = WholeNumberIn(crf->value, range);
        if (!quality) {
            throw Refusal{RangeRefusal(crf->typed, range, crf->value) + " (" + format->codec + ")"};
        }
        options.crf = static_cast<int>(*quality);
    }
    // Holds checks, and the message names, the sides PlaneSide gives for half chroma, not the
    // requested width and height.
    const int width = YuvPicture::PlaneSide(options.width, YuvPicture::Chroma::Half);
    const int height = YuvPicture::PlaneSide(options.height, YuvPicture::Chroma::Half);
    if (!format->Holds(width, height)) {
        throw Refusal{Spelled(Option::Video) + ": " + std::to_string(width) + "x" + std::to_string(height) +
                      " is more than " + format->codec + " can hold: " + format->Limit()};
    }
    // Last: a bad request is refused for what it is, in every build.
    if (!VideoFile::Available()) {
        throw Refusal{Spelled(Option::Video) + ": this " + std::string(ProgramName(Program::Render)) +
                      " was built without video support; " + Spelled(Option::Y4m) +
                      " - piped to a video encoder does the same"};
    }
}

RenderOptions Read(const CommandLineRead& read)
{
    RenderOptions o;
    if (const GivenOption* seed = read.Last(Option::Seed)) {
        o.seed = static_cast<std::int32_t>(seed->number);
    }
    if (const GivenOption* frames = read.Last(Option::Frames)) {
        o.frames = static_cast<int>(frames->number);
    }
    // Duration is read after frames, so it wins when both are given.
    if (const GivenOption* duration = read.Last(Option::Duration)) {
        o.frames = Duration(*duration);
    }
    if (const GivenOption* size = read.Last(Option::Size)) {
        ReadSize(*size, o);
    }
    if (const GivenOption* slider = read.Last(Option::Slider)) {
        o.slider = static_cast<int>(slider->number);
    }
    // Each output path takes the last value given for its option; any path not given keeps its
    // RenderOptions default.
    for (const auto& [option, path] : {std::pair{Option::Png, &o.png}, std::pair{Option::PngSequence, &o.pngSequence},
                                       std::pair{Option::Svg, &o.svg}, std::pair{Option::Dump, &o.dump},
                                       std::pair{Option::Y4m, &o.y4m}, std::pair{Option::Video, &o.video}}) {
        if (const GivenOption* given = read.Last(option)) {
            *path = given->value;
        }
    }
    o.overwrite = read.Has(Option::Overwrite);
    o.y4m420 = read.Has(Option::Y4m420);
    // This check waits until every path is read, because any single output is enough.
    if (!o.WritesSomething()) {
        throw Refusal{"no output: give " + Spelled(Option::Png) + ", " + Spelled(Option::PngSequence) + ", " +
                      Spelled(Option::Svg) + ", " + Spelled(Option::Dump) + ", " + Spelled(Option::Y4m) + " or " +
                      Spelled(Option::Video) + " (see " + Spelled(Option::Help) + ")"};
    }
    // Crf is looked at only with a video output; given without one, it is ignored.
    if (!o.video.empty()) {
        CheckVideo(read.Last(Option::Crf), o);
    }
    return o;
}

} // namespace

OptionParser::Result OptionParser::Parse(std::span<const std::string> args)
{
    const CommandLineRead read = ReadCommandLine(Program::Render, args);
    // Help, version and the reader's own refusals come back unchanged, with no options.
    if (read.action != CommandAction::Run) {
        return {read.action, {}, read.message};
    }
    try {
        return {CommandAction::Run, Read(read), {}};
    } catch (const Refusal& refusal) {
        return {CommandAction::Refuse, {}, refusal.message};
    }
}
