/*
 * Keeps one wallpaper to a monitor with an exclusive, non-blocking flock on a lock file in the
 * runtime folder, one file per display and output. The lock lasts as long as the descriptor the
 * claim holds, and the destructor closes it.
 */
#include "linux/wallpaper/OutputClaim.h"

#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A name that is safe as part of a file name.
std::string FileWord(std::string text)
{
    // Any byte other than a letter, digit, dot or dash becomes an underscore, so "HDMI A/1" gives
    // "HDMI_A_1" and no slash can lead out of the folder.
    for (char& c : text) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!plain) {
            c = '_';
        }
    }
    return text;
}

} // namespace

std::unique_ptr<OutputClaim> OutputClaim::Take(const std::string& display, const std::string& output)
{
    // NOLINTNEXTLINE(concurrency-mt-unsafe): nothing here sets the environment
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime != '/') {
        return std::unique_ptr<OutputClaim>(new OutputClaim(-1));
    }
    const std::string path =
        std::string(runtime) + "/quillbrook-wallpaper-" + FileWord(display) + "-" + FileWord(output) + ".lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return std::unique_ptr<OutputClaim>(new OutputClaim(-1));
    }
    // LOCK_NB makes a held lock fail at once instead of waiting, and the null it returns means
    // another wallpaper has this output.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<OutputClaim>(new OutputClaim(fd));
}

std::string OutputClaim::Refusal(const std::string& outputs)
{
    return "another wallpaper already shows on " + outputs + "; end it first";
}

OutputClaim::~OutputClaim()
{
    if (m_fd >= 0) {
        close(m_fd);
    }
}
