#pragma once

#include <string>
#include <vector>

#include "options/CommandLineReader.h"

// --autostart and --no-autostart on Linux, and the one place that chooses
// how a desktop starts the wallpaper at login.
namespace Autostart {

// Records the wallpaper, started by this very program with `options`, for
// every login (--autostart).
[[nodiscard]] EarlyAnswer Record(const std::vector<std::string>& options);

// Removes that record (--no-autostart); there being none is no failure.
[[nodiscard]] EarlyAnswer Remove();

} // namespace Autostart
