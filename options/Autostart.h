#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "options/CommandLineReader.h"
#include "options/OptionTable.h"

// --autostart and --no-autostart, alike in every window program: which
// options the wallpaper starts with at every login, and what is said of the
// record that keeps them. Where the record goes is each host's own.

// The options given, but --autostart, each as typed and followed by its
// value: the command line the wallpaper starts with at every login.
[[nodiscard]] std::vector<std::string> OptionsToRecord(const CommandLineRead& read);

// The refusal of --no-autostart beside any other option; none otherwise.
[[nodiscard]] std::optional<std::string> AutostartRefusal(const CommandLineRead& read);

enum class AutostartOutcome { Recorded, Removed, NoneToRemove, NotRecorded, NotRemoved };

// What the program says of `outcome`, and its exit status: `where` names the
// record (a file, a registry value), `reason` why a failure failed.
[[nodiscard]] EarlyAnswer AutostartAnswer(Program program, AutostartOutcome outcome, std::string_view where,
                                          std::string_view reason = {});
