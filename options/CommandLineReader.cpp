/*
 * Reads a program's arguments left to right against the option table. Split takes each argument
 * apart, Find (or the Windows "/?" rule) picks its row, Value takes its value from the same
 * argument or the next one, Check validates that value and stores any number, and each option is
 * then tested against the earlier ones for conflicts. Help or version ends reading at once with
 * its text. Every refusal is thrown as a Refusal and caught once in Run, which turns it into the
 * Refuse action. The only state that changes while reading is the cursor m_next, which Value also
 * advances.
 */
#include "options/CommandLineReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace {

// A refusal is thrown, so any step can end the reading with its one line; only this type is caught
// in Run.
struct Refusal {
    std::string message;
};

// Windows programs answer "/?" with their help, as the system's own do.
constexpr std::string_view kWindowsHelp = "/?";

// Wraps in single quotes without escaping anything: abc becomes 'abc'.
std::string Quoted(std::string_view text)
{
    std::string quoted(1, '\'');
    quoted.append(text).push_back('\'');
    return quoted;
}

// One argument taken apart: how it was typed, the name it looks up, and a
// value written into it (NAME=VALUE, or /N:VALUE on Windows).
struct Spelling {
    bool isOption = false;
    std::string typed;
    std::string name;
    std::optional<std::string> value;
};

// Reads once: m_next is never reset, so ReadCommandLine builds a fresh Reader for each call.
class Reader {
public:
    Reader(Program program, std::span<const std::string> arguments, bool measuring)
        : m_program(program), m_arguments(arguments), m_measuring(measuring)
    {
    }

