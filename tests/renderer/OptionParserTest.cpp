/*
 * Tests OptionParser::Parse directly, without starting the program. Each call turns an argument
 * vector into a Result whose action is either Run, with RenderOptions filled in, or Refuse, with a
 * one-line message. The tests cover both spellings of every option, the ends of each size and
 * duration range, combinations that are refused, and how --duration becomes a frame count. The
 * video tests expect different outcomes depending on whether VideoFile::Available reports video
 * support in this build.
 */
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/RowName.h"

#include "output/ffmpeg/VideoFile.h"
#include "renderer/OptionParser.h"

namespace {

// A thin wrapper, so that each test can pass a braced list of strings.
OptionParser::Result Parse(const std::vector<std::string>& args)
{
    return OptionParser::Parse(args);
}

} // namespace

TEST(OptionParser, ReadsEveryOptionWithItsValueNextOrAfterEquals)
{
    // The two vectors hold the same values, once as separate words and once joined with "=", and
    // both must give identical options.
    for (const auto& args :
         {std::vector<std::string>{"--seed",         "-7",       "--frames",    "250",   "--size",
                                   "200x300",        "--slider", "0",           "--png", "a.png",
                                   "--png-sequence", "seq",      "--overwrite", "--svg", "b.svg",
                                   "--dump",         "-",        "--y4m",       "c.y4m", "--y4m-420"},
          std::vector<std::string>{"--seed=-7", "--frames=250", "--size=200x300", "--slider=0", "--png=a.png",
                                   "--png-sequence=seq", "--overwrite", "--svg=b.svg", "--dump=-", "--y4m=c.y4m",
                                   "--y4m-420"}}) {
        const auto result = Parse(args);
        ASSERT_EQ(result.action, CommandAction::Run) << result.message;
        const RenderOptions& o = result.options;
        EXPECT_EQ(o.seed, -7);
        EXPECT_EQ(o.frames, 250);
        // Packs both sides into one number: a width of 200 and a height of 300 give 200'300. This
        // holds for any height below 1000.
        EXPECT_EQ(o.width * 1000 + o.height, 200'300);
        EXPECT_EQ(o.slider, 0);
        // Joining the five paths in a fixed order checks them in one assertion: "a.png", "seq",
        // "b.svg", "-" and "c.y4m".
        EXPECT_EQ(o.png + o.pngSequence + o.svg + o.dump + o.y4m, "a.pngseqb.svg-c.y4m");
        EXPECT_TRUE(o.overwrite);
        EXPECT_TRUE(o.y4m420);
    }
    // With only --png given, every other field keeps its default.
    const RenderOptions defaults = Parse({"--png", "p"}).options;
    EXPECT_FALSE(defaults.seed.has_value()) << "no --seed: the clock decides";
    EXPECT_FALSE(defaults.overwrite);
    EXPECT_FALSE(defaults.y4m420) << "4:4:4 unless asked";
    // "-" is accepted for --y4m, while --png and --video refuse it below.
    EXPECT_EQ(Parse({"--y4m", "-"}).options.y4m, "-");
}

namespace {

struct ValueCase {
    const char* name;
    std::string_view option;
    std::string_view value;
    bool accepted;
};

class OptionValues : public testing::TestWithParam<ValueCase> {};

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    std::string_view start; // of the one-line message
};

class OptionRefusals : public testing::TestWithParam<RefusalCase> {};

} // namespace

// The ends of each range are accepted; what lies beyond is refused with a
// line that names the option and what it expects.
TEST_P(OptionValues, EndsOfTheRangeAreAcceptedAndWhatLiesBeyondRefused)
{
    const ValueCase& c = GetParam();
    // The leading --png p supplies the required output, so any refusal can only come from the
    // value under test.
    const auto result = Parse({"--png", "p", std::string(c.option), std::string(c.value)});
    if (c.accepted) {
        EXPECT_EQ(result.action, CommandAction::Run) << result.message;
    } else {
        EXPECT_EQ(result.action, CommandAction::Refuse);
        // A refusal names the option and then ": expects", so the user learns what form the value
        // must take.
        EXPECT_TRUE(result.message.starts_with(std::string(c.option) + ": expects")) << result.message;
    }
}

