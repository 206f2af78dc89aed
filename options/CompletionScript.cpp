/*
 * Generates bash, zsh and fish completion scripts for one program from the option table. Each
 * walks the rows the program takes, skips rows that only a measuring build has, and maps the kind
 * of value a row takes to a completer: files, folders, a fixed word list, or nothing. In bash,
 * rows in the Ignored section still get their values completed but are not offered as words; zsh
 * and fish leave them out entirely. Text placed in the scripts goes through Quoted and Escaped,
 * using each shell's own quoting.
 */
#include "options/CompletionScript.h"

#include <cctype>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace {

// The rows a program's users are offered.
std::vector<const OptionRow*> Offered(Program program)
{
    std::vector<const OptionRow*> rows;
    for (const OptionRow& row : OptionRows()) {
        if (TakenBy(program, row) && !row.measuring && row.section != Section::Ignored) {
            rows.push_back(&row);
        }
    }
    return rows;
}

// Every way the program takes a row: with two dashes, and with one where it
// takes that too.
std::vector<std::string> Spellings(Program program, const OptionRow& row)
{
    std::vector<std::string> spellings{Spelled(program, row)};
    if (DashesOf(program) == Dashes::OneOrTwo) {
        // A Main-section row loses the first character of its spelling; other sections gain one
        // more leading dash.
        spellings.push_back(row.section == Section::Main ? spellings.front().substr(1) : "-" + spellings.front());
    }
    return spellings;
}

std::string Joined(const std::vector<std::string>& words, const std::string& between)
{
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : between) + word;
    }
    return text;
}

// The words of a choice's value name: "auto|qt|direct" gives "auto qt direct".
std::string ChoiceWords(const OptionRow& row)
{
    std::string words(row.valueName);
    for (char& c : words) {
        c = c == '|' ? ' ' : c;
    }
    return words;
}

// `text` inside single quotes, for every shell here.
std::string Quoted(std::string_view text, std::string_view quote)
{
    std::string out = "'";
    for (const char c : text) {
        // Each single quote is replaced by `quote`; with an empty `quote`, as in bash, single
        // quotes are dropped.
        out += c == '\'' ? std::string(quote) : std::string(1, c);
    }
    return out + "'";
}

// The parts one after the other. (A text literal added in front of a string
// makes GCC 12 warn of overlapping copies that cannot happen.)
std::string Cat(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (const std::string_view part : parts) {
        out += part;
    }
    return out;
}

