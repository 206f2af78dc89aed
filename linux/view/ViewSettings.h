#pragma once

#include <string>

#include <chrono>

#include "core/animator/FramePacer.h"
#include "core/render/BackBuffer.h"

// How a plant view shows its picture and what it records, as the command
// line asks.
struct ViewSettings {
    // The command line's auto, qt and direct. Automatic: memory shared with
    // the display server where it can be had, quietly; Qt: through Qt's
    // backing store always; Direct: shared memory, saying why where it
    // cannot be had.
    enum class Presentation { Automatic, Qt, Direct };

    Presentation presentation = Presentation::Automatic;
    std::string frameLog; // a file for each frame's start; empty: none
    // Off only in a build for measuring, to compare with.
    BackBuffer::Tracking tracking = BackBuffer::Tracking::On;
    std::chrono::steady_clock::duration period = FramePacer::kPeriod;
};
