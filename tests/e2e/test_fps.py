"""--fps 25 draws half the frames of the default, measured over ten seconds,
within 5%; the pictures stay quillbrook-render's (the wallpaper's test holds
them to its frames at another rate)."""

import os
import tempfile
import time

from xharness import FrameLog, Program, XServer, check, run_test

SECONDS = 10.0


def rate(path, server, folder, *args):
    log = FrameLog(os.path.join(folder, "frames" + "".join(args)))
    with Program(server, path, args=("--frame-log", log.path, *args)) as program:
        program.wait_for_window()
        log.wait_for(5)
        first = log.count()
        time.sleep(SECONDS)
        return (log.count() - first) / SECONDS


def body(path):
    with tempfile.TemporaryDirectory() as folder, XServer() as server:
        full = rate(path, server, folder)
        half = rate(path, server, folder, "--fps", "25")
        print(f"{full:.1f} frames a second by default, {half:.1f} with --fps 25")
        check(abs(half / full - 0.5) <= 0.025, f"--fps 25 gives {half / full:.3f} of the default's frames")


run_test(body)
