/*
 * Advances the deadline a period, restarting from now when more than a period late.
 */
#include "core/animator/FramePacer.h"

FramePacer::Clock::time_point FramePacer::NextDeadline(Clock::time_point now)
{
    m_deadline += m_period;
    // With period 20 and deadline 100 moved to 120, now 135 keeps 120, while now 145 (25 late)
    // resets it to 145.
    if (now - m_deadline > m_period) {
        m_deadline = now;
    }
    return m_deadline;
}
