/*
 * Windows-only checks of the screensaver and window shell: SaverCommand parsing of each start form
 * into a mode and owner window, CommandLine reading every window option, the slider label's micro
 * sign surviving ConsoleText::Wide, the mouse slack of ScreenSaver, and the slider setting stored
 * in the registry under HKEY_CURRENT_USER through SaverSettings.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "RowName.h"

#include "CommandLine.h"
#include "ConsoleText.h"
#include "ControlPanel.h"
#include "FadeSlider.h"
#include "SaverCommand.h"
#include "SaverSettings.h"
#include "ScreenSaver.h"

namespace {

struct SaverCase {
    const char* name;
    std::vector<std::string> arguments;
    SaverCommand::Mode mode;
    // The window handle as an integer; 0 where the form names none.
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
    // A message must be present exactly when the command is refused.
    EXPECT_EQ(command.mode == SaverCommand::Mode::Refuse, !command.message.empty());
}

using Mode = SaverCommand::Mode;
INSTANTIATE_TEST_SUITE_P(Forms, SaverCommands,
                         testing::Values(SaverCase{"NoArgumentIsSettings", {}, Mode::Settings, 0},
                                         SaverCase{"FullScreen", {"/s"}, Mode::FullScreen, 0},
                                         SaverCase{"Preview", {"/p", "1234"}, Mode::Preview, 1234},
                                         SaverCase{"SettingsWithOwner", {"/c:99"}, Mode::Settings, 99},
                                         SaverCase{"Refused", {"/p", "x1"}, Mode::Refuse, 0}),
                         RowName());

TEST(WindowCommandLine, ReadsEveryOption)
{
    // Covers both the attached "--seed=-7" form and a value given as the next argument.
    const std::vector<std::string> arguments{"--seed=-7", "--slider", "0", "--fullscreen", "--report"};
    const CommandLine::Result result = CommandLine::Parse(arguments, true);
    ASSERT_EQ(result.action, CommandAction::Run) << result.message;
    EXPECT_EQ(result.options.seed, -7);
    EXPECT_EQ(result.options.slider, 0);
    EXPECT_TRUE(result.options.fullScreen);
    EXPECT_TRUE(result.options.report);
}

// The label reaches the trackbar's window with the micro sign intact.
TEST(ControlPanel, LabelKeepsTheMicroSign)
{
    EXPECT_EQ(ConsoleText::Wide(FadeSlider::LabelFor(150)), L"\u00B5g (0 - 200): 150 \u00B5g");
}

TEST(ScreenSaver, OnlyAMoveBeyondTheSlackEndsIt)
{
    // A move of 4 along both axes stays inside the slack, while 5 along either axis ends the
    // screensaver.
    EXPECT_FALSE(ScreenSaver::MovedFarEnough({100, 100}, {104, 96}));
    EXPECT_TRUE(ScreenSaver::MovedFarEnough({100, 100}, {105, 100}));
    EXPECT_TRUE(ScreenSaver::MovedFarEnough({100, 100}, {100, 95}));
}

// The registry of the wine prefix the tests run in, never a user's own.
class SaverSetting : public testing::Test {
protected:
    // Deleting the key both before and after means each test starts with no stored value and
    // leaves none behind.
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quillbrook"); }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quillbrook"); }

    // Writes the raw DWORD directly, bypassing SaveSlider, so values SaveSlider might refuse can
    // be planted.
    static void Store(DWORD value)
    {
        ASSERT_EQ(
            RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Quillbrook", L"Slider", REG_DWORD, &value, sizeof value),
            ERROR_SUCCESS);
    }
};

TEST_F(SaverSetting, StoredValueComesBack)
{
    // With no key present, loading gives the start value.
    EXPECT_EQ(SaverSettings::LoadSlider(), FadeSlider::kStart);
    std::string error;
    ASSERT_TRUE(SaverSettings::SaveSlider(35, error)) << error;
    EXPECT_EQ(SaverSettings::LoadSlider(), 35);
}

TEST_F(SaverSetting, ValueOutOfRangeGivesTheStart)
{
    // 201 is out of range and falls back to the start value, while 200 is still kept.
    Store(201);
    EXPECT_EQ(SaverSettings::LoadSlider(), FadeSlider::kStart);
    Store(200);
    EXPECT_EQ(SaverSettings::LoadSlider(), 200);
}

} // namespace
