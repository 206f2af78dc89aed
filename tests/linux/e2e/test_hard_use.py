"""The window and the hack used as nobody should, and yet someone will: a
signal that comes while the program still waits for the X server to answer
ends it with status 0; a hack fills an
X11 window whenever DISPLAY is set, refuses an InputOnly one, rests while its
window is not shown and starts no D-Bus session bus; --fullscreen fills the
screen without a window manager; a window on another virtual desktop rests."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

from weston import Weston
from xharness import FrameLog, Openbox, Program, RawX, XServer, catching, check, run_test

SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)


def early_signals(path):
    """The X server is stopped, so the program waits in its first request:
    no window, no event loop yet. (Before its own first line the program is
    the system's loader, which no program can ask to catch a signal: so the
    signal comes once the program catches it.)"""
    with XServer() as server:
        server.pause(True)
        try:
            for number in SIGNALS:
                with Program(server, path) as program:
                    deadline = time.monotonic() + 10
                    while not catching(program.process.pid, number):
                        check(program.process.poll() is None and time.monotonic() < deadline,
                              f"the program did not catch {number.name} before it had a window\n{program.errors()}")
                        time.sleep(0.001)
                    time.sleep(0.2)
                    program.process.send_signal(number)
                    status = program.wait_exit(timeout=5)
                    check(status == 0, f"{number.name} before the X server answered: status {status}\n"
                          f"{program.errors()}")
        finally:
            server.pause(False)


def hack_takes_x11_beside_wayland(path):
    with Weston() as weston, XServer() as server, Program(
            server, path, env={"WAYLAND_DISPLAY": weston.env["WAYLAND_DISPLAY"],
                               "XDG_RUNTIME_DIR": weston.env["XDG_RUNTIME_DIR"]}, args=("-root",)) as program:
        time.sleep(1.5)
        check(program.process.poll() is None, f"-root with WAYLAND_DISPLAY set ended\n{program.errors()}")
        program.process.send_signal(signal.SIGTERM)
        check(program.wait_exit(timeout=5) == 0, f"-root did not end well\n{program.errors()}")


def input_only_window_is_refused(path):
    with XServer() as server, RawX(server) as raw:
        window = raw.create_window(0, 0, 300, 200, input_only=True)
        with Program(server, path, args=("-window-id", hex(window))) as program:
            status = program.wait_exit(timeout=10)
            lines = program.errors().splitlines()
            check(status == 1 and len(lines) == 1 and "only takes input" in lines[0],
                  f"an InputOnly window: status {status}\n{program.errors()}")


def hidden_target_rests(path):
    with tempfile.TemporaryDirectory() as folder, XServer() as server, RawX(server) as raw:
        window = raw.create_window(0, 0, 320, 240)
        log = FrameLog(os.path.join(folder, "frames"))
        with Program(server, path, args=("-window-id", hex(window), "--frame-log", log.path)) as program:
            log.wait_for(20)
            raw.map(window, False)
            check(log.resting(), "the hack draws on while its window is not shown")
            raw.map(window, True)
            resting_since = log.count()
            log.wait_for(resting_since + 20, timeout=5)
            check(program.process.poll() is None, f"the hack ended\n{program.errors()}")


def no_bus_for_the_hack(path):
    if not shutil.which("dbus-launch"):
        print("no dbus-launch here: nothing could start a session bus")
        return
    with XServer() as server:
        env = {name: value for name, value in server.env.items() if name != "DBUS_SESSION_BUS_ADDRESS"}
        server.env = env
        with Program(server, path, args=("-root",)) as program:
            time.sleep(1.5)
            program.process.send_signal(signal.SIGTERM)
            check(program.wait_exit(timeout=5) == 0, f"-root did not end well\n{program.errors()}")
        started = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as cmdline, open(f"/proc/{pid}/environ", "rb") as environ:
                    if cmdline.read().startswith(b"dbus-launch") and \
                            f"DISPLAY={env['DISPLAY']}".encode() in environ.read().split(b"\0"):
                        started.append(pid)
            except OSError:
                continue
        check(not started, f"-root left a session bus behind: dbus-launch {started}")


def full_screen_without_window_manager(path):
    with XServer(screen="1024x768x24") as server, Program(server, path, args=("--fullscreen",)) as program:
        program.wait_for_window()
        deadline = time.monotonic() + 5
        while program.size() != (1024, 768) and time.monotonic() < deadline:
            time.sleep(0.05)
        check(program.size() == (1024, 768), f"--fullscreen without a window manager: {program.size()}")


def other_desktop_rests(path):
    with tempfile.TemporaryDirectory() as folder, XServer() as server, Openbox(server):
        log = FrameLog(os.path.join(folder, "frames"))
        with Program(server, path, args=("--frame-log", log.path)) as program:
            program.wait_for_window()
            log.wait_for(20)
            server.tool("wmctrl", "-s", "1")
            check(log.resting(), "the plant draws on while another desktop is shown")
            server.tool("wmctrl", "-s", "0")
            log.wait_for(log.count() + 20, timeout=5)


def body(path):
    for case in (early_signals, hack_takes_x11_beside_wayland, input_only_window_is_refused, hidden_target_rests,
                 no_bus_for_the_hack, full_screen_without_window_manager, other_desktop_rests):
        print(case.__name__, flush=True)
        case(path)


run_test(body, tools=("Xvfb", "xdotool", "xwininfo", "import", "openbox", "wmctrl", "weston"))