    CommandLineRead Run()
    {
        CommandLineRead read;
        try {
            while (m_next < m_arguments.size()) {
                // The cursor moves past this argument before Value runs, so m_next already points
                // at the candidate value.
                const std::string& argument = m_arguments[m_next++];
                const Spelling spelling = Split(argument);
                // "/?" is compared with the argument as typed, ahead of any lookup by name, and
                // only where the program offers help.
                const OptionRow* row = IsWindows() && argument == kWindowsHelp && Offered(RowOf(Option::Help))
                                           ? &RowOf(Option::Help)
                                       : spelling.isOption ? Find(spelling)
                                                           : nullptr;
                if (row == nullptr) {
                    throw Refusal{Stray(argument, spelling)};
                }
                // Reading stops here: later arguments are never looked at, and earlier ones are
                // not tested for conflicts or onlyWith.
                if (row->option == Option::Help || row->option == Option::Version) {
                    if (spelling.value) {
                        throw Refusal{spelling.typed + ": takes no value"};
                    }
                    read.action = row->option == Option::Help ? CommandAction::Help : CommandAction::Version;
                    read.message = row->option == Option::Help
                                       ? UsageText(m_program, m_measuring)
                                       : std::string(ProgramName(m_program)) + " " + QUILLBROOK_VERSION;
                    return read;
                }
                const std::optional<std::string> value = Value(*row, spelling);
                // The value is empty when none was taken, and number stays 0 unless Check fills
                // it.
                GivenOption given{row->option, spelling.typed, value.value_or(std::string())};
                // Only a value actually taken is checked, so a switch or an optional value left
                // out passes unchecked.
                if (value) {
                    Check(*row, given);
                }
                for (const GivenOption& earlier : read.given) {
                    // apart is a bit mask: two different options that share any bit conflict. The
                    // same option given twice does not conflict, and Last then picks the later
                    // one.
                    if (earlier.option != given.option && (RowOf(earlier.option).apart & row->apart) != 0) {
                        throw Refusal{given.typed + ": give either " + earlier.typed + " or " + given.typed +
                                      ", not both"};
                    }
                }
                read.given.push_back(std::move(given));
            }
            // onlyWith is checked after every argument is read, so the needed option may come
            // before or after.
            for (const GivenOption& given : read.given) {
                if (const auto needed = RowOf(given.option).onlyWith; needed && !read.Has(*needed)) {
                    throw Refusal{given.typed + ": only with " + Spelled(*needed)};
                }
            }
        } catch (const Refusal& refusal) {
            // The options read before the refusal are dropped.
            return {CommandAction::Refuse, {}, refusal.message};
        }
        return read;
    }

private:
    // Examples: "/P:5" gives typed "/P", name "p", value "5"; "--seed=5" gives typed "--seed",
    // name "seed", value "5". A lone "-" or a word without a leading dash is not an option.
    [[nodiscard]] Spelling Split(const std::string& argument) const
    {
        Spelling spelling;
        const Dashes dashes = DashesOf(m_program);
        std::size_t dashCount = 0;
        if (dashes == Dashes::Slash) {
            dashCount = argument.size() > 1 && (argument[0] == '/' || argument[0] == '-') ? 1 : 0;
        } else if (argument.starts_with("--") && argument.size() > 2) {
            dashCount = 2;
        } else if (argument.starts_with("-") && argument.size() > 1) {
            dashCount = 1;
        }
        if (dashCount == 0) {
            return spelling;
        }
        // The separator is searched for over the whole argument, so the value is everything after
        // the first ':' or '='.
        const std::size_t end = argument.find(dashes == Dashes::Slash ? ':' : '=');
        spelling.isOption = true;
        spelling.typed = argument.substr(0, end);
        spelling.name = spelling.typed.substr(dashCount);
        if (end != std::string::npos) {
            spelling.value = argument.substr(end + 1);
        }
        if (dashes == Dashes::Slash) {
            // Slash programs match names case-insensitively: "/S" and "/s" both look up "s".
            std::ranges::transform(spelling.name, spelling.name.begin(),
                                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        } else if (dashCount == 1 && dashes == Dashes::Two && spelling.typed != kHelpAlias) {
            spelling.name.clear(); // one dash is only for -h here
        }
        return spelling;
    }

    [[nodiscard]] const OptionRow* Find(const Spelling& spelling) const
    {
        // The help alias is recognised by its name with one dash in front, before any table row,
        // and only where the program offers help.
        if ("-" + spelling.name == kHelpAlias) {
            return Offered(RowOf(Option::Help)) ? &RowOf(Option::Help) : nullptr;
        }
        // The first offered row with an equal name wins; rows that this program or build does not
        // take are skipped, so their names read as unknown.
        for (const OptionRow& row : OptionRows()) {
            if (row.name == spelling.name && Offered(row)) {
                return &row;
            }
        }
        return nullptr;
    }

    [[nodiscard]] bool Offered(const OptionRow& row) const
    {
        // Rows marked measuring exist only in a measuring build.
        return TakenBy(m_program, row) && (!row.measuring || m_measuring);
    }

    // What to say of an argument that is no option of this program.
    [[nodiscard]] std::string Stray(const std::string& argument, const Spelling& spelling) const
    {
        // Without help to point to, the refusal lists every form the program accepts.
        if (!Offered(RowOf(Option::Help))) {
            return Quoted(argument) + ": expects " + Forms();
        }
        if (spelling.isOption) {
            return spelling.typed + ": unknown option" + SeeHelp();
        }
        // Reached only for a word that does not begin like an option.
        const char* dashes = DashesOf(m_program) == Dashes::OneOrTwo ? "- or --" : "--";
        return Quoted(argument) + ": unexpected argument; options begin with " + dashes + SeeHelp();
    }

    // The pointer to the help, where there is help to see.
    [[nodiscard]] std::string SeeHelp() const
    {
        return Offered(RowOf(Option::Help)) ? " (see " + Spelled(Option::Help) + ")" : "";
    }

    // "/s, /p HWND or /c": every form the program takes, for one without help.
    [[nodiscard]] std::string Forms() const
    {
        std::vector<std::string> forms;
        for (const OptionRow& row : OptionRows()) {
            if (Offered(row)) {
                // A row whose value may be left out is shown by its spelling alone; the others are
                // shown with their synopsis.
                forms.push_back(row.valueOptional ? Spelled(m_program, row) : Synopsis(m_program, row));
            }
        }
        std::string text;
        for (std::size_t i = 0; i < forms.size(); ++i) {
            // Three forms a, b and c give "a, b or c"; a single form stands alone.
            text += (i == 0 ? "" : i + 1 == forms.size() ? " or " : ", ") + forms[i];
        }
        return text;
    }

    [[nodiscard]] bool IsWindows() const
    {
        return m_program == Program::WindowsWindow || m_program == Program::WindowsSaver;
    }

    // The option's value: written into it, or the next argument; none for a
    // switch, or for an option whose value may be left out and was. A value
    // written, even an empty one, is checked.
    std::optional<std::string> Value(const OptionRow& row, const Spelling& spelling)
    {
        if (row.takes == Takes::Nothing) {
            if (spelling.value) {
                throw Refusal{spelling.typed + ": takes no value"};
            }
            return std::nullopt;
        }
        if (spelling.value) {
            // A written value is returned even when empty, so "--name=" is still checked and
            // refused where it must not be empty.
            return spelling.value;
        }
        const bool hasNext = m_next < m_arguments.size();
        if (row.valueOptional) {
            // An optional value takes the next argument only if that argument does not itself read
            // as an option; otherwise it is left for the loop.
            return hasNext && !Split(m_arguments[m_next]).isOption ? std::optional(m_arguments[m_next++])
                                                                   : std::nullopt;
        }
        if (!hasNext) {
            throw Refusal{spelling.typed + ": missing value" + SeeHelp()};
        }
        // The value is consumed here, so the loop continues after it.
        return m_arguments[m_next++];
    }

    void Check(const OptionRow& row, GivenOption& given) const
    {
        const std::string& value = given.value;
        switch (row.takes) {
        case Takes::Nothing:
            return;
        case Takes::Number:
            // A number out of range gets its own refusal naming the range; the other kinds break
            // to the general refusal after the switch.
            if (const auto number = WholeNumberIn(value, row.range)) {
                given.number = *number;
                return;
            }
            throw Refusal{RangeRefusal(given.typed, row.range, value)};
        case Takes::WindowId:
            if (const auto number = WindowIdIn(value, row.range)) {
                given.number = *number;
                return;
            }
            break;
        case Takes::Word:
            if (!value.empty()) {
                return;
            }
            break;
        case Takes::Choice:
            // given.number counts the words passed, so it ends as the matched word's index: for
            // "auto|qt|direct" and "qt", "auto" fails, number becomes 1, and "qt" matches.
            for (std::string_view rest = row.valueName; !rest.empty(); ++given.number) {
                const std::size_t bar = rest.find('|');
                if (rest.substr(0, bar) == value) {
                    return;
                }
                // The last word has no bar after it; rest becomes empty and the loop ends without
                // a match.
                rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
            }
            break;
        case Takes::File:
        case Takes::Folder:
            // A name beginning with '-' is far more likely a forgotten value
            // than a file; only a stream's '-' is taken.
            if (value.starts_with("-") && !(row.standardStream && value == "-")) {
                const Spelling next = Split(value);
                // A lone "-", anything beginning "--", or the spelling of an option this program
                // offers reads as a forgotten file name; any other dash word gets the ./ hint.
                if (value == "-" || value.starts_with("--") || Find(next) != nullptr) {
                    throw Refusal{given.typed + ": missing file name" + SeeHelp()};
                }
                throw Refusal{ValueRefusal(given.typed, row.option, value) + "; write ./" + value +
                              " for a file of that name"};
            }
            if (!value.empty()) {
                return;
            }
            break;
        }
        // Reached for an empty word, file or folder, an invalid window id, or a word that is not
        // one of the choices.
        throw Refusal{ValueRefusal(given.typed, row.option, value)};
    }

    Program m_program;
    std::span<const std::string> m_arguments;
    bool m_measuring;
    std::size_t m_next = 0;
};

} // namespace