// Sizes run from 1 to 16384 on each side. The longest duration, "55:33:20", is 55*3600 + 33*60 +
// 20 = 200000 seconds, and "200000.01" lies just past it. Minutes and seconds after the first part
// must stay below 60, and only the seconds part may carry a fraction.
INSTANTIATE_TEST_SUITE_P(Ranges, OptionValues,
                         testing::Values(ValueCase{"SizeSmallest", "--size", "1x1", true},
                                         ValueCase{"SizeLargest", "--size", "16384x16384", true},
                                         ValueCase{"SizeNoWidth", "--size", "0x5", false},
                                         ValueCase{"SizeTooHigh", "--size", "5x16385", false},
                                         ValueCase{"SizeOneNumber", "--size", "469", false},
                                         ValueCase{"SizeThreeNumbers", "--size", "5x5x5", false},
                                         ValueCase{"SizeNegative", "--size", "-5x5", false},
                                         ValueCase{"SizeBareX", "--size", "x", false},
                                         ValueCase{"DurationShortest", "--duration", "0.001", true},
                                         ValueCase{"DurationLongest", "--duration", "55:33:20", true},
                                         ValueCase{"DurationNone", "--duration", "0", false},
                                         ValueCase{"DurationNoneInMinutes", "--duration", "0:00.0", false},
                                         ValueCase{"DurationAbove", "--duration", "200000.01", false},
                                         ValueCase{"DurationNegative", "--duration", "-1", false},
                                         ValueCase{"DurationSixtySeconds", "--duration", "1:60", false},
                                         ValueCase{"DurationSixtyMinutes", "--duration", "1:60:00", false},
                                         ValueCase{"DurationFourParts", "--duration", "1:00:00:00", false},
                                         ValueCase{"DurationFractionOfMinutes", "--duration", "1.5:00", false},
                                         ValueCase{"DurationBarePoint", "--duration", "5.", false},
                                         ValueCase{"DurationNoWholePart", "--duration", ".5", false},
                                         ValueCase{"DurationEmptyPart", "--duration", "1::00", false},
                                         ValueCase{"DurationUnit", "--duration", "30s", false},
                                         ValueCase{"DurationEmpty", "--duration", "", false}),
                         RowName());

TEST_P(OptionRefusals, RefusesWithOneLineNamingTheProblem)
{
    // Only the start of the message is pinned, so the wording after it may change.
    const auto result = Parse(GetParam().args);
    EXPECT_EQ(result.action, CommandAction::Refuse);
    EXPECT_TRUE(result.message.starts_with(GetParam().start)) << result.message;
}

// .mp4 and .mkv share the H.264 limits (crf 0 to 51), while .webm has VP9's (0 to 63).
// OddSideCountedPadded shows that each odd side is rounded up to the next even number before the
// codec's limit is checked: 8191x4353 is reported as 8192x4354.
INSTANTIATE_TEST_SUITE_P(
    Arguments, OptionRefusals,
    testing::Values(
        RefusalCase{"DashAsPng", {"--png", "-"}, "--png: missing"},
        RefusalCase{"NoOutput", {"--frames", "5"}, "no output"},
        RefusalCase{"FramesAndDuration", {"--png", "p", "--frames", "5", "--duration", "1"}, "--duration:"},
        RefusalCase{"DashAsVideo", {"--video", "-"}, "--video: missing"},
        RefusalCase{"Y4m420WithoutY4m", {"--png", "p", "--y4m-420"}, "--y4m-420: only with --y4m"},
        RefusalCase{"CrfWithoutVideo", {"--y4m", "-", "--crf", "20"}, "--crf: only with --video"},
        RefusalCase{"UnknownVideoExtension", {"--video", "plant.avi"}, "--video: expects a file name"},
        RefusalCase{"VideoExtensionAlone", {"--video", "dir/.mp4"}, "--video: expects a file name"},
        RefusalCase{"CrfAboveH264", {"--video", "v.mkv", "--crf", "52"}, "--crf: expects a whole number from 0 to 51"},
        RefusalCase{"CrfAboveVp9", {"--video", "v.webm", "--crf", "64"}, "--crf: expects a whole number from 0 to 63"},
        RefusalCase{"CrfNegative", {"--video", "v.mp4", "--crf", "-1"}, "--crf: expects"},
        RefusalCase{"CrfFraction", {"--video", "v.mp4", "--crf", "18.5"}, "--crf: expects"},
        RefusalCase{
            "WiderThanH264Holds", {"--video", "v.mp4", "--size", "8208x4352"}, "--video: 8208x4352 is more than H.264"},
        RefusalCase{"OddSideCountedPadded",
                    {"--video", "v.webm", "--size", "8191x4353"},
                    "--video: 8192x4354 is more than VP9"}),
    RowName());

