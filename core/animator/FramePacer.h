#pragma once

#include <chrono>

// Keeps frames on a fixed period by deadline: each frame's deadline is the
// previous one plus the period, so render time does not stretch the period.
// The period is 20 ms, fifty frames a second, unless fewer are asked for.
// When a frame ends more than a whole period past its deadline, the schedule
// restarts from that moment instead of bursting through the missed frames.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kPeriod = std::chrono::milliseconds(20);

    explicit FramePacer(Clock::time_point start, Clock::duration period = kPeriod) : m_deadline(start), m_period(period)
    {
    }

    // The period of `framesPerSecond` frames a second.
    [[nodiscard]] static constexpr Clock::duration PeriodOf(int framesPerSecond)
    {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / framesPerSecond;
    }

    // Called when a frame has been rendered at `now`: the moment at which the
    // next frame should start (in the past or `now` when it is due at once).
    Clock::time_point NextDeadline(Clock::time_point now);

private:
    Clock::time_point m_deadline;
    Clock::duration m_period;
};
