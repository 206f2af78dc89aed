/*
 * Checks three things: how one argument is quoted for a desktop entry's Exec key and for a Windows
 * command line, which options the autostart entry records from a wallpaper command line, and that
 * the option removing autostart must be given alone.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/RowName.h"

#include "options/Autostart.h"
#include "options/CommandQuoting.h"

namespace {

// One argument, as a desktop entry's Exec key and a Windows command line
// write it.
struct QuotingCase {
    const char* name;
    std::string word;
    std::string exec;
    std::string windows;
};

class Quoting : public testing::TestWithParam<QuotingCase> {};

TEST_P(Quoting, KeepsTheWordWhole)
{
    const QuotingCase& row = GetParam();
    EXPECT_EQ(CommandQuoting::DesktopExec(std::vector{row.word}), row.exec);
    EXPECT_EQ(CommandQuoting::WindowsArgument(row.word), row.windows);
}

// The raw strings hold the exact output. In Exec a backslash becomes four, $ and ` gain an escaped
// backslash, and % doubles. Windows quotes only words that are empty or hold a space, quote or
// line break, and doubles backslashes only before a quote.
const QuotingCase kWords[] = {
    {"Plain", "--seed", "--seed", "--seed"},
    {"Empty", "", R"("")", R"("")"},
    {"Space", "My Screen", R"("My Screen")", R"("My Screen")"},
    {"Quote", R"(say "hi")", R"("say \\"hi\\"")", R"("say \"hi\"")"},
    {"Dollar", "$HOME", R"("\\$HOME")", "$HOME"},
    {"Backtick", "`x`", R"("\\`x\\`")", "`x`"},
    {"Tilde", "~/x", R"("~/x")", "~/x"},
    {"Backslash", R"(a\b)", R"("a\\\\b")", R"(a\b)"},
    {"BackslashBeforeQuote", R"(a\"b)", R"("a\\\\\\"b")", R"("a\\\"b")"},
    {"TrailingBackslash", R"(C:\my dir\)", R"("C:\\\\my dir\\\\")", R"("C:\my dir\\")"},
    {"Percent", "50%", "50%%", "50%"},
    {"LineBreak", "a\nb", R"("a\nb")", "\"a\nb\""},
};

INSTANTIATE_TEST_SUITE_P(Words, Quoting, testing::ValuesIn(kWords), RowName());

CommandLineRead Read(const std::vector<std::string>& arguments)
{
    return ReadCommandLine(Program::Window, arguments);
}

// The wallpaper starts at login with the options given, as typed, and
// without --autostart; a value written into its option comes apart.
TEST(Autostart, RecordsTheOtherOptionsAsGiven)
{
    const CommandLineRead read = Read({"-wallpaper", "--seed=-5", "--autostart", "--fps", "--output", "My Screen"});
    // The read must succeed before anything is recorded; on failure its message shows why it was
    // refused.
    ASSERT_EQ(read.action, CommandAction::Run) << read.message;
    EXPECT_EQ(OptionsToRecord(read),
              (std::vector<std::string>{"-wallpaper", "--seed", "-5", "--fps", "--output", "My Screen"}));
}

TEST(Autostart, RemovalStandsAlone)
{
    // Alone, --no-autostart gets no refusal (nullopt). Beside other options it is refused under
    // its name as typed, single dash included.
    EXPECT_EQ(AutostartRefusal(Read({"--no-autostart"})), std::nullopt);
    EXPECT_EQ(AutostartRefusal(Read({"--seed", "5", "-no-autostart"})), "-no-autostart: give it alone");
}

} // namespace
