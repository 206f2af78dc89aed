#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/animator/FramePacer.h"
#include "core/animator/RestPolicy.h"
#include "options/CommandLineReader.h"
#include "options/FadeSlider.h"

// How the window program was asked to run.
struct WindowOptions {
    std::optional<std::int32_t> seed; // none: the calendar clock
    int slider = FadeSlider::kStart;
    bool fullScreen = false;
    // The time from frame to frame, of the window and of the wallpaper alike.
    std::chrono::steady_clock::duration period = FramePacer::kPeriod;
    // A plant behind the desktop's icons instead of a window, resting by
    // `rest`.
    bool wallpaper = false;
    RestPolicy::Rules rest{};
    // Instead of running it: record it with the other options given for
    // every login (--autostart), or remove that record (--no-autostart).
    std::optional<std::vector<std::string>> autostart;
    bool noAutostart = false;
    // Print the layout and every label text to standard output (a build
    // for measuring only).
    bool report = false;
};

// Reads the Windows window program's command line (UTF-8, without the
// program's name). Nothing is printed here.
namespace CommandLine {

using Result = ParsedCommandLine<WindowOptions>;

// `measuring`: a build for measuring, with the options only it has.
[[nodiscard]] Result Parse(std::span<const std::string> arguments, bool measuring = false);

} // namespace CommandLine