namespace {

struct DurationCase {
    const char* name;
    std::string_view text;
    int frames;
};

class DurationFrames : public testing::TestWithParam<DurationCase> {};

} // namespace

// Fifty frames a second, to the nearest whole frame (a half rounds up), and
// never none.
TEST_P(DurationFrames, AreTheNearestWholeNumberOfFramesAtFiftyASecond)
{
    // Worked through: "1:02:03" is 3723 seconds, or 186150 frames. "0.03" is 1.5 frames and rounds
    // up to 2, "0.029" is 1.45 and gives 1, "0.001" is 0.05 yet still gives 1, and "199999.98"
    // gives 9999999.
    const auto result = Parse({"--png", "p", "--duration", std::string(GetParam().text)});
    ASSERT_EQ(result.action, CommandAction::Run) << result.message;
    EXPECT_EQ(result.options.frames, GetParam().frames);
}

// The first part may pass 60, so "90:00" is 5400 seconds, while a later part of 60, as in "1:60",
// is refused above.
INSTANTIATE_TEST_SUITE_P(Times, DurationFrames,
                         testing::Values(DurationCase{"WholeSeconds", "12", 600},
                                         DurationCase{"FractionOfASecond", "12.5", 625},
                                         DurationCase{"MinutesAndSeconds", "0:30", 1500},
                                         DurationCase{"HoursMinutesSeconds", "1:02:03", 186150},
                                         DurationCase{"MinutesPastSixty", "90:00", 270000},
                                         DurationCase{"SecondsWithFractionAfterMinutes", "1:00.5", 3025},
                                         DurationCase{"HalfAFrameRoundsUp", "0.03", 2},
                                         DurationCase{"JustUnderHalfRoundsDown", "0.029", 1},
                                         DurationCase{"ManyDecimals", "0.123456789", 6},
                                         DurationCase{"TooShortForAFrameStillOne", "0.001", 1},
                                         DurationCase{"OneFrameShortOfTheEnd", "199999.98", 9999999}),
                         RowName());

TEST(OptionParser, VideoAndItsQualityOrTheRefusalOfABuildWithoutVideo)
{
    // Both spellings must give the same result. In a build without video, the refusal must say so,
    // and nothing more is checked.
    for (const auto& args : {std::vector<std::string>{"--video", "d.webm", "--crf", "63"},
                             std::vector<std::string>{"--video=d.webm", "--crf=63"}}) {
        const auto result = Parse(args);
        if (!VideoFile::Available()) {
            EXPECT_EQ(result.action, CommandAction::Refuse);
            EXPECT_TRUE(result.message.starts_with("--video: this quillbrook-render was built without video"))
                << result.message;
            continue;
        }
        ASSERT_EQ(result.action, CommandAction::Run) << result.message;
        EXPECT_EQ(result.options.video, "d.webm");
        EXPECT_EQ(result.options.crf, 63);
    }
    if (VideoFile::Available()) {
        // Without --crf the field stays empty, so the value is left to the codec.
        EXPECT_FALSE(Parse({"--video", "v.mp4"}).options.crf.has_value()) << "no --crf: the codec's default";
    }
}

TEST(OptionParser, WhatTheVideoCodecCanHoldIsAccepted)
{
    for (const char* name : {"v.mp4", "V.MKV", "v.webm"}) {
        // 8192x4352 with crf 0 must pass for each extension. "V.MKV" shows that upper-case
        // extensions are accepted, and 8208x4352, only 16 pixels wider, is refused for H.264
        // above.
        const auto result = Parse({"--video", name, "--size", "8192x4352", "--crf", "0"});
        if (!VideoFile::Available()) {
            EXPECT_EQ(result.action, CommandAction::Refuse) << name;
            EXPECT_TRUE(result.message.find("without video support") != std::string::npos) << result.message;
            continue;
        }
        EXPECT_EQ(result.action, CommandAction::Run) << name << ": " << result.message;
    }
    // Tall and narrow: H.264 counts macroblocks, VP9 pixels, both within.
    EXPECT_EQ(Parse({"--video", "v.mp4", "--size", "2176x16384"}).action,
              VideoFile::Available() ? CommandAction::Run : CommandAction::Refuse);
}
