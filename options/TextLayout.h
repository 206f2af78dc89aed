#pragma once

#include <string>
#include <string_view>

// Help texts laid out for a terminal of 80 columns.

// `text` broken into lines at spaces, each ended by '\n'.
[[nodiscard]] std::string Paragraph(std::string_view text);

// "  OPTION VALUE        what it does": `left` indented by two, `help`
// wrapped in a column of its own, starting on the next line where `left`
// does not leave it room.
[[nodiscard]] std::string HelpEntry(std::string_view left, std::string_view help);
