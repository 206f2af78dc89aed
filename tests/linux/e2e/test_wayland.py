"""On Wayland the window runs natively. On a headless Weston and a headless
sway, at scale 1 and 2, on the direct path (the picture a subsurface in
shared memory) and on Qt's, what the compositor shows in the view is, pixel
for pixel, one of quillbrook-render's frames for the same seed and the
view's size in device pixels, among the frames begun about then. Asked for
the direct path, it says nothing: it had it."""

import os
import subprocess
import tempfile
import time

from sway import Sway
from weston import Weston
from xharness import BACKGROUND, Failure, FrameLog, Program, check, png_picture, random_seed, run_test, \
    sanitizer_report

SCREEN = (1280, 1024)
# Frames the screen may lag behind the frames begun, or run ahead of them.
LAG, AHEAD = 6, 2


def view_area(screen):
    """Left, top, width and height of the picture on the screen: the extent
    of the rows that are mostly background. The title bar's icon has the
    background's colour too, in rows of a few such pixels."""
    rows = {y: [x for x in range(screen.width) if screen.pixel(x, y) == BACKGROUND] for y in range(screen.height)}
    rows = {y: columns for y, columns in rows.items() if len(columns) >= screen.width // 8}
    check(rows, "no picture on the screen")
    left = min(columns[0] for columns in rows.values())
    right = max(columns[-1] for columns in rows.values())
    return left, min(rows), right - left + 1, max(rows) - min(rows) + 1


def crop(picture, left, top, width, height):
    row = 3 * picture.width
    return b"".join(picture.pixels[y * row + 3 * left:y * row + 3 * (left + width)] for y in range(top, top + height))


def compositor(kind, scale):
    if kind == "weston":
        weston = Weston(SCREEN, scale)
        return weston, weston.screenshot
    # Floating, as Weston's windows are: tiled, the window would be resized
    # after its first frames, which start the picture afresh.
    sway = Sway([("HEADLESS-1", *SCREEN, scale)], settings=("for_window [title=\"Quillbrook\"] floating enable",))
    return sway, lambda: sway.screenshot("HEADLESS-1")


def shown_frame(screenshot, log, render, folder, seed):
    """The frame the view shows, looked at a few times: a compositor that
    reads the buffer where it lies may catch a frame being drawn."""
    for _ in range(4):
        before = log.count()
        screen = screenshot()
        after = log.count()
        left, top, width, height = view_area(screen)
        shown = crop(screen, left, top, width, height)
        frames = os.path.join(folder, f"render-{width}x{height}")
        subprocess.run([render, "--seed", str(seed), "--frames", str(after + AHEAD), "--size", f"{width}x{height}",
                        "--png-sequence", frames, "--overwrite"], check=True, capture_output=True, timeout=120)
        for number in range(after + AHEAD, max(before - LAG, 1) - 1, -1):
            if png_picture(os.path.join(frames, f"frame-{number - 1:06d}.png")).pixels == shown:
                return number, (width, height)
    raise Failure(f"the {width}x{height} view at {left},{top} shows none of frames {max(before - LAG, 1)} to "
                  f"{after + AHEAD} (seed {seed})")


def shows_a_rendered_frame(path, render, kind, scale, presentation):
    seed = random_seed() - (1 << 31)  # the program's seeds are 32-bit signed
    server, screenshot = compositor(kind, scale)
    with server, tempfile.TemporaryDirectory() as folder:
        log = FrameLog(os.path.join(folder, "frames"))
        env = {"QT_QPA_PLATFORM": "wayland", "HOME": folder, "XDG_CONFIG_HOME": os.path.join(folder, ".config")}
        with Program(server, path, env=env, args=("--seed", str(seed), "--present", presentation, "--fps", "10",
                                                  "--frame-log", log.path)) as program:
            log.wait_for(30, timeout=20)
            number, size = shown_frame(screenshot, log, render, folder, seed)
            said = program.errors()
        report = sanitizer_report(said, leaks=False)
        check(not report, f"a sanitizer found a fault on {kind}:\n{report}")
        lines = [line for line in said.splitlines() if line.startswith("quillbrook:")]
        check(not lines, f"said on {kind}, --present {presentation}:\n{said}")
        print(f"{kind}, scale {scale}, {presentation}: the {size[0]}x{size[1]} view shows frame {number}")


def in_device_pixels(screen, left, top, width, height):
    """Whether the area has detail finer than two device pixels: a picture
    drawn at scale 1 and doubled is all blocks of 2x2."""
    return any(screen.pixel(x, y) != screen.pixel(x + 1, y + 1)
               for y in range(top, top + height - 1, 2) for x in range(left, left + width - 1, 2))


def follows_its_monitors_scale(path):
    """A window that appears on a monitor of scale 2 beside one of scale 1
    learns the scale after its first frames: it lives on and draws in the
    monitor's device pixels. The change may meet a frame on its way, so
    the window comes up a few times."""
    outputs = [("HEADLESS-1", 640, 480, 1), ("HEADLESS-2", 1280, 1024, 2)]
    with Sway(outputs, settings=("focus output HEADLESS-2",)) as sway, tempfile.TemporaryDirectory() as folder:
        env = {"QT_QPA_PLATFORM": "wayland", "HOME": folder, "XDG_CONFIG_HOME": os.path.join(folder, ".config")}
        for _ in range(5):
            log = FrameLog(os.path.join(folder, f"frames-{time.monotonic_ns()}"))
            with Program(sway, path, env=env, args=("--present", "direct", "--frame-log", log.path)) as program:
                log.wait_for(40, timeout=20)
                check(program.process.poll() is None, f"the window ended\n{program.errors()}")
                screen = sway.screenshot("HEADLESS-2")
                check(in_device_pixels(screen, *view_area(screen)),
                      "the view on the monitor of scale 2 is drawn at scale 1")
    print("a window on a monitor of scale 2 beside one of scale 1 draws in its device pixels")


def body(path, render):
    follows_its_monitors_scale(path)
    for kind in ("weston", "sway"):
        for scale in (1, 2):
            for presentation in ("direct", "qt"):
                shows_a_rendered_frame(path, render, kind, scale, presentation)


run_test(body, tools=("weston", "weston-screenshooter", "sway", "grim"))
