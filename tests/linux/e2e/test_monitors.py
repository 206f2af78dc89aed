"""Monitors that come and go while the program runs (Xorg's dummy driver, one
X screen with RandR monitors, as desktops have them): with --all-screens the
plant of the monitor that went ends and the others go on, and a monitor
plugged in gets a plant; a window on a monitor that goes moves to one that
is there. Only root may start Xorg: elsewhere it is skipped."""

import os
import sys

from xharness import Program, XorgDummy, check, run_test, wait_for

SKIPPED = 77
RIGHT = "1280/338x1024/270+1280+0"


def plant_windows(server):
    """The geometry of each plant's top-level window, as (x, y, w, h)."""
    listing = server.tool("xwininfo", "-root", "-children").decode()
    found = []
    for line in listing.splitlines():
        if '("quillbrook" "Quillbrook")' in line:
            size, place = line.split()[-2:]
            width, height = map(int, size.split("+")[0].split("x"))
            x, y = map(int, place.lstrip("+").split("+"))
            found.append((x, y, width, height))
    return sorted(found)


def two_monitors(server):
    """The dummy's own output on the left, a monitor of no output on the right."""
    server.tool("xrandr", "--output", "DUMMY0", "--mode", "1280x1024", "--pos", "0x0")
    server.tool("xrandr", "--fb", "2560x1024")
    server.tool("xrandr", "--setmonitor", "RIGHT", RIGHT, "none")


def unplug_right(server):
    server.tool("xrandr", "--delmonitor", "RIGHT")
    server.tool("xrandr", "--fb", "1280x1024")


def body(path):
    if os.geteuid() != 0:
        print("skipped: only root may start Xorg")
        sys.exit(SKIPPED)
    with XorgDummy() as server:
        two_monitors(server)
        with Program(server, path, args=("--all-screens",)) as program:
            wait_for(lambda: any(x >= 1280 for x, *_ in plant_windows(server)), "no plant on the right monitor")
            before = len(plant_windows(server))
            unplug_right(server)
            wait_for(lambda: all(x < 1280 for x, *_ in plant_windows(server)),
                     f"a plant stays where the right monitor was: {plant_windows(server)}")
            check(len(plant_windows(server)) == before - 1, f"plants left: {plant_windows(server)}")
            check(program.process.poll() is None, f"the other plants ended with it\n{program.errors()}")
            two_monitors(server)
            wait_for(lambda: any(x >= 1280 for x, *_ in plant_windows(server)),
                     f"no plant on the monitor plugged in again: {plant_windows(server)}")
        unplug_right(server)

        two_monitors(server)
        with Program(server, path, args=("--screen", "RIGHT")) as program:
            wait_for(lambda: [x for x, *_ in plant_windows(server)][:1] >= [1280], "the window is not on RIGHT")
            unplug_right(server)
            wait_for(lambda: plant_windows(server) and all(x + w <= 1280 for x, _, w, _ in plant_windows(server)),
                     f"the window stays where the right monitor was: {plant_windows(server)}")
            check(program.process.poll() is None, f"the window ended\n{program.errors()}")


run_test(body, tools=("Xorg", "xrandr", "xwininfo"))
