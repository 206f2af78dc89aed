"""quillbrook --wallpaper on X11 with a window manager (openbox): on Xorg with
two RandR monitors, one window of the desktop's type per monitor, each the
size of its monitor and below a normal window; the plant of a monitor whose
active window goes full screen rests while the other goes on; a monitor
removed ends its plant only. --all-screens and --screen RIGHT --fullscreen
land on their monitors. With a mock UPower on a private system bus, going on
battery rests every plant within a second, and back on mains they go on;
--on-battery run keeps them moving. --autostart writes an entry that a
desktop's launcher (gio launch) starts as the same wallpaper, and
--no-autostart removes it. Xorg starts only for root: elsewhere the monitors'
part is skipped."""

import os
import signal
import subprocess
import tempfile
import time

import dbusmock

from test_monitors import two_monitors, unplug_right, wait_for
from xharness import FrameLog, Openbox, Program, XorgDummy, XServer, check, run_test


def window_list(server):
    """wmctrl's list of managed windows. wmctrl fails when a window goes away
    between reading the list and reading the window's properties: read again."""
    for _ in range(10):
        listing = subprocess.run(("wmctrl", "-lG"), env=server.env, capture_output=True, timeout=20, check=False)
        if listing.returncode == 0:
            return listing.stdout.decode().splitlines()
        time.sleep(0.05)
    return server.tool("wmctrl", "-lG").decode().splitlines()


def desktop_windows(server):
    """(window id, x, y, width, height) of each window of the desktop's type."""
    found = []
    for line in window_list(server):
        window, desktop, x, y, width, height = line.split()[:6]
        # A window may go between the list and the look: it is no longer there.
        kind = server.tool("xprop", "-id", window, "_NET_WM_WINDOW_TYPE", check_status=False).decode()
        if "_NET_WM_WINDOW_TYPE_DESKTOP" in kind:
            found.append((window, int(x), int(y), int(width), int(height)))
    return sorted(found, key=lambda w: w[1])


def managed_windows(server):
    """(x, y, width, height) of each window the window manager keeps."""
    return sorted(tuple(map(int, line.split()[2:6])) for line in window_list(server))


def stacking_order(server):
    """The managed windows, bottom to top."""
    listing = server.tool("xprop", "-root", "_NET_CLIENT_LIST_STACKING").decode()
    return [int(window.strip(), 16) for window in listing.split("#", 1)[1].split(",")]


def on_monitors(path):
    with XorgDummy() as server:
        two_monitors(server)
        with Openbox(server), tempfile.TemporaryDirectory() as folder:
            log = FrameLog(os.path.join(folder, "frames"))
            with Program(server, path, args=("--wallpaper", "--fps", "10", "--frame-log", log.path)) as wallpaper:
                wait_for(lambda: len(desktop_windows(server)) == 2, f"no two desktop windows: "
                         f"{desktop_windows(server)}")
                places = [window[1:] for window in desktop_windows(server)]
                check(places == [(0, 0, 1280, 1024), (1280, 0, 1280, 1024)], f"the desktop windows are at {places}")
                log.wait_for(20)

                # A normal window goes full screen on the right monitor.
                with Program(server, path, args=("--screen", "RIGHT")):
                    desktops = [int(w[0], 16) for w in desktop_windows(server)]
                    wait_for(lambda: len(stacking_order(server)) == 3, "the normal window did not come")
                    normal = next(w for w in stacking_order(server) if w not in desktops)
                    check(stacking_order(server)[-1] == normal, "the normal window is not above the desktop's")
                    server.tool("wmctrl", "-i", "-r", hex(normal), "-b", "add,fullscreen")
                    before = log.count()
                    time.sleep(2.0)
                    rate = (log.count() - before) / 2.0
                    check(7 <= rate <= 13, f"{rate} frames a second with the right monitor covered: the left "
                          "plant should go on alone at 10")
                wait_for(lambda: (log.count() - before) / 2.0 > 0, "nothing moves")

                unplug_right(server)
                wait_for(lambda: len(desktop_windows(server)) == 1, f"the right monitor's plant stays: "
                         f"{desktop_windows(server)}")
                check(wallpaper.process.poll() is None, f"the wallpaper ended\n{wallpaper.errors()}")

        two_monitors(server)
        with Openbox(server):
            for args in (("--all-screens",), ("--screen", "RIGHT", "--fullscreen")):
                with Program(server, path, args=args):
                    wanted = ([(0, 0, 1280, 1024), (1280, 0, 1280, 1024)] if len(args) == 1 else
                              [(1280, 0, 1280, 1024)])
                    wait_for(lambda: managed_windows(server) == wanted,
                             f"{' '.join(args)}: windows at {managed_windows(server)}, not {wanted}")


