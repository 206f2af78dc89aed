/*
 * Records or removes the wallpaper's login entry. Record first finds the entry's path, then the
 * running program's path. It writes an entry whose command is that path followed by the options,
 * and reports the result through AutostartAnswer. Remove only deletes the entry. A failure at any
 * step becomes a NotRecorded or NotRemoved answer that carries the error text.
 */
#include "linux/autostart/Autostart.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "linux/autostart/AutostartEntry.h"
#include "options/Autostart.h"
#include "options/CommandQuoting.h"

namespace {

constexpr Program kProgram = Program::Window;

// The running program's absolute path, as the system knows it.
std::optional<std::string> ThisProgram(std::string& error)
{
    std::error_code failure;
    // /proc/self/exe links to the running executable, so the entry starts this same binary,
    // wherever it was run from.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        error = failure.message();
        return std::nullopt;
    }
    return program.string();
}

bool SwayRuns()
{
    // A set but empty SWAYSOCK counts as sway not running.
    const char* socket = std::getenv("SWAYSOCK"); // NOLINT(concurrency-mt-unsafe): read before any thread
    return socket != nullptr && *socket != '\0';
}

} // namespace

// Every desktop here runs XDG autostart entries as it starts but sway, which
// is given the line for its own config beside the entry.
EarlyAnswer Autostart::Record(const std::vector<std::string>& options)
{
    std::string error;
    const std::optional<std::string> path = AutostartEntry::Path(error);
    // This is skipped when the path failed, so `error` keeps the path's reason rather than being
    // overwritten.
    const std::optional<std::string> program = path ? ThisProgram(error) : std::nullopt;
    if (!program) {
        // Without a path, the answer names the entry in general words.
        return AutostartAnswer(kProgram, AutostartOutcome::NotRecorded, path.value_or("an autostart entry"), error);
    }
    std::vector<std::string> command{*program};
    command.insert(command.end(), options.begin(), options.end());
    if (!AutostartEntry::Write(*path, command, error)) {
        return AutostartAnswer(kProgram, AutostartOutcome::NotRecorded, *path, error);
    }
    EarlyAnswer answer = AutostartAnswer(kProgram, AutostartOutcome::Recorded, *path);
    // The entry is written under sway too; the note only adds the shell line for sway's own
    // config.
    if (SwayRuns()) {
        answer.text += "\nsway runs no autostart entries: for sway, add this line to its config: exec " +
                       CommandQuoting::ShellLine(command);
    }
    return answer;
}

EarlyAnswer Autostart::Remove()
{
    std::string error;
    const std::optional<std::string> path = AutostartEntry::Path(error);
    if (!path) {
        return AutostartAnswer(kProgram, AutostartOutcome::NotRemoved, "the autostart entry", error);
    }
    // A missing entry comes back as NoneToRemove rather than a failure.
    const AutostartOutcome outcome = AutostartEntry::Remove(*path, error);
    return AutostartAnswer(kProgram, outcome, *path, error);
}
