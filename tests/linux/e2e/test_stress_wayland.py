"""The window on a headless sway, on the direct path (its picture a
subsurface in shared memory): resized 300 times to random sizes, now and
then hidden in the scratchpad (its surface no longer shown) and shown again,
it goes on drawing once shown and ends at SIGTERM with status 0; short runs
ended by the compositor's close or by SIGTERM at random moments from their
first line end likewise. No sanitizer report in any of them.
QUILLBROOK_E2E_SEED repeats a run."""

import os
import random
import signal
import tempfile
import time

from sway import Sway
from xharness import FrameLog, Program, catching, check, random_seed, run_test, sanitizer_report

RESIZES = 300
BATCH = 10
SCREEN = (2560, 1600)
CLOSES = 24
TITLE = "Quillbrook"
WINDOW = f'[title="{TITLE}"]'
ENV = {"QT_QPA_PLATFORM": "wayland"}


def check_clean(program, what, status):
    report = sanitizer_report(program.errors())
    check(status == 0 and not report, f"{what}: exit status {status}\n{report or program.errors()}")


def resized_hidden_shown(sway, path, rng, folder):
    log = FrameLog(os.path.join(folder, "frames"))
    with Program(sway, path, env=ENV, args=("--present", "direct", "--frame-log", log.path)) as program:
        log.wait_for(10, timeout=20)
        for batch in range(RESIZES // BATCH):
            for _ in range(BATCH):
                # Kept on the screen: off it, sway asks for no frames, and the plant rests.
                sway.msg(WINDOW, "resize", "set", str(rng.randint(1, SCREEN[0])), str(rng.randint(1, SCREEN[1])),
                         ";", "move", "position", "0", "0")
                time.sleep(rng.choice((0, 0.01, 0.05)))
            if rng.random() < 0.3:
                sway.msg(WINDOW, "move", "scratchpad")
                time.sleep(rng.choice((0, 0.1, 0.5)))
                sway.msg(WINDOW, "scratchpad", "show", ";", "move", "position", "0", "0")
            what = f"after {(batch + 1) * BATCH} resizes"
            check(program.process.poll() is None, f"{what}: ended\n{program.errors()}")
            log.wait_for(log.count() + 5, timeout=30)
        program.process.send_signal(signal.SIGTERM)
        check_clean(program, f"after {RESIZES} resizes, at SIGTERM", program.wait_exit(timeout=30))


def closed_at_random(sway, path, rng):
    for run in range(CLOSES):
        with Program(sway, path, env=ENV, args=("--present", "direct")) as program:
            # From its first line on; before it, the system's loader runs.
            deadline = time.monotonic() + 10
            while not catching(program.process.pid, signal.SIGTERM) and time.monotonic() < deadline:
                time.sleep(0.001)
            time.sleep(rng.choice((0, 0.05, 0.2, 0.5, 1.0)))
            by_compositor = run % 2 == 0
            if by_compositor:
                deadline = time.monotonic() + 10
                while f'"{TITLE}"' not in sway.msg("-t", "get_tree") and time.monotonic() < deadline:
                    time.sleep(0.02)
                sway.msg(WINDOW, "kill")
            else:
                program.process.send_signal(signal.SIGTERM)
            how = "closed by the compositor" if by_compositor else "SIGTERM"
            check_clean(program, f"run {run + 1}, {how}", program.wait_exit(timeout=30))


def body(path):
    rng = random.Random(random_seed())
    with Sway([("HEADLESS-1", *SCREEN, 1)], settings=(f"for_window {WINDOW} floating enable",)) as sway, \
            tempfile.TemporaryDirectory() as folder:
        resized_hidden_shown(sway, path, rng, folder)
        closed_at_random(sway, path, rng)


run_test(body, tools=("sway", "swaymsg"))