def on_battery(path):
    system_bus = dbusmock.DBusTestCase
    system_bus.start_system_bus()
    upower, mock = None, None
    try:
        upower, mock = system_bus.spawn_server_template("upower", {"OnBattery": False}, stdout=subprocess.DEVNULL)
        with XServer() as server, Openbox(server), tempfile.TemporaryDirectory() as folder:
            server.env["DBUS_SYSTEM_BUS_ADDRESS"] = os.environ["DBUS_SYSTEM_BUS_ADDRESS"]
            for policy, rests in (("rest", True), ("run", False)):
                log = FrameLog(os.path.join(folder, policy))
                with Program(server, path, args=("--wallpaper", "--on-battery", policy, "--frame-log", log.path)):
                    log.wait_for(20)
                    mock.UpdateProperties("", {"OnBattery": True})
                    time.sleep(1.0)
                    check(log.resting() == rests, f"--on-battery {policy}: on battery, the plant "
                          f"{'draws on' if rests else 'rests'}")
                    mock.UpdateProperties("", {"OnBattery": False})
                    log.wait_for(log.count() + 20, timeout=5)
    finally:
        if upower is not None:
            upower.terminate()
            upower.wait()
        system_bus.stop_dbus(system_bus.system_bus_pid)


def run(path, *args, env):
    """The program's status and the lines it said on standard output."""
    result = subprocess.run([path, *args], env=env, capture_output=True, text=True, timeout=30)
    check(result.stderr == "", f"{' '.join(args)}: said on standard error: {result.stderr}")
    return result.returncode, result.stdout.splitlines()


def from_autostart(path):
    options = ("--wallpaper", "--seed", "5", "--fps", "20")
    with XServer() as server, Openbox(server), tempfile.TemporaryDirectory() as config:
        env = {**{k: v for k, v in server.env.items() if k != "SWAYSOCK"}, "XDG_CONFIG_HOME": config}
        entry = os.path.join(config, "autostart", "quillbrook-wallpaper.desktop")
        status, said = run(path, *options, "--autostart", env=env)
        check(status == 0 and len(said) == 1 and entry in said[0], f"--autostart: status {status}, said {said}")
        server.tool("desktop-file-validate", entry)

        # sway is told the line for its own config, the same command.
        status, said = run(path, *options, "--autostart", env={**env, "SWAYSOCK": "/nowhere"})
        command = " ".join((os.path.realpath(path), *options))
        check(status == 0 and len(said) == 2 and said[1].endswith(f": exec {command}"), f"under sway: said {said}")

        subprocess.run(("gio", "launch", entry), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=30, check=True)
        wait_for(lambda: len(desktop_windows(server)) == 1, "the autostart entry started no wallpaper")
        window = desktop_windows(server)[0][0]
        pid = int(server.tool("xprop", "-id", window, "_NET_WM_PID").decode().split("=")[1])
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as started:
                words = started.read().decode().split("\0")[:-1]
            check(words == [os.path.realpath(path), *options], f"the entry started {words}")
        finally:
            os.kill(pid, signal.SIGKILL)

        status, said = run(path, "--no-autostart", env=env)
        check(status == 0 and len(said) == 1 and not os.path.exists(entry), f"--no-autostart: said {said}")
        status, again = run(path, "--no-autostart", env=env)
        check(status == 0 and len(again) == 1 and again != said, f"--no-autostart again: said {again}")


def body(path):
    print("from_autostart", flush=True)
    from_autostart(path)
    print("on_battery", flush=True)
    on_battery(path)
    if os.geteuid() != 0:
        print("on_monitors: skipped, only root may start Xorg")
        return
    print("on_monitors", flush=True)
    on_monitors(path)


run_test(body, tools=("Xvfb", "Xorg", "openbox", "wmctrl", "xprop", "xrandr", "xwininfo", "gio",
                     "desktop-file-validate"))
