"""quillbrook --wallpaper on a headless sway with two outputs of different
sizes and scales: each output shows, pixel for pixel, one of
quillbrook-render's frames for its own seed and device size, the left one
--seed's and the right one the next seed's, whichever sway announces first;
a full-screen window over an output makes its plant rest (the other goes on; both covered,
they cost nothing), and closing it lets the plant go on where it was; outputs turned off, added and rescaled while
it runs are followed. On a compositor without the layer shell (Weston) it
says so in one line, with status 2."""

import os
import signal
import subprocess
import sys
import tempfile
import time

from layer_compositor import LayerCompositor
from sway import Sway
from weston import Weston
from xharness import BACKGROUND, DEPTH_COLOURS, FrameLog, Program, check, cpu_percent, png_picture, random_seed, run_test

OUTPUTS = [("HEADLESS-1", 800, 600, 1), ("HEADLESS-2", 640, 480, 2)]
# HEADLESS-2 on the left: sway still announces HEADLESS-1 first.
SECOND_ON_THE_LEFT = ("output HEADLESS-2 position 0 0",
                      f"output HEADLESS-1 position {OUTPUTS[1][1] // OUTPUTS[1][3]} 0")


def wallpaper(path, sway, folder, *args, env=None):
    """The wallpaper on sway, with its frame log as `.log`."""
    log = FrameLog(os.path.join(folder, f"frames-{time.monotonic_ns()}"))
    program = Program(sway, path, env=env, args=("--wallpaper", "--frame-log", log.path, *args))
    program.log = log
    return program


def ended(program):
    program.process.send_signal(signal.SIGTERM)
    status = program.wait_exit(timeout=10)
    check(status == 0, f"the wallpaper ended with status {status}\n{program.errors()}")


def rendered(render, folder, seed, size):
    """A function that gives quillbrook-render's frames 1 to `frames` as
    pictures, by frame."""
    def frames_upto(frames):
        sequence = os.path.join(folder, f"render-{seed}-{size}-{frames}")
        subprocess.run([render, "--seed", str(seed), "--frames", str(frames), "--size", size, "--png-sequence",
                        sequence], check=True, capture_output=True, timeout=120)
        return lambda frame: png_picture(os.path.join(sequence, f"frame-{frame - 1:06d}.png"))
    return frames_upto


def shows_frame(sway, output, log, frames_upto, spread=10):
    """Which of quillbrook-render's frames the output shows, among those
    around the frames begun, or None: at the first look, as pixman reads
    the buffer where it lies and must never catch a frame being drawn."""
    shown = sway.screenshot(output).pixels
    around = log()
    frames_of = frames_upto(around + spread)
    for frame in range(max(1, around - spread), around + spread + 1):
        if frames_of(frame).pixels == shown:
            return frame
    return None


def plant_shown(picture):
    colours = {picture.pixel(x, y) for y in range(0, picture.height, 3) for x in range(0, picture.width, 3)}
    return BACKGROUND in colours and any(c in colours for c in DEPTH_COLOURS)


def exact_on_every_output(path, render, folder):
    seed = random_seed() - (1 << 31)
    for settings, left_to_right in (((), OUTPUTS), (SECOND_ON_THE_LEFT, OUTPUTS[::-1])):
        print(f"from the left: {', '.join(name for name, *_ in left_to_right)}", flush=True)
        # A frame log of its own: the last run's must not count.
        run_folder = os.path.join(folder, left_to_right[0][0])
        os.mkdir(run_folder)
        exact_from_the_left(path, render, run_folder, seed, settings, left_to_right)


