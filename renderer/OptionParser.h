#pragma once

#include <span>
#include <string>

#include "options/CommandLineReader.h"
#include "renderer/RenderOptions.h"

// Reads quillbrook-render's command line into RenderOptions: the shared
// reader takes the options apart, and what only the renderer knows (sizes,
// times, the video's quality and what the outputs need together) is read
// here. Nothing is printed here.
namespace OptionParser {

using Result = ParsedCommandLine<RenderOptions>;

// `args` excludes the program name.
[[nodiscard]] Result Parse(std::span<const std::string> args);

} // namespace OptionParser
