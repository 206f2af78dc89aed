#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