std::string Escaped(std::string_view text, std::string_view special)
{
    std::string out;
    for (const char c : text) {
        if (special.find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::string FunctionName(Program program)
{
    // Dashes become underscores and an underscore is put in front, so "my-prog" gives the shell
    // function "_my_prog".
    std::string name = Cat({"_", ProgramName(program)});
    for (char& c : name) {
        c = c == '-' ? '_' : c;
    }
    return name;
}

std::string BashCase(const std::vector<std::string>& spellings, const std::string& body)
{
    // An empty list writes no branch, so no case pattern is left empty.
    return spellings.empty() ? "" : "        " + Joined(spellings, " | ") + ")\n" + body + "            ;;\n";
}

} // namespace

std::string BashCompletion(Program program)
{
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::vector<std::string> silent;
    std::string choices;
    // The help alias is offered first, ahead of the table's spellings.
    std::vector<std::string> words{std::string(kHelpAlias)};
    for (const OptionRow& row : OptionRows()) {
        if (!TakenBy(program, row) || row.measuring) {
            continue;
        }
        const std::vector<std::string> spellings = Spellings(program, row);
        if (row.section != Section::Ignored) {
            // Only the first spelling is offered as a word, but every spelling is listed for value
            // completion.
            words.push_back(spellings.front());
        }
        switch (row.takes) {
        case Takes::Nothing:
            break;
        case Takes::File:
            files.insert(files.end(), spellings.begin(), spellings.end());
            break;
        case Takes::Folder:
            folders.insert(folders.end(), spellings.begin(), spellings.end());
            break;
        case Takes::Choice:
            choices += BashCase(spellings, "            mapfile -t COMPREPLY < <(compgen -W " +
                                               Quoted(ChoiceWords(row), "") + " -- \"$cur\")\n            return\n");
            break;
        case Takes::Number:
        case Takes::WindowId:
        case Takes::Word:
            // These take a value with nothing to suggest: the branch returns empty rather than
            // offering option names as values.
            silent.insert(silent.end(), spellings.begin(), spellings.end());
            break;
        }
    }
    const std::string name(ProgramName(program));
    const std::string function = FunctionName(program);
    // The script's case on the previous word handles every value-taking option; only when none
    // matches is the current word completed from the list of options.
    return Cat({"# bash completion for ", name, "\n\n", function}) +
           "()\n"
           "{\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    # bash splits --option=VALUE at the '=' into three words.\n"
           "    if [[ $cur == = ]]; then\n"
           "        cur=\n"
           "    elif [[ $prev == = ]]; then\n"
           "        prev=${COMP_WORDS[COMP_CWORD-2]}\n"
           "    fi\n"
           "    case $prev in\n" +
           BashCase(files, "            compopt -o filenames\n"
                           "            mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n            return\n") +
           BashCase(folders, "            compopt -o filenames\n"
                             "            mapfile -t COMPREPLY < <(compgen -d -- \"$cur\")\n            return\n") +
           choices + BashCase(silent, "            return\n") +
           "    esac\n"
           "    mapfile -t COMPREPLY < <(compgen -W " +
           Quoted(Joined(words, " "), "") +
           " -- \"$cur\")\n"
           "}\n"
           "complete -F " +
           function + " " + name + "\n";
}

std::string ZshCompletion(Program program)
{
    // Closes the single-quoted string, adds an escaped quote, and reopens it.
    const std::string quote = "'\\''";
    std::string text = Cat({"#compdef ", ProgramName(program), "\n\n_arguments"});
    for (const OptionRow* row : Offered(program)) {
        // ':', '[' and ']' are escaped because they separate the parts of an _arguments spec.
        const std::string brief = Cat({"[", Escaped(row->brief, ":[]"), "]"});
        std::string argument;
        if (row->option == Option::Help || row->option == Option::Version) {
            const std::string names = row->option == Option::Help
                                          ? Cat({"{", kHelpAlias, ",", Spelled(program, *row), "}"})
                                          : Spelled(program, *row);
            // '(- *)' makes zsh offer nothing else after help or version; help lists the alias and
            // its spelling together in braces.
            text += " \\\n  '(- *)'" + names + Quoted(brief, quote);
            continue;
        }
        std::vector<std::string> others;
        for (const OptionRow* other : Offered(program)) {
            // Options sharing an apart bit are listed as mutually exclusive with this one.
            if (other != row && (other->apart & row->apart) != 0) {
                others.push_back(Spelled(program, *other));
            }
        }
        if (!others.empty()) {
            argument += Cat({"(", Joined(others, " "), ")"});
        }
        argument += Spelled(program, *row);
        if (row->takes == Takes::Nothing) {
            argument += brief;
        } else {
            std::string message(row->valueName);
            if (row->takes == Takes::Number) {
                // A number's message shows its range, as in "N (1 to 10)".
                message += Cat({" (", std::to_string(row->range.low), " to ", std::to_string(row->range.high), ")"});
            }
            // Main-section rows get "=" after their spelling; Number, WindowId and Word leave the
            // final action empty, so no values are suggested.
            argument += Cat({row->section == Section::Main ? "=" : "", brief, ":", Escaped(message, ":"), ":"});
            switch (row->takes) {
            case Takes::File:
                argument += "_files";
                break;
            case Takes::Folder:
                argument += "_files -/";
                break;
            case Takes::Choice:
                argument += Cat({"(", ChoiceWords(*row), ")"});
                break;
            default:
                break;
            }
        }
        text += " \\\n  " + Quoted(argument, quote);
    }
    return text + "\n";
}

std::string FishCompletion(Program program)
{
    const std::string command = Cat({"complete -c ", ProgramName(program)});
    // " -f" turns off file completion for the whole command, so only rows given -F offer files.
    std::string text = Cat({"# fish completion for ", ProgramName(program), "\n\n", command, " -f\n"});
    for (const OptionRow* row : Offered(program)) {
        std::string line = command;
        if (row->option == Option::Help) {
            // Help also gets the alias as a short option, with its dash removed.
            line += Cat({" -s ", kHelpAlias.substr(1)});
        }
        // Main-section rows are long options (-l); the others are old-style single-dash names
        // (-o).
        line += (row->section == Section::Main ? " -l " : " -o ") + std::string(row->name);
        switch (row->takes) {
        case Takes::Nothing:
            break;
        case Takes::File:
            // -r requires a value, and -F brings back file completion for it; -x requires a value
            // and offers no files.
            line += " -r -F";
            break;
        case Takes::Folder:
            line += " -x -a '(__fish_complete_directories)'";
            break;
        case Takes::Choice:
            line += " -x -a " + Quoted(ChoiceWords(*row), "\\'");
            break;
        case Takes::Number:
        case Takes::WindowId:
        case Takes::Word:
            line += " -x";
            break;
        }
        std::string description = row->brief;
        if (!description.empty()) {
            // Only the first byte is uppercased, through toupper.
            description.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(description.front())));
        }
        text += line + " -d " + Quoted(description, "\\'") + "\n";
    }
    return text;
}
