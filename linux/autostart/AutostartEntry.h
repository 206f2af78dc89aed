#pragma once

#include <optional>
#include <span>
#include <string>

#include "options/Autostart.h"

// The XDG autostart entry that starts the wallpaper at login, which the
// desktops run as they start: quillbrook-wallpaper.desktop in
// $XDG_CONFIG_HOME/autostart (~/.config/autostart by default).
namespace AutostartEntry {

// Where this user's entry is; none, with `error` saying why, without a
// folder to keep it in.
[[nodiscard]] std::optional<std::string> Path(std::string& error);

// Writes the entry at `path` that runs `command` (the program's absolute
// path first), whole or not at all, making its folder where missing; false
// with `error` set.
[[nodiscard]] bool Write(const std::string& path, std::span<const std::string> command, std::string& error);

// Removes the entry at `path`: Removed, NoneToRemove, or NotRemoved with
// `error` set.
[[nodiscard]] AutostartOutcome Remove(const std::string& path, std::string& error);

} // namespace AutostartEntry
