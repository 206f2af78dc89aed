"""A headless KDE Plasma session for the tests that need Plasma's own desktop
and panel: KWin with Xwayland, the activity manager and plasmashell, run as
the unprivileged user nobody on private session and system buses.

Only root can make one: a test first calls own_namespaces(), which runs it
again in mount, process and network namespaces of its own, so that its end
ends everything the session started. Each session has private tmpfs over
/tmp and /run/systemd (with logind's folder hidden Plasma takes its
stand-ins). Plasma 5 runs KWin on a virtual output and takes screenshots
through KWin's ScreenShot2; Plasma 6's virtual output has no screenshots, so
there KWin runs nested, full screen, in a headless sway, and grim takes them."""

import glob
import json
import os
import shutil
import subprocess
import sys
import threading

from sway import NOBODY, Sway
from xharness import Failure, check, png_picture, wait_for

SKIPPED = 77
TOOLS = ("unshare", "setpriv", "dbus-daemon", "dbus-send", "kwin_wayland", "plasmashell", "xterm", "grim", "convert")
KACTIVITYMANAGERD = "/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd"
INSIDE = "QUILLBROOK_PLASMA_NAMESPACES"
AS_NOBODY = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]
SOCKET = "wayland-9"
# KWin scripts, for Plasma 6 (windows) and 5 (clients). MARK stands for
# what the script puts before the lines it prints on KWin's output.
WINDOWS = "(workspace.windowList ? workspace.windowList() : workspace.clientList())"
LIST_WINDOWS = f"""
print("MARK" + JSON.stringify({WINDOWS}.map(w => ({{
    class: String(w.resourceClass), desktop: w.desktopWindow, dock: w.dock,
    x: w.frameGeometry.x, y: w.frameGeometry.y, width: w.frameGeometry.width, height: w.frameGeometry.height}}))));
"""
# As a click on the desktop does: Plasma's desktop window becomes the active one.
ACTIVATE_DESKTOP = f"""
for (const w of {WINDOWS}) {{
    if (w.desktopWindow && String(w.resourceClass).endsWith("plasmashell")) {{
        if (workspace.windowList) workspace.activeWindow = w; else workspace.activeClient = w;
        print("MARKactivated");
    }}
}}
"""
# Run by Debian's Python, which has python3-dbus: the screen as raw BGRA.
SCREENSHOT = """
import dbus, os, sys
shooter = dbus.SessionBus().get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2")
read_end, write_end = os.pipe()
info = shooter.CaptureActiveScreen({}, dbus.types.UnixFd(write_end), dbus_interface="org.kde.KWin.ScreenShot2")
os.close(write_end)
with os.fdopen(read_end, "rb") as pixels, open(sys.argv[1], "wb") as out:
    out.write(pixels.read())
print(int(info["width"]), int(info["height"]), int(info["stride"]))
"""


def own_namespaces():
    """Runs this script again in namespaces of its own, unless it runs in
    them already; status 77 (skipped) without root or without Plasma."""
    if os.environ.get(INSIDE):
        return
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if os.geteuid() != 0 or missing:
        print("skipped: a Plasma session needs " +
              ("root" if os.geteuid() != 0 else f"{', '.join(missing)} (scripts/test.sh installs them)"))
        sys.exit(SKIPPED)
    # In a chroot whose root is no mount point (scripts/test-debian13.sh's)
    # unshare cannot make "/" private; there every mount is private already.
    with open("/proc/self/mountinfo", encoding="utf-8") as mounts:
        root_mounted = any(line.split()[4] == "/" for line in mounts)
    sys.stdout.flush()
    os.execvpe("unshare", ["unshare", "--mount", "--pid", "--net", "--fork", "--kill-child", "--mount-proc",
                           f"--propagation={'private' if root_mounted else 'unchanged'}", sys.executable,
                           *sys.argv], dict(os.environ, **{INSIDE: "1"}))


