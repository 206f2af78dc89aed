/*
 * Opens the log once in the constructor and keeps the descriptor only for a regular file. Record
 * then appends one decimal line per frame. On any failed or short write, Record cuts the file back
 * to its whole lines, closes it and reports once. After that, Record does nothing.
 */
#include "linux/view/FrameLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <system_error>

#include "options/OptionTable.h"

FrameLog::FrameLog(const std::string& path, std::ostream& errors) : m_path(path), m_errors(errors)
{
    if (path.empty()) {
        return;
    }
    // Non-blocking, so that opening a pipe nobody reads fails at once
    // instead of waiting for a reader.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    // errno is saved at once, since fstat and close below may change it.
    const int openError = errno;
    struct stat status {};
    if (fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        m_fd = fd;
        return;
    }
    if (fd >= 0) {
        close(fd);
    }
    Refuse("no frame log in '" + path +
           "': " + (fd < 0 ? std::generic_category().message(openError) : "not a regular file"));
}

FrameLog::~FrameLog()
{
    if (m_fd >= 0) {
        close(m_fd);
    }
}

void FrameLog::Record(std::chrono::steady_clock::time_point start)
{
    if (m_fd < 0) {
        return;
    }
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(start.time_since_epoch()).count();
    std::array<char, 24> line{};
    // The last byte stays free for the newline written after the digits.
    char* end = std::to_chars(line.data(), line.data() + line.size() - 1, micros).ptr;
    *end++ = '\n';
    const auto length = end - line.data();
    // One try: the log never holds up a frame.
    const ssize_t written = write(m_fd, line.data(), static_cast<std::size_t>(length));
    if (written == length) {
        // m_length grows only by whole lines, so it is where the file is cut back to when a later
        // write fails.
        m_length += length;
        return;
    }
    // A short write that sets no errno is reported as a full disk.
    const int error = written < 0 ? errno : ENOSPC;
    // What part of the line went in is taken back.
    [[maybe_unused]] const int truncated = ftruncate(m_fd, m_length);
    close(m_fd);
    m_fd = -1;
    Refuse("no more frames logged in '" + m_path + "' after " + std::to_string(m_length) +
           " bytes: " + std::generic_category().message(error));
}

void FrameLog::Refuse(const std::string& why)
{
    m_errors << "quillbrook: " << Spelled(Option::FrameLog) << ": " << why << std::endl;
}
