/*
 * Lays out help text by greedy word wrapping. Fill packs space-separated words onto lines of at
 * most kWidth columns. Paragraph uses it with no indent, and HelpEntry keeps the option's spelling
 * in the first kHelpColumn columns with its help wrapped beside it or below it.
 */
#include "options/TextLayout.h"

#include <cstddef>

namespace {

constexpr std::size_t kWidth = 79;
constexpr std::size_t kHelpColumn = 22;

// The words of `text`, filled into lines of at most kWidth columns, each
// after `indent` spaces but the first, which follows what `line` holds.
std::string Fill(std::string line, std::string_view text, std::size_t indent)
{
    std::string out;
    bool lineHasWords = false;
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        const std::string_view word = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (word.empty()) {
            continue;
        }
        // Only a line that already holds words is broken, so a word wider than the line still gets
        // a line of its own; runs of spaces give empty words, which are skipped above.
        if (lineHasWords && line.size() + 1 + word.size() > kWidth) {
            out += line + "\n";
            line.assign(indent, ' ');
            lineHasWords = false;
        }
        if (lineHasWords) {
            line += ' ';
        }
        line += word;
        lineHasWords = true;
    }
    return out + line + "\n";
}

} // namespace

std::string Paragraph(std::string_view text)
{
    return Fill({}, text, 0);
}

std::string HelpEntry(std::string_view left, std::string_view help)
{
    std::string line(2, ' ');
    line += left;
    if (help.empty()) {
        return line + "\n";
    }
    // At least two spaces must separate the two parts. A left part whose indented line reaches 21
    // columns moves the help onto the next line.
    if (line.size() + 2 > kHelpColumn) {
        return line + "\n" + Fill(std::string(kHelpColumn, ' '), help, kHelpColumn);
    }
    line.resize(kHelpColumn, ' ');
    return Fill(line, help, kHelpColumn);
}