class Plasma:
    """The session on one output of `size`, up once Plasma's desktop and
    panel are: `run` starts a program in it, `windows` and `activate_desktop`
    ask KWin, `screenshot` takes the output as it is shown. `folder` is the
    user's to write in. `programs` are copied into the session, where the
    user may run them whatever folder they come from (a private one under
    /tmp, which the session covers): `self.programs` are the copies."""

    def __init__(self, size=(1920, 1080), programs=()):
        self.size = size
        # The session covers /tmp, where the test may have started.
        self._started_in = os.open(".", os.O_RDONLY | os.O_DIRECTORY)
        contents = []
        for program in programs:
            with open(program, "rb") as binary:
                contents.append((os.path.basename(program), binary.read()))
        self.folder = "/tmp/work"
        self._processes = []
        self._sway = None
        self._refreshing = threading.Event()
        self._scripts = 0
        os.makedirs("/run/systemd", exist_ok=True)
        for where, mode in (("/tmp", "1777"), ("/run/systemd", "755")):
            subprocess.run(["mount", "-t", "tmpfs", "-o", f"mode={mode}", "tmpfs", where], check=True)
        # Xwayland refuses a socket folder that root does not own.
        os.mkdir("/tmp/.X11-unix")
        os.chmod("/tmp/.X11-unix", 0o1777)
        home, runtime = "/tmp/home", "/tmp/run"
        for folder, mode in ((home, 0o755), (runtime, 0o700), ("/tmp/logs", 0o755), (self.folder, 0o755)):
            os.mkdir(folder, mode)
            os.chown(folder, NOBODY, NOBODY)
        self.programs = [os.path.join(home, name) for name, _ in contents]
        for copy, (_, binary) in zip(self.programs, contents):
            with open(copy, "wb") as out:
                out.write(binary)
            os.chmod(copy, 0o755)
        # A copy without the file capability, which no user but root may exec.
        kwin = os.path.join(home, "kwin_wayland")
        shutil.copy("/usr/bin/kwin_wayland", kwin)
        self.env = {"PATH": os.environ["PATH"], "LANG": "C.UTF-8", "HOME": home, "XDG_RUNTIME_DIR": runtime,
                    "DBUS_SESSION_BUS_ADDRESS": f"unix:path={runtime}/bus",
                    "DBUS_SYSTEM_BUS_ADDRESS": "unix:path=/tmp/system-bus", "XDG_SESSION_TYPE": "wayland",
                    "XDG_CURRENT_DESKTOP": "KDE", "KDE_FULL_SESSION": "true"}
        try:
            said = subprocess.run([*AS_NOBODY, kwin, "--version"], env=self.env, capture_output=True, text=True,
                                  check=True, timeout=20).stdout
            self.version = int(said.split()[-1].split(".")[0])
            self.env["KDE_SESSION_VERSION"] = str(self.version)
            for address in (self.env["DBUS_SESSION_BUS_ADDRESS"], self.env["DBUS_SYSTEM_BUS_ADDRESS"]):
                # What a bus starts (kded) shows on the session's display.
                self.run("dbus-daemon", "--session", "--nofork", f"--address={address}",
                         env={"WAYLAND_DISPLAY": SOCKET, "QT_QPA_PLATFORM": "wayland"})
                wait_for(lambda a=address: os.path.exists(a.split("=", 1)[1]), f"no bus at {address}", timeout=20)
            self._start_kwin(kwin)
            # plasmashell loads no shell without the activity manager.
            self.run(KACTIVITYMANAGERD)
            self.run("plasmashell", env={"QT_QPA_PLATFORM": "wayland"})
            wait_for(self._desktop_and_panel, "Plasma's desktop and panel did not come", timeout=60)
        except Failure as failure:
            said = self.logs()
            self.__exit__()
            raise Failure(f"{failure}\n{said}") from failure
        except BaseException:
            self.__exit__()
            raise

    def _start_kwin(self, kwin):
        width, height = self.size
        if self.version >= 6:
            self._sway = Sway([("HEADLESS-1", width, height, 1)],
                              ("xwayland disable", "for_window [all] fullscreen enable"))
            host = os.path.join(self._sway.env["XDG_RUNTIME_DIR"], self._sway.env["WAYLAND_DISPLAY"])
            where = ["--wayland-display", host]
            env = {"QT_LOGGING_RULES": "kwin_scripting.debug=true"}
            threading.Thread(target=self._refresh, daemon=True).start()
        else:
            where = ["--virtual"]
            env = {"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS": "1"}
        self._kwin = self.run(kwin, *where, "--width", str(width), "--height", str(height), "--xwayland", "--socket",
                              SOCKET, env=env)
        self.env["WAYLAND_DISPLAY"] = SOCKET
        wait_for(lambda: os.path.exists(os.path.join(self.env["XDG_RUNTIME_DIR"], SOCKET))
                 and glob.glob("/tmp/.X11-unix/X*"), "KWin did not start", timeout=20)
        self.env["DISPLAY"] = ":" + glob.glob("/tmp/.X11-unix/X*")[0].rsplit("X", 1)[1]

    def _refresh(self):
        """A screen shows every frame KWin hands it; sway repaints only
        what has changed, so it never shows a frame of KWin's that changes
        nothing (a window repainted under another), and KWin, waiting for
        that frame to be shown, draws no more and lets no client draw. A
        repaint of the whole output, now and then, stands in for the
        screen's refresh."""
        width, height = self.size
        while not self._refreshing.wait(0.25):
            subprocess.run(["swaymsg", "output", "HEADLESS-1", "resolution", f"{width}x{height}"],
                           env=self._sway.env, capture_output=True, timeout=20, check=False)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self._refreshing.set()
        for process in reversed(self._processes):
            process.terminate()
        for process in reversed(self._processes):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if self._sway:
            self._sway.__exit__()
        # What the buses started ends with the namespace.
        subprocess.run(["umount", "--lazy", "/tmp", "/run/systemd"], check=False)
        os.close(self._started_in)

    def run(self, *command, env=None):
        """Starts `command` as the user in the session, its output in
        logs(); the process, with its log's path as `log`."""
        log = f"/tmp/logs/{len(self._processes)}-{os.path.basename(command[0])}"
        with open(log, "wb") as out:
            process = subprocess.Popen([*AS_NOBODY, *command], env={**self.env, **(env or {})}, stdout=out,
                                       stderr=subprocess.STDOUT)
        process.log = log
        self._processes.append(process)
        return process

    def logs(self):
        """The last lines of every program's output, for a failure's message."""
        said = []
        for process in self._processes:
            with open(process.log, encoding="utf-8", errors="replace") as text:
                said.append(f"--- {os.path.basename(process.log)}:\n" + "".join(text.readlines()[-20:]))
        return "\n".join(said)

    def dbus(self, service, path, method, *arguments):
        result = subprocess.run([*AS_NOBODY, "dbus-send", "--session", "--print-reply", f"--dest={service}", path,
                                 method, *arguments], env=self.env, capture_output=True, text=True, timeout=20)
        check(result.returncode == 0, f"{method}: {result.stderr.strip()}")
        return result.stdout

    def script(self, source):
        """Runs a KWin script; the first line it printed."""
        self._scripts += 1
        name = f"quillbrook-{self._scripts}"
        mark = f"{name}: "
        path = os.path.join(self.folder, f"{name}.js")
        with open(path, "w", encoding="utf-8") as out:
            out.write(source.replace("MARK", mark))
        os.chmod(path, 0o644)
        self.dbus("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.loadScript", f"string:{path}",
                  f"string:{name}")
        self.dbus("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.start")

        def printed():
            with open(self._kwin.log, encoding="utf-8", errors="replace") as text:
                return next((line.split(mark, 1)[1].strip() for line in text if mark in line), None)
        try:
            wait_for(lambda: printed() is not None, f"the KWin script {name} printed nothing", timeout=20)
        finally:
            self.dbus("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.unloadScript", f"string:{name}")
        return printed()

    def windows(self):
        """Every window KWin manages: class, kind and frame geometry."""
        return json.loads(self.script(LIST_WINDOWS))

    def wait_for_window(self, matches, what, timeout=20.0):
        """The first of windows() that `matches`, once there is one."""
        found = []
        wait_for(lambda: found.extend(w for w in self.windows() if matches(w)) or found, f"no window of {what}",
                 timeout, step=0.2)
        return found[0]

    def _desktop_and_panel(self):
        try:
            kinds = [(w["desktop"], w["dock"]) for w in self.windows() if w["class"].endswith("plasmashell")]
        except Failure:  # KWin is not up yet
            return False
        return (True, False) in kinds and (False, True) in kinds

    def activate_desktop(self):
        check(self.script(ACTIVATE_DESKTOP) == "activated", "KWin found no desktop window of Plasma's")

    def screenshot(self, name):
        """The output as it is shown, a Picture, kept as the PNG `name` in
        the folder the test started in."""
        path = os.path.join(self.folder, name)
        self._shoot(path)
        with open(path, "rb") as shot, open(name, "wb", opener=lambda kept, flags: os.open(
                kept, flags, 0o644, dir_fd=self._started_in)) as out:
            out.write(shot.read())
        return png_picture(path)

    def _shoot(self, path):
        if self._sway:
            subprocess.run(["grim", "-o", "HEADLESS-1", path], env=self._sway.env, check=True, timeout=20)
            return
        raw = os.path.join(self.folder, "screenshot.bgra")
        result = subprocess.run([*AS_NOBODY, "/usr/bin/python3", "-c", SCREENSHOT, raw], env=self.env,
                                capture_output=True, text=True, timeout=20, cwd=self.folder)
        check(result.returncode == 0, f"KWin took no screenshot: {result.stderr}")
        width, height, stride = map(int, result.stdout.split())
        check(stride == 4 * width, f"a screenshot of {width}x{height} with rows of {stride} bytes")
        subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", f"bgra:{raw}", path], check=True,
                       timeout=20)
