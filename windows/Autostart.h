#pragma once

#include <string>
#include <vector>

#include "options/CommandLineReader.h"

// --autostart and --no-autostart on Windows: the value Quillbrook under the
// user's Run key, whose command Windows runs at every login.
namespace Autostart {

// Records the wallpaper, started by this very program with `options`, for
// every login (--autostart).
[[nodiscard]] EarlyAnswer Record(const std::vector<std::string>& options);

// Removes that record (--no-autostart); there being none is no failure.
[[nodiscard]] EarlyAnswer Remove();

} // namespace Autostart