const GivenOption* CommandLineRead::Last(Option option) const
{
    // Searches from the end, so when an option is repeated the later one wins.
    const auto found = std::ranges::find(given.rbegin(), given.rend(), option, &GivenOption::option);
    return found == given.rend() ? nullptr : &*found;
}

std::string_view CommandLineRead::ChoiceWord(Option option) const
{
    // The reader takes a choice only as one of its row's words.
    const GivenOption* chosen = Last(option);
    // The view points into the stored value and is valid only while this CommandLineRead lives.
    return chosen != nullptr ? std::string_view(chosen->value) : std::string_view();
}

RestPolicy::Rules CommandLineRead::RestRules() const
{
    // When neither option is given, both rules fall back to false.
    return {.restWhenMaximised = Choice(Option::RestWhen, {{"fullscreen", false}, {"maximised", true}}, false),
            .runOnBattery = Choice(Option::OnBattery, {{"rest", false}, {"run", true}}, false)};
}

CommandLineRead ReadCommandLine(Program program, std::span<const std::string> arguments, bool measuring)
{
    // The Reader is a temporary, and Run is called exactly once on it.
    return Reader(program, arguments, measuring).Run();
}

std::string ValueRefusal(std::string_view typed, Option option, std::string_view text)
{
    return std::string(typed) + ": expects " + RowOf(option).expects + ", got " + Quoted(text);
}

// Decimal or hexadecimal after 0x or 0X: "0x1A" and "26" both give 26. The text must be non-empty,
// start with a hex digit, be consumed completely, and lie within range.
std::optional<std::int64_t> WindowIdIn(std::string_view text, NumberRange range)
{
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || !std::isxdigit(static_cast<unsigned char>(text.front())) || ec != std::errc{} || ptr != end ||
        value < static_cast<std::uint64_t>(range.low) || value > static_cast<std::uint64_t>(range.high)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

std::optional<EarlyAnswer> AnswerInsteadOfRunning(Program program, CommandAction action, const std::string& message)
{
    switch (action) {
    case CommandAction::Run:
        break;
    case CommandAction::Help:
    case CommandAction::Version: {
        std::string text = message;
        // Line ends are stripped from the text, so the caller adds exactly one.
        while (text.ends_with('\n')) {
            text.pop_back();
        }
        return EarlyAnswer{0, false, text};
    }
    case CommandAction::Refuse:
        // A refusal exits with status 2, and its line is prefixed with the program's name; Run
        // gives no answer.
        return EarlyAnswer{2, true, std::string(ProgramName(program)) + ": " + message};
    }
    return std::nullopt;
}
