#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "options/NumberOption.h"

// Every program's options, in one table: from it come each program's
// reader, its --help text and its shell completions. Code names an option by
// its `Option`, never by its spelling, so that a name is written only here.

inline constexpr NumberRange kFramesRange{1, 10'000'000};
inline constexpr NumberRange kFpsRange{1, 50};
inline constexpr NumberRange kSideRange{1, 16384};

// The programs that read a command line; a row names those that take it.
enum class Program : std::uint8_t {
    Window = 1,        // quillbrook on Linux, also as an xscreensaver hack
    Render = 2,        // quillbrook-render
    WindowsWindow = 4, // quillbrook.exe
    WindowsSaver = 8,  // quillbrook.scr
};

// In the order of the table's rows, which is the order of the help texts.
enum class Option : std::uint8_t {
    Seed,
    Slider,
    FullScreen,
    Screen,
    AllScreens,
    Wallpaper,
    Outputs,
    Layer,
    RestWhen,
    OnBattery,
    Autostart,
    NoAutostart,
    Fps,
    Present,
    FrameLog,
    Unoptimised,
    Report,
    Root,
    WindowId,
    IgnoredWindow,
    IgnoredNoFps,
    IgnoredMono,
    IgnoredInstall,
    IgnoredNoInstall,
    IgnoredVisual,
    Frames,
    Duration,
    Size,
    Png,
    PngSequence,
    Overwrite,
    Svg,
    Dump,
    Y4m,
    Y4m420,
    Video,
    Crf,
    SaverFullScreen,
    SaverPreview,
    SaverSettings,
    Help,
    Version,
};

// What follows an option.
enum class Takes : std::uint8_t {
    Nothing,  // a switch
    Number,   // a whole number within the row's range
    WindowId, // a window's number, 0x... or decimal, from 1 to the range's top
    Word,     // any text but the empty one, checked by the program
    Choice,   // one of the words of the value name, split at '|'
    File,     // a file name, never beginning with '-'
    Folder,   // a folder name, never beginning with '-'
};

// Where a row stands in its program's help, and how it is spelled there.
enum class Section : std::uint8_t {
    Main,    // --name
    Hack,    // -name: the options xscreensaver gives its hacks
    Ignored, // -name: accepted from xscreensaver and ignored
};

struct OptionRow {
    Option option{};
    std::string_view name{};      // without its dashes
    std::string_view valueName{}; // "N", "A|B|C" for a choice; empty for a switch
    Takes takes = Takes::Nothing;
    unsigned programs = 0; // Program bits
    Section section = Section::Main;
    NumberRange range{};
    // Only in a build for measuring, never in the one users get.
    bool measuring = false;
    // '-' names standard output (File).
    bool standardStream = false;
    // The value may be left out (the settings' owner window).
    bool valueOptional = false;
    // Rows that share a bit cannot be given together.
    unsigned apart = 0;
    // Taken only beside this option.
    std::optional<Option> onlyWith{};
    std::string brief{};   // for completions: a few words
    std::string help{};    // for --help
    std::string expects{}; // what a refused value should have been
};

[[nodiscard]] std::span<const OptionRow> OptionRows();
[[nodiscard]] const OptionRow& RowOf(Option option);
[[nodiscard]] bool TakenBy(Program program, const OptionRow& row);

// How the user writes the option: with its dashes, or its slash on Windows.
[[nodiscard]] std::string Spelled(Option option);
// How `program` spells a row in its help and completions.
[[nodiscard]] std::string Spelled(Program program, const OptionRow& row);

// The spelling and the value's name, as help texts show them.
[[nodiscard]] std::string Synopsis(Program program, const OptionRow& row);

// The short spelling of help, "-h", taken by every program that has help.
inline constexpr std::string_view kHelpAlias = "-h";

// How a program's options are written on its command line.
enum class Dashes : std::uint8_t {
    Two,      // --name, --name=value
    OneOrTwo, // also -name, -name=value, as xscreensaver writes them
    Slash,    // /n, -n, /n:value, any case: the Windows screensaver's way
};

[[nodiscard]] std::string_view ProgramName(Program program);
[[nodiscard]] Dashes DashesOf(Program program);

// The --help text: usage, options, and what the program says around them.
// `measuring`: with the rows of a build for measuring.
[[nodiscard]] std::string UsageText(Program program, bool measuring);
