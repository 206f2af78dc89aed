"""quillbrook.exe --wallpaper under wine, whose desktop has no Progman: all
that can be seen here is the refusal, one line, status 2, at once, and
nothing left running. --autostart writes the program and its options to the
user's Run key, and --no-autostart takes them away again."""

import os
import subprocess
import time

from wineharness import XServer, check, end_wine, restart_wine, run_test, wine_env


def running(name):
    """The processes that are the program `name`, as ps lists them: under
    wine its Windows path is the first word of the command line."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as command:
                program = command.read().split(b"\0")[0].decode(errors="replace")
        except OSError:
            continue  # ended meanwhile
        if program.replace("\\", "/").rsplit("/", 1)[-1].lower() == name.lower():
            found.append(pid)
    return found


RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"


def wine_lines(server, *command):
    """The status and the standard output's lines of a command under wine."""
    result = subprocess.run(["wine", *command], env=wine_env(server), capture_output=True, timeout=30)
    return result.returncode, result.stdout.decode(errors="replace").replace("\r", "").splitlines()


def run_value(server):
    """The data of the Run key's value Quillbrook, or None."""
    status, lines = wine_lines(server, "reg", "query", RUN_KEY, "/v", "Quillbrook")
    found = [line.split("REG_SZ", 1)[1].strip() for line in lines if "REG_SZ" in line]
    return found[0] if status == 0 and found else None


def autostart(server, exe):
    options = ("--wallpaper", "--seed", "5", "--fps", "20", "--rest-when", "maximised")
    status, said = wine_lines(server, exe, *options, "--autostart")
    check(status == 0 and len(said) == 1 and "\\Run\\Quillbrook" in said[0], f"--autostart: {status}, {said}")
    program = "Z:" + exe.replace("/", "\\")
    check(run_value(server) == f'"{program}" ' + " ".join(options), f"the Run key holds {run_value(server)}")
    for turn in ("removed", "none there"):
        status, said = wine_lines(server, exe, "--no-autostart")
        check(status == 0 and len(said) == 1 and run_value(server) is None,
              f"--no-autostart, {turn}: {status}, {said}, the Run key holds {run_value(server)}")


def test(_measuring, _scr, _host, exe):
    with XServer() as server:
        restart_wine(server, on_display=True)
        try:
            start = time.monotonic()
            result = subprocess.run(["wine", exe, "--wallpaper", "--fps", "10", "--rest-when", "maximised",
                                     "--on-battery", "run"], env=wine_env(server), capture_output=True, timeout=30)
            took = time.monotonic() - start
            left = running(os.path.basename(exe))
            autostart(server, exe)
        finally:
            end_wine(server)
    said = result.stderr.decode(errors="replace").replace("\r", "").splitlines()
    check(result.returncode == 2 and result.stdout == b"", f"status {result.returncode}, said {said}")
    check(len(said) == 1 and said[0].startswith("quillbrook: --wallpaper: ") and "Progman" in said[0], f"{said}")
    check(took < 2, f"took {took:.1f} s to refuse")
    check(not left, f"left running: {left}")


run_test(test)
