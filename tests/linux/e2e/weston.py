"""A headless Weston for the tests that need a Wayland display."""

import glob
import os
import subprocess
import tempfile
import time

from xharness import Failure, check, png_picture, private_runtime


class Weston:
    """A headless Weston on a private socket, with its screenshooter allowed."""

    def __init__(self, screen=(800, 600), scale=1):
        self._runtime = private_runtime()
        self.env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.env.update(XDG_RUNTIME_DIR=self._runtime.name, WAYLAND_DISPLAY="quillbrook-test")
        self._errors = tempfile.TemporaryFile()
        self._weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", f"--width={screen[0]}",
             f"--height={screen[1]}", f"--scale={scale}", "--socket=quillbrook-test", "--no-config", "--debug"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=self._errors)
        socket = os.path.join(self._runtime.name, "quillbrook-test")
        deadline = time.monotonic() + 10
        while not os.path.exists(socket):
            if self._weston.poll() is not None or time.monotonic() > deadline:
                self._errors.seek(0)
                said = self._errors.read().decode(errors="replace")
                self.__exit__()
                raise Failure(f"Weston did not start:\n{said}")
            time.sleep(0.05)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self._weston.terminate()
        self._weston.wait(timeout=10)
        self._errors.close()
        self._runtime.cleanup()

    def screenshot(self):
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run(["weston-screenshooter"], env=self.env, cwd=folder, check=True, timeout=20)
            shots = glob.glob(os.path.join(folder, "*.png"))
            check(len(shots) == 1, f"the screenshooter wrote {shots}")
            return png_picture(shots[0])
