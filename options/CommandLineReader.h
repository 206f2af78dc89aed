#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/animator/RestPolicy.h"
#include "options/OptionTable.h"

// Every program's command line, read against the option table: the spellings
// it takes, the values, the refusals in one line. Nothing is printed here.

enum class CommandAction { Run, Help, Version, Refuse };

// An option as the command line gave it.
struct GivenOption {
    Option option;
    std::string typed;       // as written, without its value: "-seed", "/P"
    std::string value;       // empty for a switch
    std::int64_t number = 0; // the value read, for a number or a window id
};

struct CommandLineRead {
    CommandAction action = CommandAction::Run;
    std::vector<GivenOption> given;
    // The help text, the version line, or the one line of a refusal, each
    // without a line end and without the program's name.
    std::string message;

    // The last time `option` was given; null when it was not.
    [[nodiscard]] const GivenOption* Last(Option option) const;
    [[nodiscard]] bool Has(Option option) const { return Last(option) != nullptr; }

    // The word `option`, which takes a choice, was last given as, spelled
    // as its row lists it; empty when it was not given.
    [[nodiscard]] std::string_view ChoiceWord(Option option) const;
    // What that word means, among `meanings` (each word of the row with what
    // it stands for); `fallback` when the option was not given.
    template <class Meaning>
    [[nodiscard]] Meaning Choice(Option option, std::initializer_list<std::pair<std::string_view, Meaning>> meanings,
                                 Meaning fallback) const
    {
        const std::string_view word = ChoiceWord(option);
        for (const auto& [name, meaning] : meanings) {
            if (name == word) {
                return meaning;
            }
        }
        return fallback;
    }

    // When the wallpaper's plants rest: --rest-when and --on-battery.
    [[nodiscard]] RestPolicy::Rules RestRules() const;
};

// `arguments` in UTF-8, without the program's name. `measuring`: a build for
// measuring, which takes the rows that only it has.
[[nodiscard]] CommandLineRead ReadCommandLine(Program program, std::span<const std::string> arguments,
                                              bool measuring = false);

// "NAME: expects WHAT, got 'TEXT'": a value of `option`,
// written as `typed`, refused as its row words it.
[[nodiscard]] std::string ValueRefusal(std::string_view typed, Option option, std::string_view text);

// A window's number in hexadecimal (0x...) or decimal, within `range`.
[[nodiscard]] std::optional<std::int64_t> WindowIdIn(std::string_view text, NumberRange range);

// What a program shows instead of running: the help, the version, or a
// refusal on standard error; and its exit status.
struct EarlyAnswer {
    int status;
    bool onStandardError;
    std::string text; // without a line end
};
[[nodiscard]] std::optional<EarlyAnswer> AnswerInsteadOfRunning(Program program, CommandAction action,
                                                                const std::string& message);

// What reading a program's command line gives: run with the options, or
// answer instead.
template <class Options> struct ParsedCommandLine {
    CommandAction action = CommandAction::Run;
    Options options;
    std::string message;
};
