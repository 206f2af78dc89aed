/*
 * Reads whole-number option values within an inclusive range and words the refusal of a bad one.
 */
#include "options/NumberOption.h"

#include <charconv>
#include <system_error>

std::optional<std::int64_t> WholeNumberIn(std::string_view text, NumberRange range)
{
    // from_chars does not accept a leading '+', so it is dropped here; "+-5" is then refused
    // rather than read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Empty text, an overflow or other parse failure, trailing characters as in "12x", or a value
    // outside low..high all give nothing.
    if (text.empty() || ec != std::errc{} || ptr != end || value < range.low || value > range.high) {
        return std::nullopt;
    }
    return value;
}

std::string RangeRefusal(std::string_view option, NumberRange range, std::string_view got)
{
    return std::string(option) + ": expects a whole number from " + std::to_string(range.low) + " to " +
           std::to_string(range.high) + ", got '" + std::string(got) + "'";
}
