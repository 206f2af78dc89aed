#pragma once

#include <sys/types.h>

#include <chrono>
#include <iostream>
#include <string>

// Each frame's start time, in steady-clock microseconds, one line a frame, to
// a file named on request, for measuring the frame period. Only a regular
// file will do: a pipe or a device could block the frames, or the program's
// end, for as long as nobody reads it. Anything else is refused with one line
// on `errors`, and the program runs without the log. Should a line not fit
// (a full disk), the log ends with the last whole line, and says so.
class FrameLog {
public:
    // No log when `path` is empty.
    explicit FrameLog(const std::string& path, std::ostream& errors = std::cerr);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    [[nodiscard]] bool IsOpen() const { return m_fd >= 0; }
    // From any one thread at a time.
    void Record(std::chrono::steady_clock::time_point start);

private:
    void Refuse(const std::string& why);

    std::string m_path;
    std::ostream& m_errors;
    int m_fd = -1;
    off_t m_length = 0; // of the whole lines written
};
