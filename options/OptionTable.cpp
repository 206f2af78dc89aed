/*
 * Holds the one table of every command-line option of the four programs, and derives from it how
 * each option is spelled and the usage text each program prints. MakeRows builds the rows,
 * OptionRows keeps them in a function-local static, and RowOf, TakenBy, Spelled and Synopsis read
 * them by option and program. Each program's name, dash style and summary come from kPrograms
 * through TextOf. UsageText joins the main rows a program takes with an epilogue written for that
 * program; the window's epilogue lists its Hack and Ignored rows on their own.
 */
#include "options/OptionTable.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <vector>

#include "options/FadeSlider.h"
#include "options/TextLayout.h"

namespace {

// Each Program enumerator's value also serves as its bit in a row's programs mask, which TakenBy
// tests with a bitwise and. These masks keep the programs apart only while those values are
// distinct single bits.
constexpr unsigned kWindow = static_cast<unsigned>(Program::Window);
constexpr unsigned kRender = static_cast<unsigned>(Program::Render);
constexpr unsigned kWindowsWindow = static_cast<unsigned>(Program::WindowsWindow);
constexpr unsigned kSaver = static_cast<unsigned>(Program::WindowsSaver);
// Both window programs: a row with this mask is taken by either of them, but not by the render
// program or the saver.
constexpr unsigned kEveryWindow = kWindow | kWindowsWindow;
// Every program but the saver. In this table the saver takes only the /s, /p and /c rows.
constexpr unsigned kAllButSaver = kEveryWindow | kRender;

// Conflicting rows share a bit of `apart`.
constexpr unsigned kOneLength = 1U;     // frames or a duration
constexpr unsigned kOneSaverMode = 2U;  // /s, /p or /c
constexpr unsigned kOneTarget = 4U;     // a monitor, every monitor, the desktop, the screen or another window
// For instance, --fullscreen (8) and --wallpaper (4|8 = 12) share bit 8 and so conflict. --screen
// (4) and --fullscreen (8) share no bit, so they may be given together. --root and --window-id
// carry both 4 and 8, so they exclude full screen and every other target.
constexpr unsigned kOwnWindowOnly = 8U; // full screen: not for the desktop, the screen or another window

// X11 window ids are 32-bit values and 0 names no window, so the range runs from 1 up to
// 4294967295.
constexpr NumberRange kX11WindowRange{1, 0xFFFF'FFFF};
// The saver's /p and /c handles refuse 0 but otherwise allow any positive 64-bit value.
constexpr NumberRange kHandleRange{1, std::numeric_limits<std::int64_t>::max()};

std::string N(std::int64_t value)
{
    return std::to_string(value);
}

// Both ends are inclusive; kSeedRange, for example, gives "-2147483648 to 2147483647".
std::string RangeText(NumberRange range)
{
    return N(range.low) + " to " + N(range.high);
}

// RowOf indexes this vector by an Option's value. The rows must therefore follow the enumeration
// one for one: a row moved, added out of place or dropped makes every later lookup return the
// wrong row.
std::vector<OptionRow> MakeRows()
{
    // The help text embeds the live bounds and start value, so it reads "the slider's starting
    // value, 0 to 200: how long the trails stay (default 150)". It stays right if FadeSlider's
    // scale changes.
    const std::string slider = "the slider's starting value, " + RangeText(kSliderRange) +
                               ": how long the trails stay (default " + N(FadeSlider::kStart) + ")";
    // Likewise, the seed's help prints the full int32 bounds of kSeedRange, the same range the
    // seed row carries.
    const std::string seed = "seed of the plant's motion, a whole number from " + RangeText(kSeedRange) +
                             "; the same seed grows the same plant in every Quillbrook program (default: the clock)";
    // Ignored rows carry no brief or help text. UsageText leaves them out of the option list, and
    // WindowEpilogue names them only by their spelling.
    return {
        {.option = Option::Seed,
         .name = "seed",
         .valueName = "N",
         .takes = Takes::Number,
         .programs = kAllButSaver,
         .range = kSeedRange,
         .brief = "seed of the plant's motion",
         .help = seed},
        {.option = Option::Slider,
         .name = "slider",
         .valueName = "V",
         .takes = Takes::Number,
         .programs = kAllButSaver,
         .range = kSliderRange,
         .brief = "how long the trails stay",
         .help = slider},
        {.option = Option::FullScreen,
         .name = "fullscreen",
         .programs = kEveryWindow,
         .apart = kOwnWindowOnly,
         .brief = "start full screen",
         .help = "start full screen (F11 or Escape leaves it)"},
        {.option = Option::Screen,
         .name = "screen",
         .valueName = "N|NAME",
         .takes = Takes::Word,
         .programs = kWindow,
         .apart = kOneTarget,
         .brief = "the monitor to open on",
         .help = "the monitor to open on, by number from 0 or by name",
         .expects = "a screen number or name"},
        {.option = Option::AllScreens,
         .name = "all-screens",
         .programs = kWindow,
         .apart = kOneTarget,
         .brief = "a plant full screen on every monitor",
         .help = "a plant of its own full screen on every monitor"},
        {.option = Option::Wallpaper,
         .name = "wallpaper",
         .programs = kEveryWindow,
         .apart = kOneTarget | kOwnWindowOnly,
         .brief = "a plant behind everything on every monitor",
         .help = "the desktop's own picture: a plant of its own behind every window and the desktop's icons on "
                 "every monitor, following monitors that come and go; it rests on a monitor nobody can see"},
        {.option = Option::Outputs,
         .name = "output",
         .valueName = "NAME",
         .takes = Takes::Word,
         .programs = kWindow,
         .onlyWith = Option::Wallpaper,
         .brief = "a monitor for the wallpaper",
         .help = "with --wallpaper, only on the monitor of this name; give it again for more",
         .expects = "a monitor's name"},
        {.option = Option::Layer,
         .name = "layer",
         .valueName = "background|bottom",
         .takes = Takes::Choice,
         .programs = kWindow,
         .onlyWith = Option::Wallpaper,
         .brief = "the wallpaper's layer on Wayland",
         .help = "with --wallpaper on Wayland, the layer the plant lies in: by default bottom where KDE Plasma's "
                 "desktop runs, which covers the background with its own (the plant then hides the desktop's "
                 "icons), and background elsewhere",
         .expects = "background or bottom"},
        {.option = Option::RestWhen,
         .name = "rest-when",
         .valueName = "fullscreen|maximised",
         .takes = Takes::Choice,
         .programs = kEveryWindow,
         .onlyWith = Option::Wallpaper,
         .brief = "which windows make the wallpaper rest",
         .help = "with --wallpaper, the plant on a monitor rests while a full-screen window covers it "
                 "(fullscreen, the default), or a maximised one too (maximised)",
         .expects = "fullscreen or maximised"},
        {.option = Option::OnBattery,
         .name = "on-battery",
         .valueName = "rest|run",
         .takes = Takes::Choice,
         .programs = kEveryWindow,
         .onlyWith = Option::Wallpaper,
         .brief = "whether the wallpaper moves on battery",
         .help = "with --wallpaper, whether the plants rest (the default) or run while the machine is on battery",
         .expects = "rest or run"},
        {.option = Option::Autostart,
         .name = "autostart",
         .programs = kEveryWindow,
         .onlyWith = Option::Wallpaper,
         .brief = "start the wallpaper at every login",
         .help = "with --wallpaper, start the wallpaper at every login, with the other options given here, instead "
                 "of now: records it in an autostart entry (Linux) or under the Run key (Windows), and says where"},
        {.option = Option::NoAutostart,
         .name = "no-autostart",
         .programs = kEveryWindow,
         .brief = "no longer start the wallpaper at login",
         .help = "alone, no longer start the wallpaper at login: remove what --autostart recorded"},
        {.option = Option::Fps,
         .name = "fps",
         .valueName = "N",
         .takes = Takes::Number,
         .programs = kEveryWindow,
         .range = kFpsRange,
         .valueOptional = true,
         .brief = "frames a second",
         .help = "frames a second, " + RangeText(kFpsRange) + " (default " + N(kFpsRange.high) +
                 "): the same pictures at N/50 of the speed and of the cost. -fps alone, as xscreensaver gives it to "
                 "ask for a frame rate on the screen, is taken and shows none",
         .expects = "a whole number"},
        {.option = Option::Present,
         .name = "present",
         .valueName = "auto|qt|direct",
         .takes = Takes::Choice,
         .programs = kWindow,
         .brief = "how the picture reaches the screen",
         .help = "how the picture reaches the screen: direct shows it from memory shared with the X server or "
                 "the Wayland compositor and says why where it cannot, qt paints it through Qt, auto (the "
                 "default) takes the direct way where it can be had",
         .expects = "auto, qt or direct"},
        {.option = Option::FrameLog,
         .name = "frame-log",
         .valueName = "FILE",
         .takes = Takes::File,
         .programs = kWindow,
         .brief = "write each frame's start time to a file",
         .help = "write each frame's start time, in microseconds of the monotonic clock, one line a frame, to the "
                 "regular file FILE",
         .expects = "a file name"},
        {.option = Option::Unoptimised,
         .name = "unoptimised",
         .programs = kWindow,
         .measuring = true,
         .brief = "paint every frame whole",
         .help = "paint every frame whole and skip no settled tile, to compare with"},
        {.option = Option::Report,
         .name = "report",
         .programs = kWindowsWindow,
         .measuring = true,
         .brief = "print the layout and every label",
         .help = "print the window's layout and every slider label to standard output"},
        {.option = Option::Root,
         .name = "root",
         .programs = kWindow,
         .section = Section::Hack,
         .apart = kOneTarget | kOwnWindowOnly,
         .brief = "fill the screen, or the window XSCREENSAVER_WINDOW names",
         .help = "fill the screen, or the window XSCREENSAVER_WINDOW names"},
        {.option = Option::WindowId,
         .name = "window-id",
         .valueName = "ID",
         .takes = Takes::WindowId,
         .programs = kWindow,
         .section = Section::Hack,
         .range = kX11WindowRange,
         .apart = kOneTarget | kOwnWindowOnly,
         .brief = "fill an X11 window",
         .help = "fill the X11 window ID (0x... or decimal)",
         .expects = "an X11 window id, 0x... or decimal"},
        {.option = Option::IgnoredWindow, .name = "window", .programs = kWindow, .section = Section::Ignored},
        {.option = Option::IgnoredNoFps, .name = "no-fps", .programs = kWindow, .section = Section::Ignored},
        {.option = Option::IgnoredMono, .name = "mono", .programs = kWindow, .section = Section::Ignored},
        {.option = Option::IgnoredInstall, .name = "install", .programs = kWindow, .section = Section::Ignored},
        {.option = Option::IgnoredNoInstall, .name = "noinstall", .programs = kWindow, .section = Section::Ignored},
        {.option = Option::IgnoredVisual,
         .name = "visual",
         .valueName = "V",
         .takes = Takes::Word,
         .programs = kWindow,
         .section = Section::Ignored,
         .expects = "a visual"},
        {.option = Option::Frames,
         .name = "frames",
         .valueName = "N",
         .takes = Takes::Number,
         .programs = kRender,
         .range = kFramesRange,
         .apart = kOneLength,
         .brief = "frames to render",
         .help = "frames to render, " + RangeText(kFramesRange) + " (default 100)"},
        {.option = Option::Duration,
         .name = "duration",
         .valueName = "T",
         .takes = Takes::Word,
         .programs = kRender,
         .apart = kOneLength,
         .brief = "the frames of a time at 50 a second",
         .help = "or the frames of T seconds at the window's 50 a second: 12.5, 0:30 or 1:02:03 (nearest whole "
                 "frame, at least 1)",
         .expects = "a time"},
        {.option = Option::Size,
         .name = "size",
         .valueName = "WxH",
         .takes = Takes::Word,
         .programs = kRender,
         .brief = "picture size in pixels",
         .help = "picture size in pixels, each side " + RangeText(kSideRange) + " (default 469x340, the window's view)",
         .expects = "WIDTHxHEIGHT"},
        {.option = Option::Png,
         .name = "png",
         .valueName = "FILE",
         .takes = Takes::File,
         .programs = kRender,
         .brief = "the last frame as PNG",
         .help = "the picture after the last frame, as PNG",
         .expects = "a file name"},
        {.option = Option::PngSequence,
         .name = "png-sequence",
         .valueName = "DIR",
         .takes = Takes::Folder,
         .programs = kRender,
         .brief = "every frame as PNG into a folder",
         .help = "every frame as DIR/frame-000000.png onward (DIR and the folders above it are made where missing; "
                 "more digits when there are a million frames or more)",
         .expects = "a folder name"},
        {.option = Option::Overwrite,
         .name = "overwrite",
         .programs = kRender,
         .brief = "let the sequence replace frames already there",
         .help = "let --png-sequence replace the frame files already in DIR (and remove those this run does not "
                 "write again)"},
        {.option = Option::Svg,
         .name = "svg",
         .valueName = "FILE",
         .takes = Takes::File,
         .programs = kRender,
         .brief = "the last frame's plant as SVG",
         .help = "the last frame's plant as SVG, to print at any size",
         .expects = "a file name"},
        {.option = Option::Dump,
         .name = "dump",
         .valueName = "FILE",
         .takes = Takes::File,
         .programs = kRender,
         .standardStream = true,
         .brief = "every frame's branch rules as JSON Lines",
         .help = "every frame's branch rules as JSON Lines; '-' writes to standard output",
         .expects = "a file name"},
        {.option = Option::Y4m,
         .name = "y4m",
         .valueName = "FILE",
         .takes = Takes::File,
         .programs = kRender,
         .standardStream = true,
         .brief = "every frame as a YUV4MPEG2 stream",
         .help = "every frame as an uncompressed YUV4MPEG2 stream at 50 frames a second, 4:4:4 so that thin lines "
                 "keep their colour; '-' writes to standard output, for a video encoder to read (ffmpeg -i - "
                 "plant.webm)",
         .expects = "a file name"},
        {.option = Option::Y4m420,
         .name = "y4m-420",
         .programs = kRender,
         .onlyWith = Option::Y4m,
         .brief = "4:2:0 instead of 4:4:4 for the stream",
         .help = "4:2:0 instead, for tools that need it: each Cb and Cr value is the mean of 2x2 pixels (C420jpeg, "
                 "centred), and an odd side grows by one pixel that repeats its last column or row"},
        {.option = Option::Video,
         .name = "video",
         .valueName = "FILE",
         .takes = Takes::File,
         .programs = kRender,
         .brief = "every frame as video",
         .help = "every frame as a video at 50 frames a second, by the name's ending: .mp4 (H.264, index first, to "
                 "play while it loads), .webm (VP9) or .mkv (H.264); 4:2:0, an odd side grown by one pixel as for "
                 "--y4m-420; sizes up to level 6.2 of the codec (8192x4352)",
         .expects = "a file name"},
        {.option = Option::Crf,
         .name = "crf",
         .valueName = "N",
         .takes = Takes::Word,
         .programs = kRender,
         .onlyWith = Option::Video,
         .brief = "the video's quality, lower is better",
         .help = "the video's quality, lower is better: 0 to 51 for H.264 (default 18), 0 to 63 for VP9 (default "
                 "31)",
         .expects = "a number"},
        {.option = Option::SaverFullScreen, .name = "s", .programs = kSaver, .apart = kOneSaverMode},
        {.option = Option::SaverPreview,
         .name = "p",
         .valueName = "HWND",
         .takes = Takes::WindowId,
         .programs = kSaver,
         .range = kHandleRange,
         .apart = kOneSaverMode,
         .expects = "the number of the preview's window"},
        {.option = Option::SaverSettings,
         .name = "c",
         .valueName = "HWND",
         .takes = Takes::WindowId,
         .programs = kSaver,
         .range = kHandleRange,
         .valueOptional = true,
         .apart = kOneSaverMode,
         .expects = "the number of the owner window"},
        {.option = Option::Help,
         .name = "help",
         .programs = kAllButSaver,
         .brief = "show help and exit",
         .help = "show this help and exit"},
        {.option = Option::Version,
         .name = "version",
         .programs = kAllButSaver,
         .brief = "show the version and exit",
         .help = "show the version and exit"},
    };
}

// What each program says before and after its options.
struct ProgramText {
    // Printed after "Usage: " and, for the render program, at the head of the command
    // RenderCommand builds.
    std::string_view name;
    // Only Slash changes how options are written: Spelled then starts every option with '/'. Any
    // other value leaves the section's choice of "--" or "-".
    Dashes dashes;
    // Passed to Paragraph for the block under the usage line.
    std::string_view summary;
};

// TextOf picks these entries by position: window, render, Windows window, saver. The two entries
// named "quillbrook" differ in dash style and summary, so their usage texts differ.
constexpr std::array kPrograms{
    ProgramText{"quillbrook", Dashes::OneOrTwo,
                "Shows an endlessly changing fractal plant in a window, full screen, on every monitor, or as a "
                "screensaver inside another program's window."},
    ProgramText{"quillbrook-render", Dashes::Two,
                "Grows the Quillbrook plant without a window, frame by frame as the window does but without waiting "
                "between frames, and writes it to files. The same seed and options always give the same files."},
    ProgramText{"quillbrook", Dashes::Two, "Shows an endlessly changing fractal plant in a window."},
    ProgramText{"quillbrook.scr", Dashes::Slash, "Shows the plant as the system's screensaver."},
};

const ProgramText& TextOf(Program program)
{
    switch (program) {
    case Program::Window:
        return kPrograms[0];
    case Program::Render:
        return kPrograms[1];
    case Program::WindowsWindow:
        return kPrograms[2];
    case Program::WindowsSaver:
        // The saver breaks out to the final return, as does any value outside the four
        // enumerators, so every call returns a reference into kPrograms.
        break;
    }
    return kPrograms[3];
}

// Built from FadeSlider's constants, it currently reads "Left/Up and Right/Down move the slider by
// 5, Page Up and Page Down by 25, Home and End to 0 and 200; ...". Both epilogues share it, so the
// two window programs describe the same keys.
std::string Keys()
{
    const std::string line = N(FadeSlider::kLineStep);
    const std::string page = N(FadeSlider::kPageStep);
    return "Left/Up and Right/Down move the slider by " + line + ", Page Up and Page Down by " + page +
           ", Home and End to " + N(FadeSlider::kMinimum) + " and " + N(FadeSlider::kMaximum) +
           "; Space pauses; F11 or a double-click switches full screen; F1 shows help and this run's seed";
}

// One pass over the table puts Hack rows into entries with their help and Ignored rows into a
// comma list. With the current rows the list reads "-window, -no-fps, -mono, -install, -noinstall,
// -visual V". Hack and Ignored rows are not Main, so Spelled gives each a single dash.
std::string WindowEpilogue()
{
    std::string hack = "As an xscreensaver hack (each option with one dash or two):\n";
    std::string ignored;
    for (const OptionRow& row : OptionRows()) {
        if (row.section == Section::Hack) {
            hack += HelpEntry(Synopsis(Program::Window, row), row.help);
        } else if (row.section == Section::Ignored) {
            // The first name goes in bare and each later one is preceded by ", ". The text has no
            // leading separator and an empty list stays empty.
            ignored += (ignored.empty() ? "" : ", ") + Synopsis(Program::Window, row);
        }
    }
    // The order is fixed: the hack entries, the paragraph of what is accepted and ignored, then
    // keys, then exit status.
    return hack + "\n" +
           Paragraph("The plant then fills that window alone and follows its size; SIGTERM ends the program at "
                     "once with status 0. XSCREENSAVER_WINDOW, when set, wins over -root and -window-id. Also "
                     "accepted, and ignored, as other hacks are given them: " +
                     ignored + ".") +
           "\n" +
           Paragraph("Keys in the window: " + Keys() +
                     "; Ctrl+S saves the picture; Escape or Enter closes the window.") +
           "\n" +
           Paragraph("Exit status: 0 when closed or ended by SIGTERM, 1 when no window or thread could be had, 2 on "
                     "bad input.");
}

// The Windows window has no hack section and no Ctrl+S. Its epilogue is only the shared keys plus
// Escape or Enter, then exit status.
std::string WindowsEpilogue()
{
    return Paragraph("Keys: " + Keys() + "; Escape or Enter closes the window.") + "\n" +
           Paragraph("Exit status: 0 when closed, 1 when no window could be made, 2 on bad input.");
}

// The render epilogue is fixed text apart from the HelpEntry and Paragraph calls. None of it comes
// from the table, so a new output option needs its name added to the first paragraph by hand.
std::string RenderEpilogue()
{
    return Paragraph("At least one of --png, --png-sequence, --svg, --dump, --y4m and --video is needed, each to a "
                     "destination of its own. A file appears whole or not at all: it is written beside its place "
                     "and put there only when the whole run has succeeded, with the permissions and owner of the "
                     "file it replaces; a failed or interrupted run leaves every file as it was. /dev/stdout, "
                     "/dev/stderr and /dev/fd/N are written in place, as are pipes and devices (not by --video, "
                     "which needs a file it can seek in). PNG files carry the seed, the frame count and the slider "
                     "value as text fields.") +
           "\n" +
           Paragraph("Colours of --y4m and --video: Y'CbCr with the BT.709 matrix in limited range (Y 16-235, Cb and "
                     "Cr 16-240), in integer arithmetic, so equal runs give equal bytes. A video says so in its "
                     "stream. YUV4MPEG2 can say the range (XCOLORRANGE=LIMITED) but has no field for the matrix: a "
                     "tool that guesses BT.601 for small pictures should be told, e.g. ffmpeg -i - -vf "
                     "setparams=colorspace=bt709:color_primaries=bt709:color_trc=bt709 out.webm") +
           "\nExit status:\n" + HelpEntry("0", "success") +
           HelpEntry("1", "rendering or writing failed (no space, no permission, a read-only or missing folder, no "
                          "memory), with the system's reason") +
           HelpEntry("2", "bad input: an unknown option or value, the same destination twice, '-' while standard "
                          "output is closed or a terminal for --y4m, a folder given as a file, frames already in the "
                          "--png-sequence folder without --overwrite, a video too large for its codec, or --video in "
                          "a build without video support") +
           HelpEntry("128+N", "ended by signal N (Ctrl+C gives 130)") +
           "\nExamples:\n"
           "  quillbrook-render --seed 1733668800 --frames 500 --png plant.png\n"
           "  quillbrook-render --duration 0:30 --video plant.mp4\n"
           "  quillbrook-render --duration 12.5 --y4m - | ffmpeg -i - plant.webm\n";
}

} // namespace

std::span<const OptionRow> OptionRows()
{
    // A function-local static is built once, on the first call, and its initialisation is
    // thread-safe. The span returned views this vector, which lives until the program ends.
    static const std::vector<OptionRow> rows = MakeRows();
    return rows;
}

// The span's operator[] does not check the index, so each option must have a row at its own
// position.
const OptionRow& RowOf(Option option)
{
    // The rows stand in the order of the enumeration.
    return OptionRows()[static_cast<std::size_t>(option)];
}

// For example, the seed row's mask is kAllButSaver. TakenBy is true for Window, Render and
// WindowsWindow and false for WindowsSaver.
bool TakenBy(Program program, const OptionRow& row)
{
    return (row.programs & static_cast<unsigned>(program)) != 0;
}

// Spells an option for a program that takes it without naming that program. The first program, in
// the fixed order below, that takes the row decides the dashes.
std::string Spelled(Option option)
{
    const OptionRow& row = RowOf(option);
    // Seed is taken by Window first and gives "--seed". Frames is taken only by Render and gives
    // "--frames". SaverPreview is taken only by the saver and gives "/p".
    for (const Program program : {Program::Window, Program::Render, Program::WindowsWindow, Program::WindowsSaver}) {
        if (TakenBy(program, row)) {
            return Spelled(program, row);
        }
    }
    // A row that no program takes comes back as its bare name, with no dashes.
    return std::string(row.name);
}

std::string Spelled(Program program, const OptionRow& row)
{
    // The slash wins whatever the section. Otherwise Main rows get "--" and Hack and Ignored rows
    // get "-". For example, Root for the window gives "-root", and Seed gives "--seed".
    std::string spelled = DashesOf(program) == Dashes::Slash ? "/" : row.section == Section::Main ? "--" : "-";
    return spelled.append(row.name);
}

std::string Synopsis(Program program, const OptionRow& row)
{
    std::string synopsis = Spelled(program, row);
    // Flag rows have no valueName and stay bare, as in "--fullscreen". Others gain a space and
    // their value name, as in "--size WxH" or "-window-id ID".
    if (!row.valueName.empty()) {
        synopsis.append(" ").append(row.valueName);
    }
    return synopsis;
}

// The name comes from kPrograms through TextOf, so the two window programs both answer
// "quillbrook".
std::string_view ProgramName(Program program)
{
    return TextOf(program).name;
}

Dashes DashesOf(Program program)
{
    return TextOf(program).dashes;
}

// Puts together the usage line, the program's summary, one entry for each Main row the program
// takes, a blank line and the program's own epilogue. The saver's text stops after its entries,
// with no epilogue.
std::string UsageText(Program program, bool measuring)
{
    std::string text =
        "Usage: " + std::string(ProgramName(program)) + " [OPTION]...\n" + Paragraph(TextOf(program).summary) + "\n";
    for (const OptionRow& row : OptionRows()) {
        // Hack and Ignored rows are skipped here because WindowEpilogue lists them itself.
        // Measuring rows such as --unoptimised and --report appear only when the caller asks for
        // them.
        if (!TakenBy(program, row) || row.section != Section::Main || (row.measuring && !measuring)) {
            continue;
        }
        // Only the help row gains kHelpAlias in front of its own spelling, separated by ", ".
        const std::string alias = row.option == Option::Help ? std::string(kHelpAlias) + ", " : "";
        text += HelpEntry(alias + Synopsis(program, row), row.help);
    }
    text += "\n";
    // Each program's epilogue goes after the option list and its blank line. The saver breaks out
    // and gets the list alone.
    switch (program) {
    case Program::Window:
        return text + WindowEpilogue();
    case Program::Render:
        return text + RenderEpilogue();
    case Program::WindowsWindow:
        return text + WindowsEpilogue();
    case Program::WindowsSaver:
        break;
    }
    return text;
}
