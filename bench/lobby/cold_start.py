#!/usr/bin/env python3
"""Cold start to the lobby: wall time from the game's process start to its first "MainMenu" frame,
headless, on a fresh save. Two roads: straight into "MainMenu", and from the boot scene with a
touch that skips the splash movie. Each is run several times; the median and the worst are shown.

usage: cold_start.py BUILD_DIR [RUNS]   (BUILD_DIR holds makeover and data/; a Release build)
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LOADED = "scene 'MainMenu' loaded"


def one_run(executable, scene, script):
    """Seconds from the start of the process to the first frame after "MainMenu" loaded."""
    home = tempfile.mkdtemp(prefix="makeover-coldstart-")
    try:
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"))
        command = [executable, "--headless", "--scene", scene, "--fixed-dt", "0.05", "--frames", "2000", "--size", "1280x720"]
        if script:
            path = os.path.join(home, "input.txt")
            with open(path, "w", encoding="utf-8") as out:
                out.write(script)
            command += ["--input", path]
        start = time.monotonic()
        process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        loaded = None
        for line in process.stdout:
            if loaded is None and LOADED in line:
                loaded = time.monotonic()
                # The next log line comes from the scene's first frame (its director starting).
                continue
            if loaded is not None:
                break
        finished = time.monotonic()
        process.kill()
        process.wait()
        if loaded is None:
            raise RuntimeError(f"{scene}: the game never loaded MainMenu")
        return finished - start
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    executable = os.path.join(sys.argv[1], "makeover")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    for name, scene, script in (("MainMenu directly", "MainMenu", None), ("Boot, the splash skipped", "Boot", "2 tap 640 360\n")):
        times = [one_run(executable, scene, script) for _ in range(runs)]
        print(f"{name}: median {statistics.median(times):.3f} s, worst {max(times):.3f} s over {runs} runs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
