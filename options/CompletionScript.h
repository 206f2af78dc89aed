#pragma once

#include <string>

#include "options/OptionTable.h"

// The shell completions of a program, made from the option table: every
// option the program takes (but those it only accepts from xscreensaver to
// ignore them), file names for a file, folders for a folder, the words of a
// choice, and nothing to guess for a number or a name.
[[nodiscard]] std::string BashCompletion(Program program);
[[nodiscard]] std::string ZshCompletion(Program program);
[[nodiscard]] std::string FishCompletion(Program program);
