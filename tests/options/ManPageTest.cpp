#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "options/OptionTable.h"

namespace {

// "*--screen* _N_|_NAME_": how the man page writes a row.
std::string ManEntry(Program program, const OptionRow& row)
{
    std::string entry = "*" + Spelled(program, row) + "*";
    std::string_view value = row.valueName;
    for (std::string between = " "; !value.empty(); between = "|") {
        const std::size_t bar = value.find('|');
        entry += between + "_" + std::string(value.substr(0, bar)) + "_";
        value = bar == std::string_view::npos ? std::string_view() : value.substr(bar + 1);
    }
    return entry;
}

// The entries of the man page's OPTIONS section: each line that starts with
// an option and is followed by its indented description, taken apart at
// the commas.
std::set<std::string> ManPageOptions(const std::string& path)
{
    std::ifstream file(path);
    EXPECT_TRUE(file.is_open()) << path;
    std::set<std::string> entries;
    bool inOptions = false;
    std::string line;
    std::string previous;
    while (std::getline(file, line)) {
        if (line.starts_with("# ")) {
            inOptions = line == "# OPTIONS";
        } else if (inOptions && line.starts_with("\t") && previous.starts_with("*-")) {
            std::istringstream items(previous);
            for (std::string item; std::getline(items, item, ',');) {
                entries.insert(item.substr(item.find_first_not_of(' ')));
            }
        }
        previous = line;
    }
    return entries;
}

} // namespace

// Each man page lists exactly the options its program takes, as the table
// spells them.
TEST(ManPage, ListsTheOptionsOfTheTable)
{
    for (const Program program : {Program::Window, Program::Render}) {
        std::set<std::string> expected{"*" + std::string(kHelpAlias) + "*"};
        for (const OptionRow& row : OptionRows()) {
            if (TakenBy(program, row) && !row.measuring) {
                expected.insert(ManEntry(program, row));
            }
        }
        const std::string page =
            std::string(QUILLBROOK_SOURCE_DIR) + "/man/" + std::string(ProgramName(program)) + ".1.scd";
        EXPECT_EQ(ManPageOptions(page), expected) << page;
    }
}
