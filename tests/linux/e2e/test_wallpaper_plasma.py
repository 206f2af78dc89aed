"""quillbrook --wallpaper, with no --layer, on KDE Plasma (5 on Debian 12, 6
on Debian 13) as a user sees it once they have clicked on the desktop, which
raises Plasma's desktop window over anything in the background layer: the
plant, still moving, fills the screen where neither a window (a green xterm)
nor Plasma's panel is, and both lie above it. The screenshot is kept beside
the test, as wallpaper-plasma-VERSION.png in the folder it runs in. It needs
root (the session runs in namespaces of its own): elsewhere it is skipped."""

import os

from plasma import Plasma, own_namespaces
from xharness import BACKGROUND, DEPTH_COLOURS, FrameLog, check, random_seed, run_test

WINDOW_GREEN = (0x00, 0xFF, 0x00)
PLANT = {BACKGROUND, *DEPTH_COLOURS}
# Plasma 6's panel floats this far inside its window.
PANEL_MARGIN = 10


def box(window, inset=0):
    return (window["x"] + inset, window["y"] + inset, window["width"] - 2 * inset, window["height"] - 2 * inset)


def inside(x, y, area):
    left, top, width, height = area
    return left <= x < left + width and top <= y < top + height


def colours(picture, area, leaving_out=(), step=2):
    """Every `step`-th pixel's colour in `area`, but for those in `leaving_out`."""
    left, top, width, height = area
    return [picture.pixel(x, y) for y in range(top, top + height, step) for x in range(left, left + width, step)
            if not any(inside(x, y, other) for other in leaving_out)]


def share(found, wanted):
    return sum(colour in wanted for colour in found) / len(found)


def body(path):
    own_namespaces()
    seed = random_seed() - (1 << 31)
    with Plasma(programs=[path]) as plasma:
        path = plasma.programs[0]
        print(f"Plasma {plasma.version}", flush=True)
        plasma.run("xterm", "-geometry", "80x24+80+80", "-bg", "#00ff00", "-e", "cat")
        frames = FrameLog(os.path.join(plasma.folder, "frames"))
        wallpaper = plasma.run(path, "--wallpaper", "--seed", str(seed), "--frame-log", frames.path)
        frames.wait_for(25)
        plasma.wait_for_window(lambda w: w["class"].lower() == "xterm", "the xterm")
        plasma.activate_desktop()
        # It goes on drawing over the active desktop window, and what shows is its latest frame.
        frames.wait_for(frames.count() + 10)
        picture = plasma.screenshot(f"wallpaper-plasma-{plasma.version}.png")
        check(wallpaper.poll() is None, f"the wallpaper ended with status {wallpaper.returncode}\n{plasma.logs()}")
        windows = plasma.windows()
    window = next(w for w in windows if w["class"].lower() == "xterm")
    panel = next(w for w in windows if w["dock"] and w["class"].endswith("plasmashell"))
    elsewhere = colours(picture, (0, 0, picture.width, picture.height), (box(window), box(panel)))
    print(f"where neither window nor panel is: {share(elsewhere, {BACKGROUND}):.0%} the plant's ground, "
          f"{share(elsewhere, DEPTH_COLOURS):.2%} its segments")
    check(share(elsewhere, {BACKGROUND}) > 0.25 and share(elsewhere, DEPTH_COLOURS) > 0.0005,
          "the desktop does not show the plant where no window is")
    in_window = colours(picture, box(window, 4))
    check(share(in_window, PLANT) < 0.01 and share(in_window, {WINDOW_GREEN}) > 0.5,
          f"the plant covers the xterm at {box(window)}")
    in_panel = colours(picture, box(panel, PANEL_MARGIN))
    check(share(in_panel, PLANT) < 0.01, f"the plant covers Plasma's panel at {box(panel)}")


run_test(body, tools=())
