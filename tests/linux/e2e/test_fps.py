"""--fps 25 begins its frames at twice the default's period, measured over ten
seconds, within 5%; the pictures stay quillbrook-render's (the wallpaper's test
holds them to its frames at another rate). The typical (median) time between
frames is compared, not their count: a sanitizer build on a busy machine misses
some deadlines of the default's 20 ms, which says nothing of the pacing."""

import os
import statistics
import tempfile
import time

from xharness import FrameLog, Program, XServer, check, run_test

SECONDS = 10.0


def period(path, server, folder, *args):
    """The median time between frames, in seconds, and the frames a second."""
    log = FrameLog(os.path.join(folder, "frames" + "".join(args)))
    with Program(server, path, args=("--frame-log", log.path, *args)) as program:
        program.wait_for_window()
        log.wait_for(5)
        first = log.count()
        time.sleep(SECONDS)
        with open(log.path, encoding="ascii") as lines:
            starts = [int(line) for line in lines.read().split()[first:]]
    check(len(starts) > 10, f"only {len(starts)} frames in {SECONDS} s")
    return statistics.median(b - a for a, b in zip(starts, starts[1:])) / 1e6, len(starts) / SECONDS


def body(path):
    with tempfile.TemporaryDirectory() as folder, XServer() as server:
        full, full_rate = period(path, server, folder)
        half, half_rate = period(path, server, folder, "--fps", "25")
        print(f"frames {full * 1e3:.1f} ms apart by default ({full_rate:.1f} a second), "
              f"{half * 1e3:.1f} ms with --fps 25 ({half_rate:.1f} a second)")
        check(abs(half / full - 2) <= 0.1, f"--fps 25 gives {half / full:.3f} times the default's period")


run_test(body)
