/*
 * Quotes words so that a POSIX shell, a desktop entry's Exec key, or Windows argument splitting
 * gives the same words back. DesktopExec builds on the shell line and adds the entry's own
 * escaping on top, and both line builders join the quoted words one space apart.
 */
#include "options/CommandQuoting.h"

#include <algorithm>
#include <cstddef>

namespace {

// Letters, digits and these marks mean nothing special to a shell or to an
// Exec key (a % is doubled there apart from any quoting).
constexpr std::string_view kPlainMarks = "-_./:=,+@%";
// What a backslash escapes inside double quotes.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

bool IsPlain(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           kPlainMarks.find(c) != std::string_view::npos;
}

template <class Quote> std::string Joined(std::span<const std::string> words, Quote quote)
{
    std::string line;
    for (const std::string& word : words) {
        line.append(line.empty() ? "" : " ").append(quote(word));
    }
    return line;
}

} // namespace

namespace CommandQuoting {

std::string ShellWord(std::string_view word)
{
    // An empty word is quoted as "" so it stays a word. a$b becomes "a\$b", and a'b becomes "a'b",
    // since a single quote needs no escape inside double quotes.
    if (!word.empty() && std::ranges::all_of(word, IsPlain)) {
        return std::string(word);
    }
    std::string quoted = "\"";
    for (const char c : word) {
        if (kEscapedInQuotes.find(c) != std::string_view::npos) {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}

std::string ShellLine(std::span<const std::string> words)
{
    return Joined(words, ShellWord);
}

std::string DesktopExec(std::span<const std::string> words)
{
    std::string value;
    // The escaping is applied to the already quoted line, so each backslash added by ShellWord is
    // doubled here: a$b becomes "a\\$b" in the entry.
    for (const char c : ShellLine(words)) {
        switch (c) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\t':
            value += "\\t";
            break;
        case '\r':
            value += "\\r";
            break;
        case '%':
            value += "%%";
            break;
        default:
            value += c;
        }
    }
    return value;
}

std::string WindowsArgument(std::string_view word)
{
    if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string_view::npos) {
        return std::string(word);
    }
    std::string quoted = "\"";
    std::size_t backslashes = 0; // not yet written: their number depends on what follows
    for (const char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and one more escapes the quote: a\"b becomes
        // "a\\\"b". Backslashes before any other character stay as they are.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + '"';
}

std::string WindowsCommandLine(std::span<const std::string> words)
{
    // words must hold at least the program's path; the path is wrapped in quotes without any
    // escaping.
    return "\"" + words.front() + "\"" + (words.size() > 1 ? " " : "") + Joined(words.subspan(1), WindowsArgument);
}

} // namespace CommandQuoting