def exact_from_the_left(path, render, folder, seed, settings, left_to_right):
    with Sway(OUTPUTS, settings) as sway, \
            wallpaper(path, sway, folder, "--seed", str(seed), "--fps", "10") as plants:
        plants.log.wait_for(40, timeout=20)
        for number, (name, width, height, _) in enumerate(left_to_right):
            # Both plants log their frames in the one file.
            frames_upto = rendered(render, folder, seed + number, f"{width}x{height}")
            frame = shows_frame(sway, name, lambda: plants.log.count() // 2, frames_upto)
            check(frame is not None, f"{name} shows none of the frames around {plants.log.count() // 2} of "
                  f"seed {seed + number} at {width}x{height}")
            print(f"{name}: frame {frame} of seed {seed + number}, {width}x{height}")
        ended(plants)


def full_screen_window_rests_the_plant(path, render, folder):
    seed = random_seed() - (1 << 31)
    name, width, height, _ = OUTPUTS[0]
    with Sway(OUTPUTS) as sway, wallpaper(path, sway, folder, "--seed", str(seed), "--output", name, "--fps",
                                          "10") as plants:
        plants.log.wait_for(20)
        window = full_screen_window(sway, path, name)
        try:
            check(plants.log.resting(seconds=1.5), "the plant draws on under a full-screen window")
            rested = plants.log.count()
        finally:
            window.process.terminate()
            window.wait_exit(timeout=10)
        plants.log.wait_for(rested + 10, timeout=10)
        frame = shows_frame(sway, name, plants.log.count, rendered(render, folder, seed, f"{width}x{height}"))
        check(frame is not None, f"after the rest {name} shows none of the frames around {plants.log.count()}: "
              f"it did not go on from where it rested")
        ended(plants)


def full_screen_window(sway, path, output):
    """The Qt window, made full screen by sway on `output`."""
    window = Program(sway, path, env={"QT_QPA_PLATFORM": "wayland"})
    pid = window.process.pid
    deadline = time.monotonic() + 10
    while f'"pid": {pid},' not in sway.msg("-t", "get_tree"):
        status = window.process.poll()
        check(status is None and time.monotonic() < deadline,
              f"the window for {output} did not come (status {status})\n{window.errors()}")
        time.sleep(0.05)
    sway.msg(f"[pid={pid}]", "move", "to", "output", output)
    sway.msg(f"[pid={pid}]", "fullscreen", "enable")
    time.sleep(0.5)
    return window


def covered_outputs_rest_one_by_one(path, folder):
    with Sway(OUTPUTS) as sway, wallpaper(path, sway, folder) as plants:
        plants.log.wait_for(50)
        windows = [full_screen_window(sway, path, OUTPUTS[0][0])]
        try:
            first = sway.screenshot(OUTPUTS[1][0]).pixels
            time.sleep(0.5)
            check(sway.screenshot(OUTPUTS[1][0]).pixels != first, "the uncovered output's plant stopped too")
            windows.append(full_screen_window(sway, path, OUTPUTS[1][0]))
            check(plants.log.resting(), "plants draw on under full-screen windows")
            # Over 6 s, one tick of the system's 10 ms clock is 0.17%: a
            # single one (a late event handled under a sanitizer) passes.
            cpu = cpu_percent(plants.process.pid, 6.0)
            print(f"both outputs covered: {cpu:.2f}% of a core")
            check(cpu < 0.3, f"resting plants take {cpu:.2f}% of a core")
        finally:
            for window in windows:
                window.process.terminate()
                window.wait_exit(timeout=10)
        plants.log.wait_for(plants.log.count() + 20, timeout=5)
        ended(plants)


def outputs_come_and_go(path, folder):
    with Sway(OUTPUTS) as sway, wallpaper(path, sway, folder) as plants:
        plants.log.wait_for(20)
        sway.msg("output", "HEADLESS-2", "disable")
        sway.msg("create_output")
        sway.msg("output", "HEADLESS-1", "scale", "2")
        time.sleep(1.0)
        check(plants.process.poll() is None, f"the wallpaper ended as outputs changed\n{plants.errors()}")
        outputs = [line.split()[1] for line in sway.msg("-t", "get_outputs", "-p").splitlines()
                   if line.startswith("Output ")]
        check("HEADLESS-3" in outputs, f"no output was added: {outputs}")
        for output in ("HEADLESS-1", "HEADLESS-3"):
            check(plant_shown(sway.screenshot(output)), f"no plant on {output}")
        sway.msg("output", "HEADLESS-2", "enable")
        time.sleep(1.0)
        check(plant_shown(sway.screenshot("HEADLESS-2")), "no plant on HEADLESS-2 once it is back")
        ended(plants)


def upower_comes_and_goes(path, folder):
    """On battery the plant rests; UPower gone, the machine counts as on
    mains; UPower back, it is asked again."""
    bus_address = f"unix:path={folder}/system-bus"
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--address={bus_address}"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def upower():
        return subprocess.Popen([sys.executable, "-m", "dbusmock", "--system", "--template", "upower", "-p",
                                 '{"OnBattery": true}'], env=dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=bus_address),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mock = None
    try:
        time.sleep(0.5)
        mock = upower()
        time.sleep(1.5)
        with Sway(OUTPUTS[:1]) as sway, wallpaper(path, sway, folder, "--fps", "20",
                                                  env={"DBUS_SYSTEM_BUS_ADDRESS": bus_address}) as plants:
            time.sleep(1.0)
            check(plants.log.resting(), "the plant draws on battery")
            mock.terminate()
            mock.wait(timeout=10)
            plants.log.wait_for(plants.log.count() + 10, timeout=5)
            mock = upower()
            time.sleep(1.5)
            check(plants.log.resting(), "the plant draws on battery once UPower is back")
            ended(plants)
    finally:
        for process in (mock, bus):
            if process is not None:
                process.terminate()
                process.wait(timeout=10)


def one_line(run, status, words):
    lines = run.stderr.splitlines()
    check(run.returncode == status and len(lines) == 1 and words in lines[0],
          f"status {run.returncode}, not {status} with one line of '{words}':\n{run.stderr}")


def refused_offscreen(path, folder):
    run = subprocess.run([path, "--wallpaper"], env=dict(os.environ, QT_QPA_PLATFORM="offscreen"),
                         capture_output=True, text=True, timeout=20)
    one_line(run, 2, "shows nothing on a desktop")


def second_wallpaper_refused(path, folder):
    with Sway(OUTPUTS) as sway, wallpaper(path, sway, folder) as plants:
        plants.log.wait_for(10)
        run = subprocess.run([path, "--wallpaper"], env=sway.env, capture_output=True, text=True, timeout=20)
        one_line(run, 2, "another wallpaper already shows on HEADLESS-")
        # In the order the compositor announced them, which varies.
        check(all(name in run.stderr for name, *_ in OUTPUTS), f"not every output named: {run.stderr}")
        check(plants.process.poll() is None, "the first wallpaper ended")
        ended(plants)


def closed_surface_made_anew(path, folder):
    """A layer surface the compositor closes while its output stays is made
    anew; one closed before it was ever configured, once the output changes,
    and not in a loop."""
    with LayerCompositor() as compositor, Program(compositor, path, args=("--wallpaper",)):
        compositor.run_until(lambda: compositor.layer_surfaces, "no layer surface")
        first = compositor.layer_surfaces[0]
        compositor.configure(first)
        compositor.run_until(lambda: first in compositor.acked, "the configure was not acknowledged")
        compositor.close(first)
        compositor.run_until(lambda: len(compositor.layer_surfaces) == 2, "the closed surface was not made anew")
        compositor.close(compositor.layer_surfaces[1])
        waited = time.monotonic() + 1.0
        compositor.run_until(lambda: time.monotonic() > waited, "")
        check(len(compositor.layer_surfaces) == 2, "a surface closed before it was shown was made anew at once")
        compositor.describe_output()
        compositor.run_until(lambda: len(compositor.layer_surfaces) == 3, "not made anew once the output changed")


# What went wrong once, by name.
DEFECTS = {"UPowerComesAndGoes": upower_comes_and_goes, "RefusedOffscreen": refused_offscreen,
           "SecondWallpaperRefused": second_wallpaper_refused, "ClosedSurfaceMadeAnew": closed_surface_made_anew}


def refused_without_layer_shell(path):
    with Weston() as weston:
        run = subprocess.run([path, "--wallpaper"], env=weston.env, capture_output=True, text=True, timeout=20)
        lines = run.stderr.splitlines()
        check(run.returncode == 2 and len(lines) == 1 and "layer shell" in lines[0],
              f"Weston: status {run.returncode}\n{run.stderr}")


def body(path, render):
    with tempfile.TemporaryDirectory() as folder:
        for case in (exact_on_every_output, full_screen_window_rests_the_plant):
            print(case.__name__, flush=True)
            case(path, render, folder)
        for case in (covered_outputs_rest_one_by_one, outputs_come_and_go):
            print(case.__name__, flush=True)
            case(path, folder)
        for name, case in DEFECTS.items():
            print(name, flush=True)
            case(path, folder)
    print("refused_without_layer_shell", flush=True)
    refused_without_layer_shell(path)


run_test(body, tools=("sway", "swaymsg", "grim", "weston", "convert"))
