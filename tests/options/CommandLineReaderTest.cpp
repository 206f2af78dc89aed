/*
 * Tests the command-line reader through tables. Each row names a program, its arguments and the
 * text Describe makes of the result, so accepted options, help, the version line and every refusal
 * compare as one string. Further tests cover window id parsing and a check that RowOf hands back
 * the table's own rows. Others check that each program's usage lists its options in lines under
 * eighty columns, and how an early answer is shaped.
 */
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/RowName.h"

#include "options/CommandLineReader.h"

namespace {

struct ReadCase {
    const char* name;
    Program program;
    std::vector<std::string> args;
    // What was read: "seed=-7 fullscreen", "help", the version line, or the
    // refusal.
    std::string expected;
    // Passed to ReadCommandLine as the measuring flag; rows that leave it false read as an
    // ordinary build.
    bool measuring = false;
};

// Turns a read into one comparable string. Help becomes "help", and any other action but Run
// becomes its message, which is either the refusal or the version line. A run becomes the options'
// table names in the order given, each followed by =value when its value is not empty.
std::string Describe(const CommandLineRead& read)
{
    if (read.action == CommandAction::Help) {
        return "help";
    }
    if (read.action != CommandAction::Run) {
        return read.message;
    }
    std::string text;
    // Options keep the order they were given in, which the expected strings rely on.
    for (const GivenOption& given : read.given) {
        if (!text.empty()) {
            text += ' ';
        }
        // The table name, not the spelling typed, so -seed and --seed both describe as seed.
        text += RowOf(given.option).name;
        // Switches carry no value and print as the bare name, e.g. fullscreen.
        if (!given.value.empty()) {
            text += '=';
            text += given.value;
        }
    }
    return text;
}

class CommandLines : public testing::TestWithParam<ReadCase> {};

TEST_P(CommandLines, AreReadAsTheTableSays)
{
    const ReadCase& c = GetParam();
    EXPECT_EQ(Describe(ReadCommandLine(c.program, c.args, c.measuring)), c.expected);
}

// The renderer's name followed by the built QUILLBROOK_VERSION, so the row follows whatever
// version is built.
const std::string kVersion = std::string("quillbrook-render ") + QUILLBROOK_VERSION;

// The window program takes one dash or two, and a value either next or after =; the renderer takes
// only two dashes. A refusal names the option as typed, and of two options that exclude each other
// the later one is named. Help and version win over any argument after them. The Windows saver
// takes slash or dash switches in any case.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLines,
    testing::Values(
        ReadCase{"WindowTakesOneDashOrTwoAndValuesNextOrAfterEquals",
                 Program::Window,
                 {"--seed", "-7", "-slider=0", "-fullscreen", "--all-screens"},
                 "seed=-7 slider=0 fullscreen all-screens"},
        ReadCase{"HackOptionsThatAreIgnored",
                 Program::Window,
                 {"-window", "-fps", "--noinstall", "-visual", "default"},
                 "window fps noinstall visual=default"},
        ReadCase{"RendererTakesTwoDashes", Program::Render, {"-seed", "7"}, "-seed: unknown option (see --help)"},
        ReadCase{"UnknownIsNamedAsTyped", Program::Window, {"-bogus"}, "-bogus: unknown option (see --help)"},
        ReadCase{"SwitchWithAValue", Program::Window, {"--fullscreen=1"}, "--fullscreen: takes no value"},
        ReadCase{"MissingValueAtTheEnd", Program::Render, {"--frames"}, "--frames: missing value (see --help)"},
        ReadCase{"NumberOutsideItsRange",
                 Program::Render,
                 {"--frames", "0"},
                 "--frames: expects a whole number from 1 to 10000000, got '0'"},
        ReadCase{"FileNameThatIsAnOption",
                 Program::Render,
                 {"--png", "--svg", "s"},
                 "--png: missing file name (see --help)"},
        ReadCase{"FileNameThatLooksLikeAnOption",
                 Program::Render,
                 {"--video", "-x.mp4"},
                 "--video: expects a file name, got '-x.mp4'; write ./-x.mp4 for a file of that name"},
        ReadCase{"HackFormsAndTheWindowsPlacesExcludeEachOther",
                 Program::Window,
                 {"-root", "--fullscreen"},
                 "--fullscreen: give either -root or --fullscreen, not both"},
        ReadCase{"EveryMonitorOrOne",
                 Program::Window,
                 {"--screen", "1", "--all-screens"},
                 "--all-screens: give either --screen or --all-screens, not both"},
        ReadCase{
            "FullScreenOnEveryMonitor", Program::Window, {"--all-screens", "--fullscreen"}, "all-screens fullscreen"},
        ReadCase{"DashIsAStreamWhereOneIsTaken", Program::Render, {"--dump", "-", "--y4m=-"}, "dump=- y4m=-"},
        ReadCase{"DashIsNoPicture", Program::Render, {"--png=-"}, "--png: missing file name (see --help)"},
        ReadCase{"EmptyName", Program::Window, {"--screen="}, "--screen: expects a screen number or name, got ''"},
        ReadCase{"OptionalNumberWrittenEmpty",
                 Program::Window,
                 {"--fps="},
                 "--fps: expects a whole number from 1 to 50, got ''"},
        ReadCase{"OptionalNumberGivenEmpty",
                 Program::Window,
                 {"--fps", ""},
                 "--fps: expects a whole number from 1 to 50, got ''"},
        ReadCase{"Choice", Program::Window, {"--present", "direct"}, "present=direct"},
        ReadCase{
            "NoSuchChoice", Program::Window, {"--present=shm"}, "--present: expects auto, qt or direct, got 'shm'"},
        ReadCase{"BadWindowId",
                 Program::Window,
                 {"-window-id", "0"},
                 "-window-id: expects an X11 window id, 0x... or decimal, got '0'"},
        ReadCase{"OptionsThatExcludeEachOther",
                 Program::Render,
                 {"--frames", "5", "--duration", "1"},
                 "--duration: give either --frames or --duration, not both"},
        ReadCase{"StrayArgument",
                 Program::Window,
                 {"stray"},
                 "'stray': unexpected argument; options begin with - or -- (see --help)"},
        ReadCase{"HelpWinsOverWhatFollows", Program::Window, {"--seed", "5", "-h", "--bogus"}, "help"},
        ReadCase{"WindowsHelp", Program::WindowsWindow, {"/?"}, "help"},
        ReadCase{"VersionWinsOverWhatFollows", Program::Render, {"--frames", "5", "--version", "--bogus"}, kVersion},
        ReadCase{"MeasuringOptionOnlyInABuildForMeasuring",
                 Program::Window,
                 {"--unoptimised"},
                 "--unoptimised: unknown option (see --help)"},
        ReadCase{"MeasuringBuild", Program::WindowsWindow, {"--report"}, "report", true},
        ReadCase{"SaverPreviewAfterAColonInAnyCase", Program::WindowsSaver, {"/P:1234"}, "p=1234"},
        ReadCase{"SaverDashForSlash", Program::WindowsSaver, {"-S"}, "s"},
        ReadCase{"SaverSettingsWithOwner", Program::WindowsSaver, {"/c", "99"}, "c=99"},
        ReadCase{"SaverSettingsAlone", Program::WindowsSaver, {"/c"}, "c"},
        ReadCase{"SaverPreviewWithoutWindow", Program::WindowsSaver, {"/p"}, "/p: missing value"},
        ReadCase{"SaverPreviewWindowInWords",
                 Program::WindowsSaver,
                 {"/p", "x1"},
                 "/p: expects the number of the preview's window, got 'x1'"},
        ReadCase{"SaverTwoModes", Program::WindowsSaver, {"/s", "/c"}, "/c: give either /s or /c, not both"},
        ReadCase{"SaverUnknownMode", Program::WindowsSaver, {"/x"}, "'/x': expects /s, /p HWND or /c"},
        ReadCase{"SaverWithoutSlash", Program::WindowsSaver, {"s"}, "'s': expects /s, /p HWND or /c"}),
    RowName());

