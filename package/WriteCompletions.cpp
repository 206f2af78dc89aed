// Writes the bash, zsh and fish completions of the Linux programs into the
// folder it is given, from the option table, for the package to install.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "options/CompletionScript.h"

namespace {

bool Write(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        std::cerr << "quillbrook-completions: cannot write " << path << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: quillbrook-completions FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const Program program : {Program::Window, Program::Render}) {
        const std::string name(ProgramName(program));
        if (!Write(folder / (name + ".bash"), BashCompletion(program)) ||
            !Write(folder / ("_" + name), ZshCompletion(program)) ||
            !Write(folder / (name + ".fish"), FishCompletion(program))) {
            return 1;
        }
    }
    return 0;
}
