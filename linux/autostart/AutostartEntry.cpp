/*
 * Finds, writes and deletes the wallpaper's XDG autostart entry. Path builds the location from
 * XDG_CONFIG_HOME or HOME. Write makes the folder, then writes the entry through an OutputFile,
 * which is committed only after the write and Finish succeed. Remove unlinks the file and tells a
 * missing file apart from a real failure.
 */
#include "linux/autostart/AutostartEntry.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "options/CommandQuoting.h"
#include "output/files/Destination.h"
#include "output/qt/OutputFile.h"

namespace {

// XDG_CONFIG_HOME counts only when absolute; else ~/.config.
std::optional<std::string> ConfigFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME"); // NOLINT(concurrency-mt-unsafe): read before any thread
    // Relative or empty values are passed over; e.g. XDG_CONFIG_HOME=config falls through to HOME.
    if (config != nullptr && *config == '/') {
        return config;
    }
    const char* home = std::getenv("HOME"); // NOLINT(concurrency-mt-unsafe)
    if (home != nullptr && *home == '/') {
        // E.g. HOME=/home/u gives /home/u/.config, and Path then adds
        // /autostart/quillbrook-wallpaper.desktop.
        return std::string(home) + "/.config";
    }
    return std::nullopt;
}

std::string EntryText(std::span<const std::string> command)
{
    // Only the Exec line varies; DesktopExec quotes the command for a desktop entry's Exec key.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Quillbrook wallpaper\n"
           "Comment=The endlessly changing fractal plant as the desktop's picture\n"
           "Icon=org.quillbrook.Quillbrook\n"
           "Exec=" +
           CommandQuoting::DesktopExec(command) + "\n";
}

} // namespace

namespace AutostartEntry {

std::optional<std::string> Path(std::string& error)
{
    const auto folder = ConfigFolder();
    if (!folder) {
        error = "neither XDG_CONFIG_HOME nor HOME names a folder";
        return std::nullopt;
    }
    return *folder + "/autostart/quillbrook-wallpaper.desktop";
}

bool Write(const std::string& path, std::span<const std::string> command, std::string& error)
{
    const std::string folder = DirectoryOf(path);
    std::error_code failure;
    // create_directories does not fail on a folder that already exists, so only a real failure
    // stops the write.
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = "'" + folder + "': " + failure.message();
        return false;
    }
    const auto destination = Destination::Resolve(path, false, error);
    // Resolve and Open set `error` themselves when they fail, so the check below only returns.
    const auto file = destination ? OutputFile::Open(*destination, error) : nullptr;
    if (!file) {
        return false;
    }
    const std::string text = EntryText(command);
    // A failed write returns before Commit is reached, with the file's own reason for the failure.
    if (file->write(text.data(), static_cast<qint64>(text.size())) < 0) {
        error = file->Failure();
        return false;
    }
    // The && means Commit runs only after Finish has succeeded.
    return file->Finish(true, error) && file->Commit(error);
}

AutostartOutcome Remove(const std::string& path, std::string& error)
{
    // errno is read right after unlink, before any other call can change it.
    if (unlink(path.c_str()) == 0) {
        return AutostartOutcome::Removed;
    }
    // ENOENT means there was no entry, which is not a failure.
    if (errno == ENOENT) {
        return AutostartOutcome::NoneToRemove;
    }
    error = Reason(errno);
    return AutostartOutcome::NotRemoved;
}

} // namespace AutostartEntry
