"""A headless sway for the tests that need wlroots' Wayland: outputs in
memory, drawn by pixman, no input devices. Sway refuses to run as root: run
as root, the tests start it as the unprivileged user nobody, and talk to it
as root, whom its sockets do not keep out."""

import glob
import os
import shutil
import subprocess
import tempfile
import time

from xharness import Failure, check, png_picture

NOBODY = 65534


class Sway:
    def __init__(self, outputs, settings=()):
        """`outputs`: (name, width, height, scale) of each output, placed
        side by side from the left; `settings`: more lines of sway's
        configuration, after the outputs' own, so they may place an output
        elsewhere."""
        self._folder = tempfile.TemporaryDirectory()
        runtime = os.path.join(self._folder.name, "run")
        os.mkdir(runtime, 0o700)
        config = os.path.join(self._folder.name, "config")
        x = 0
        lines = ["swaybg_command -", "default_border none"]
        for name, width, height, scale in outputs:
            lines.append(f"output {name} resolution {width}x{height} position {x} 0 scale {scale}")
            x += width // scale
        lines += settings
        with open(config, "w", encoding="ascii") as out:
            out.write("\n".join(lines) + "\n")
        os.chmod(self._folder.name, 0o755)
        os.chmod(config, 0o644)
        run_as = []
        if os.geteuid() == 0:
            os.chown(runtime, NOBODY, NOBODY)
            run_as = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]
        self.env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK")}
        self.env.update(XDG_RUNTIME_DIR=runtime, HOME=self._folder.name)
        server_env = dict(self.env, WLR_BACKENDS="headless", WLR_RENDERER="pixman",
                          WLR_HEADLESS_OUTPUTS=str(len(outputs)), WLR_LIBINPUT_NO_DEVICES="1")
        self._errors = tempfile.TemporaryFile()
        self._sway = subprocess.Popen([*run_as, "sway", "-c", config], env=server_env, stdout=subprocess.DEVNULL,
                                      stderr=self._errors)
        deadline = time.monotonic() + 10
        while not (sockets := glob.glob(os.path.join(runtime, "sway-ipc.*.sock"))) or \
                not glob.glob(os.path.join(runtime, "wayland-*[0-9]")):
            if self._sway.poll() is not None or time.monotonic() > deadline:
                self._errors.seek(0)
                said = self._errors.read().decode(errors="replace")
                self.__exit__()
                raise Failure(f"sway did not start:\n{said}")
            time.sleep(0.05)
        display = [name for name in os.listdir(runtime) if name.startswith("wayland-") and not name.endswith(".lock")]
        self.env.update(SWAYSOCK=sockets[0], WAYLAND_DISPLAY=display[0])

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self._sway.terminate()
        try:
            self._sway.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._sway.kill()
            self._sway.wait()
        self._errors.close()
        shutil.rmtree(self._folder.name, ignore_errors=True)

    def msg(self, *command):
        result = subprocess.run(["swaymsg", *command], env=self.env, capture_output=True, timeout=20)
        check(result.returncode == 0, f"swaymsg {' '.join(command)}: {result.stdout.decode()} {result.stderr.decode()}")
        return result.stdout.decode()

    def screenshot(self, output):
        """The output as it is shown, in its device pixels."""
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "shot.png")
            subprocess.run(["grim", "-o", output, path], env=self.env, check=True, capture_output=True, timeout=20)
            return png_picture(path)
