/*
 * Checks WholeNumberIn, which reads text as a whole number and gives it back only when it lies
 * within a range. Also checks RangeRefusal, which words the error for text that is refused. The
 * seed range spans every 32-bit signed value and the slider range runs from 0 to 200, both ends
 * included.
 */
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/support/RowName.h"

#include "options/NumberOption.h"

namespace {

struct NumberCase {
    const char* name;
    std::string_view text;
    NumberRange range;
    // Empty where the text must be refused.
    std::optional<std::int64_t> value;
};

class NumberTexts : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberTexts, WholeNumbersWithinTheRangeOnly)
{
    EXPECT_EQ(WholeNumberIn(GetParam().text, GetParam().range), GetParam().value);
}

// One leading plus is accepted but not a second sign. Anything other than digits makes the whole
// text a refusal rather than a partial read: a space before them, a decimal point or an exponent.
// Twenty nines exceed even a 64-bit value, so overflow must give nothing rather than a wrapped
// number that might land in range.
INSTANTIATE_TEST_SUITE_P(Texts, NumberTexts,
                         testing::Values(NumberCase{"SeedLowest", "-2147483648", kSeedRange, -2147483648LL},
                                         NumberCase{"SeedHighest", "2147483647", kSeedRange, 2147483647},
                                         NumberCase{"SeedBelow", "-2147483649", kSeedRange, std::nullopt},
                                         NumberCase{"SeedAbove", "2147483648", kSeedRange, std::nullopt},
                                         NumberCase{"PlusSign", "+5", kSliderRange, 5},
                                         NumberCase{"PlusMinus", "+-5", kSliderRange, std::nullopt},
                                         NumberCase{"Empty", "", kSliderRange, std::nullopt},
                                         NumberCase{"Fraction", "1.5", kSliderRange, std::nullopt},
                                         NumberCase{"Exponent", "1e2", kSliderRange, std::nullopt},
                                         NumberCase{"TrailingText", "12abc", kSliderRange, std::nullopt},
                                         NumberCase{"LeadingSpace", " 12", kSliderRange, std::nullopt},
                                         NumberCase{"BeyondEveryInteger", "99999999999999999999", kSeedRange,
                                                    std::nullopt},
                                         NumberCase{"SliderLowest", "0", kSliderRange, 0},
                                         NumberCase{"SliderHighest", "200", kSliderRange, 200},
                                         NumberCase{"SliderBelow", "-1", kSliderRange, std::nullopt},
                                         NumberCase{"SliderAbove", "201", kSliderRange, std::nullopt}),
                         RowName());

// The message carries the option, both ends of the range and the refused text in quotes.
TEST(NumberOption, RefusalNamesTheOptionTheRangeAndTheText)
{
    EXPECT_EQ(RangeRefusal("--slider", kSliderRange, "x"), "--slider: expects a whole number from 0 to 200, got 'x'");
}

} // namespace
