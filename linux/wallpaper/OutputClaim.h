#pragma once

#include <memory>
#include <string>

// One wallpaper to a monitor: a lock on a file in the user's runtime folder,
// named after the display and the monitor, held while the plant shows there
// and let go by the system when the process ends, however it ends.
class OutputClaim {
public:
    // The monitor `output` of `display` for this process; null while another
    // wallpaper holds it. Where there is no runtime folder to meet in, the
    // claim is granted.
    [[nodiscard]] static std::unique_ptr<OutputClaim> Take(const std::string& display, const std::string& output);
    // The line that says why a wallpaper did not start: `outputs`, by name,
    // are every one it was to show on.
    [[nodiscard]] static std::string Refusal(const std::string& outputs);
    ~OutputClaim();
    OutputClaim(const OutputClaim&) = delete;
    OutputClaim& operator=(const OutputClaim&) = delete;

private:
    explicit OutputClaim(int fd) : m_fd(fd) {}

    int m_fd; // -1: granted without a lock
};
