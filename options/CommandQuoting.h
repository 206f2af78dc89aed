#pragma once

#include <span>
#include <string>
#include <string_view>

// A command written as one line for another program to split back into the
// words it was: a shell, a desktop's launcher (a desktop entry's Exec key),
// or Windows. Words are quoted only where they need it.
namespace CommandQuoting {

// A word as a POSIX shell and a desktop entry's Exec key both read it: as it
// stands when it holds only characters neither treats specially, else in
// double quotes, with ", `, $ and \ escaped by a backslash.
[[nodiscard]] std::string ShellWord(std::string_view word);
// The words so quoted, one space apart.
[[nodiscard]] std::string ShellLine(std::span<const std::string> words);
// The value of a desktop entry's Exec key that runs `words`: the shell line
// with backslashes and line breaks escaped as in any string value of the
// entry, and every % doubled, which would begin a field code.
[[nodiscard]] std::string DesktopExec(std::span<const std::string> words);

// An argument as CommandLineToArgvW splits it back: as it stands unless it
// is empty or holds a space, a tab, a line break or a quote; else in quotes,
// the quotes inside escaped and the backslashes before any quote doubled.
[[nodiscard]] std::string WindowsArgument(std::string_view word);
// The command line of a program and its arguments: `words`, never empty,
// begins with the program's path, which holds no quote and is quoted whole
// as it stands.
[[nodiscard]] std::string WindowsCommandLine(std::span<const std::string> words);

} // namespace CommandQuoting