// A text and the id it should give, or nullopt where it must be refused.
struct WindowIdCase {
    const char* name;
    std::string_view text;
    std::optional<std::int64_t> id;
};

class WindowIds : public testing::TestWithParam<WindowIdCase> {};

TEST_P(WindowIds, HexadecimalOrDecimalFromOneTo32Bits)
{
    // The WindowId option's own range is used, so 0 falls below it and 0x100000000 above 32 bits.
    // A sign, a leading space, words or a bare 0x are refused.
    EXPECT_EQ(WindowIdIn(GetParam().text, RowOf(Option::WindowId).range), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WindowIds,
    testing::Values(WindowIdCase{"Hexadecimal", "0x1A", 26}, WindowIdCase{"UpperCaseX", "0X1a", 26},
                    WindowIdCase{"HighestDecimal", "4294967295", 4294967295}, WindowIdCase{"Zero", "0", std::nullopt},
                    WindowIdCase{"Beyond32Bits", "0x100000000", std::nullopt},
                    WindowIdCase{"Words", "root", std::nullopt}, WindowIdCase{"Signed", "+5", std::nullopt},
                    WindowIdCase{"Space", " 5", std::nullopt}, WindowIdCase{"PrefixAlone", "0x", std::nullopt}),
    RowName());

TEST(OptionTable, EachOptionHasTheRowAtItsPlace)
{
    for (const OptionRow& row : OptionRows()) {
        // Compares addresses, so RowOf must hand back the table's own row for every option, not an
        // equal copy; a failure prints the row's name.
        EXPECT_EQ(&RowOf(row.option), &row) << row.name;
    }
}

// Every option a program takes is in its help, those of a build for
// measuring only there; and every line fits a terminal.
TEST(UsageText, ListsEveryOptionOfItsProgramInEightyColumns)
{
    // The Windows saver is not listed here. For each program listed, the ordinary usage must hold
    // an option's synopsis exactly when the option is not a measuring one, and the measuring usage
    // must always hold it.
    for (const Program program : {Program::Window, Program::Render, Program::WindowsWindow}) {
        const std::string usage = UsageText(program, false);
        const std::string measuring = UsageText(program, true);
        for (const OptionRow& row : OptionRows()) {
            if (!TakenBy(program, row)) {
                continue;
            }
            const std::string entry = Synopsis(program, row);
            EXPECT_EQ(usage.find(entry) != std::string::npos, !row.measuring) << entry;
            EXPECT_NE(measuring.find(entry), std::string::npos) << entry;
        }
        // Each line, from start to the next newline, must be shorter than 80 characters, so 79 at
        // most.
        for (std::size_t start = 0, end = 0; start < usage.size(); start = end + 1) {
            end = usage.find('\n', start);
            EXPECT_LT(end - start, 80U) << usage.substr(start, end - start);
        }
    }
}

TEST(EarlyAnswer, RefusalGoesToStandardErrorWithTheProgramsName)
{
    // A refusal exits with status 2 on standard error, prefixed with the Windows saver's file
    // name.
    const auto refusal = AnswerInsteadOfRunning(Program::WindowsSaver, CommandAction::Refuse, "/p: missing value");
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->status, 2);
    EXPECT_TRUE(refusal->onStandardError);
    EXPECT_EQ(refusal->text, "quillbrook.scr: /p: missing value");
    // Help exits 0 on standard output with its trailing newline dropped, so "Usage\n" becomes
    // "Usage".
    const auto help = AnswerInsteadOfRunning(Program::Render, CommandAction::Help, "Usage\n");
    ASSERT_TRUE(help.has_value());
    EXPECT_EQ(help->status, 0);
    EXPECT_FALSE(help->onStandardError);
    EXPECT_EQ(help->text, "Usage");
    // A Run action gives no early answer, so the program goes on to run.
    EXPECT_FALSE(AnswerInsteadOfRunning(Program::Window, CommandAction::Run, "").has_value());
}

} // namespace
