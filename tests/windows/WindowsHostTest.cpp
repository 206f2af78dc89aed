/*
 * Google Test cases for the Windows side. They cover how the screensaver's and the window
 * program's command lines reach their modes and options, and that the autostart command survives
 * the system's own splitting. They also check which monitors' plants rest under a foreground
 * window, how the desktop layer is found in fake window trees, the fade label's micro sign, the
 * mouse slack and the stored slider value. Parameterised suites take one row per case, each with
 * its name. The registry cases clear the Quillbrook key around each test.
 */
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

#include "tests/support/RowName.h"

#include "options/CommandQuoting.h"
#include "options/FadeSlider.h"
#include "windows/CommandLine.h"
#include "windows/ConsoleText.h"
#include "windows/saver/SaverCommand.h"
#include "windows/saver/SaverSettings.h"
#include "windows/saver/ScreenSaver.h"
#include "windows/wallpaper/DesktopLayer.h"
#include "windows/wallpaper/RestWatch.h"
#include "windows/window/ControlPanel.h"

namespace {

struct SaverCase {
    const char* name;
    std::vector<std::string> arguments;
    SaverCommand::Mode mode;
    std::uintptr_t window;
};

class SaverCommands : public testing::TestWithParam<SaverCase> {};

// Each form the system starts the screensaver in reaches its mode; the forms
// themselves are the shared reader's.
TEST_P(SaverCommands, ModeAndWindow)
{
    const SaverCommand command = SaverCommand::Parse(GetParam().arguments);
    EXPECT_EQ(command.mode, GetParam().mode) << command.message;
    EXPECT_EQ(command.window, GetParam().window);
    // A message is present exactly when the command is refused; every accepted form leaves it
    // empty.
    EXPECT_EQ(command.mode == SaverCommand::Mode::Refuse, !command.message.empty());
}

using Mode = SaverCommand::Mode;
// "/c:99" shows the colon form carrying the owner window; "x1" is no number, so the preview is
// refused and the window stays 0.
INSTANTIATE_TEST_SUITE_P(Forms, SaverCommands,
                         testing::Values(SaverCase{"NoArgumentIsSettings", {}, Mode::Settings, 0},
                                         SaverCase{"FullScreen", {"/s"}, Mode::FullScreen, 0},
                                         SaverCase{"Preview", {"/p", "1234"}, Mode::Preview, 1234},
                                         SaverCase{"SettingsWithOwner", {"/c:99"}, Mode::Settings, 99},
                                         SaverCase{"Refused", {"/p", "x1"}, Mode::Refuse, 0}),
                         RowName());

TEST(WindowCommandLine, ReadsEveryOption)
{
    // The attached form "--seed=-7" must read as a negative value rather than an option; --report
    // only counts because `measuring` is true.
    const std::vector<std::string> arguments{"--seed=-7", "--slider", "0", "--fullscreen", "--report"};
    const CommandLine::Result result = CommandLine::Parse(arguments, true);
    ASSERT_EQ(result.action, CommandAction::Run) << result.message;
    EXPECT_EQ(result.options.seed, -7);
    EXPECT_EQ(result.options.slider, 0);
    EXPECT_TRUE(result.options.fullScreen);
    EXPECT_TRUE(result.options.report);
}

// The command the Run key holds, the system splits back into its words.
TEST(AutostartCommand, SplitsBackIntoItsWords)
{
    // Spaces, a backslash before a quote, a trailing backslash inside quotes, an empty word and
    // embedded quotes: the cases where Windows quoting needs doubling or enclosing.
    const std::vector<std::string> words{
        R"(C:\My Apps\quillbrook.exe)", "--output", "My Screen", R"(a\"b)", R"(C:\my dir\)", "", R"(say "hi")"};
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(ConsoleText::Wide(CommandQuoting::WindowsCommandLine(words)).c_str(), &count);
    std::vector<std::string> back;
    // A null split leaves `back` empty, so the comparison fails instead of reading through a null
    // pointer.
    for (int i = 0; split != nullptr && i < count; ++i) {
        back.push_back(ConsoleText::Utf8(split[i]));
    }
    LocalFree(split);
    EXPECT_EQ(back, words);
}

struct RoutingCase {
    const char* name;
    std::vector<std::string> arguments;
    std::chrono::milliseconds period;
    bool wallpaper;
    RestPolicy::Rules rest;
};

class WindowRouting : public testing::TestWithParam<RoutingCase> {};

TEST_P(WindowRouting, ReachesTheWindowsOptions)
{
    const RoutingCase& row = GetParam();
    const CommandLine::Result result = CommandLine::Parse(row.arguments);
    ASSERT_EQ(result.action, CommandAction::Run) << result.message;
    EXPECT_EQ(result.options.period, row.period);
    EXPECT_EQ(result.options.wallpaper, row.wallpaper);
    EXPECT_EQ(result.options.rest.restWhenMaximised, row.rest.restWhenMaximised);
    EXPECT_EQ(result.options.rest.runOnBattery, row.rest.runOnBattery);
}

using std::chrono::milliseconds;
// --fps 10 gives 100 ms; a bare --fps followed by another option keeps the 20 ms default and lets
// --wallpaper be read; --fps=1 gives 1000 ms.
INSTANTIATE_TEST_SUITE_P(
    Options, WindowRouting,
    testing::Values(
        RoutingCase{"Defaults", {}, milliseconds(20), false, {}},
        RoutingCase{"Fps", {"--fps", "10"}, milliseconds(100), false, {}},
        RoutingCase{"FpsAloneLeavesTheNextOption", {"--fps", "--wallpaper"}, milliseconds(20), true, {}},
        RoutingCase{
            "RestWhenMaximised", {"--wallpaper", "--rest-when", "maximised"}, milliseconds(20), true, {true, false}},
        RoutingCase{
            "RunOnBattery", {"--wallpaper", "--on-battery=run", "--fps=1"}, milliseconds(1000), true, {false, true}}),
    RowName());

// Two monitors side by side, and what rests with a window on top.
struct RestCase {
    const char* name;
    std::optional<RestWatch::Foreground> foreground;
    RestPolicy::Sight machine;
    RestPolicy::Rules rules;
    std::vector<bool> resting;
};

class WallpaperRest : public testing::TestWithParam<RestCase> {};

TEST_P(WallpaperRest, OnlyHiddenPlantsRest)
{
    // Rectangles read as left, top, right, bottom: the second monitor runs from 1920 to 3840.
    const std::vector<PixelRect> monitors{{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}};
    const RestCase& row = GetParam();
    // The answer is one flag per monitor, in the monitors' order.
    EXPECT_EQ(RestWatch::Resting(row.foreground, monitors, row.machine, row.rules), row.resting);
}

using Window = RestWatch::Foreground;
constexpr RestPolicy::Sight kOnBattery{.onBattery = true};
// A window that exactly covers the second monitor rests only that one. A zoomed window rests its
// monitor only when it covers it whole, as the -8 overhang of a maximised frame does, or when the
// rules ask. On battery with no foreground window, both monitors rest.
INSTANTIATE_TEST_SUITE_P(
    Windows, WallpaperRest,
    testing::Values(RestCase{"SmallWindow", Window{{100, 100, 900, 700}}, {}, {}, {false, false}},
                    RestCase{"FullScreenRestsItsMonitorOnly", Window{{1920, 0, 3840, 1080}}, {}, {}, {false, true}},
                    RestCase{"ZoomedRestsOnlyWhenAsked", Window{{0, 0, 1920, 900}, true}, {}, {}, {false, false}},
                    RestCase{"ZoomedOverAllOfIt", Window{{-8, -8, 1928, 1088}, true}, {}, {}, {true, false}},
                    RestCase{"ZoomedAsked", Window{{0, 0, 1920, 900}, true}, {}, {true, false}, {true, false}},
                    RestCase{"OnBatteryEveryMonitor", std::nullopt, kOnBattery, {}, {true, true}}),
    RowName());

// Where each Windows version's Explorer keeps the layer behind the icons:
// windows by number, each parent's children in z-order. 9 is Progman, 8 the
// icons, 1 a WorkerW of something else.
struct FakeWindow {
    int window;
    int parent; // 0: top-level
    const wchar_t* className;
};

struct LayerCase {
    const char* name;
    std::vector<FakeWindow> windows;
    int layer; // 0: none
};

class DesktopLayers : public testing::TestWithParam<LayerCase> {};

// Turns a small number into a handle value so the fake tree can be compared with real HWNDs; 0
// gives null.
HWND Fake(int window)
{
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

TEST_P(DesktopLayers, FindTheWorkerWBehindTheIcons)
{
    // Stands in for FindWindowExW over the fake tree. Among `parent`'s children in list order, it
    // returns the first one after `after` (or the first at all when `after` is null) whose class
    // matches. A null class matches any child.
    const auto find = [](HWND parent, HWND after, const wchar_t* className) -> HWND {
        bool past = after == nullptr;
        for (const FakeWindow& w : GetParam().windows) {
            if (Fake(w.parent) == parent) {
                if (past && (className == nullptr || std::wstring_view(className) == w.className)) {
                    return Fake(w.window);
                }
                past = past || Fake(w.window) == after;
            }
        }
        return nullptr;
    };
    // The search starts at Progman, 9. Under Windows 10 the icons sit under WorkerW 3 and the
    // answer is the next top-level WorkerW, 4. Under 24H2 it is Progman's own WorkerW child. With
    // neither, Fake(0) is null.
    EXPECT_EQ(DesktopLayer::Find(Fake(9), find), Fake(GetParam().layer));
}

constexpr const wchar_t* kW = L"WorkerW";
constexpr const wchar_t* kIcons = L"SHELLDLL_DefView";
INSTANTIATE_TEST_SUITE_P(
    Versions, DesktopLayers,
    testing::Values(
        LayerCase{"Windows10",
                  {{1, 0, kW}, {2, 0, L"Notepad"}, {3, 0, kW}, {8, 3, kIcons}, {4, 0, kW}, {9, 0, L"Progman"}},
                  4},
        LayerCase{"Windows11Version24H2", {{1, 0, kW}, {9, 0, L"Progman"}, {8, 9, kIcons}, {5, 9, kW}}, 5},
        LayerCase{"NotYetMade", {{1, 0, kW}, {9, 0, L"Progman"}, {8, 9, kIcons}}, 0}),
    RowName());

// The label reaches the trackbar's window with the micro sign intact.
TEST(ControlPanel, LabelKeepsTheMicroSign)
{
    // The UTF-8 label, widened again, must still hold U+00B5.
    EXPECT_EQ(ConsoleText::Wide(FadeSlider::LabelFor(150)), L"\u00B5g (0 - 200): 150 \u00B5g");
}

TEST(ScreenSaver, OnlyAMoveBeyondTheSlackEndsIt)
{
    // A move of 4 on each axis stays within the slack; 5 on a single axis, in either direction,
    // ends it.
    EXPECT_FALSE(ScreenSaver::MovedFarEnough({100, 100}, {104, 96}));
    EXPECT_TRUE(ScreenSaver::MovedFarEnough({100, 100}, {105, 100}));
    EXPECT_TRUE(ScreenSaver::MovedFarEnough({100, 100}, {100, 95}));
}

// The registry of the wine prefix the tests run in, never a user's own.
class SaverSetting : public testing::Test {
protected:
    // Deleting before and after each case keeps a value stored by one test from reaching the next.
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quillbrook"); }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quillbrook"); }

    static void Store(DWORD value)
    {
        // An ASSERT inside this void helper only returns from Store; the calling test goes on.
        ASSERT_EQ(
            RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Quillbrook", L"Slider", REG_DWORD, &value, sizeof value),
            ERROR_SUCCESS);
    }
};

TEST_F(SaverSetting, StoredValueComesBack)
{
    // With the key deleted, loading gives the start value.
    EXPECT_EQ(SaverSettings::LoadSlider(), FadeSlider::kStart);
    std::string error;
    ASSERT_TRUE(SaverSettings::SaveSlider(35, error)) << error;
    EXPECT_EQ(SaverSettings::LoadSlider(), 35);
}

TEST_F(SaverSetting, ValueOutOfRangeGivesTheStart)
{
    // 201, just past the top, falls back to the start; 200, the top itself, comes back as stored.
    Store(201);
    EXPECT_EQ(SaverSettings::LoadSlider(), FadeSlider::kStart);
    Store(200);
    EXPECT_EQ(SaverSettings::LoadSlider(), 200);
}

} // namespace
