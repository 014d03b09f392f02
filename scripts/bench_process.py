#!/usr/bin/env python3
"""Whole-process figures of the executable, as JSON on stdout (read by bench_table.py).

    bench_process.py FISTFUL REPEATS LONG

start_to_first_frame_ms: wall time from spawning `--headless --frames 1` to its first-frame log line,
each run (a run without the line is left out), with a warm Mesa shader cache of its own (warmed by
one run first); cold_start_to_first_frame_ms: the same with an empty shader cache each run, as on a
player's first start; start_to_exit_ms: the warm runs until the process ended;
with LONG=1, rss: resident memory sampled over a 200-level autoplay run (MiB after level 20 and at
the end), which should stay flat.
"""

import json
import os
import subprocess
import sys
import tempfile
import time


FIRST_FRAME_LINE = "FrameLoop: first frame presented"


def first_frame_runs(exe, repeats, cache=None):
    """Per run: (ms from spawn to the first-frame log line, ms from spawn to exit). With `cache`
    the runs share that shader cache folder; without, each starts with an empty one."""
    to_frame, to_exit = [], []
    for _ in range(repeats):
        with tempfile.TemporaryDirectory() as data, tempfile.TemporaryDirectory() as fresh:
            env = dict(os.environ, MESA_SHADER_CACHE_DIR=cache or fresh)
            env.pop("MESA_SHADER_CACHE_DISABLE", None)
            start = time.perf_counter()
            p = subprocess.Popen([exe, "--headless", "--verbose", "--frames", "1", "--seed", "1",
                                  "--data-dir", data], env=env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            seen = None
            for line in p.stderr:
                if seen is None and FIRST_FRAME_LINE in line:
                    seen = (time.perf_counter() - start) * 1000
            p.wait()
            to_exit.append((time.perf_counter() - start) * 1000)
            if seen is not None:
                to_frame.append(seen)
    return to_frame, to_exit


def rss_mib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return None


def rss_over_levels(exe, levels=200):
    with tempfile.TemporaryDirectory() as data:
        p = subprocess.Popen([exe, "--headless", "--autoplay", "--levels", str(levels), "--seed", "1",
                              "--dt", "0.0166667", "--data-dir", data],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        samples = {}
        done = 0
        for line in p.stdout:
            if line.startswith("level "):
                done += 1
                samples[done] = rss_mib(p.pid)
        p.wait()
        return {"levels": done, "exit": p.returncode, "after_20": samples.get(20), "end": samples.get(done)}


def main():
    exe, repeats, long_run = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "1"
    with tempfile.TemporaryDirectory() as cache:
        first_frame_runs(exe, 1, cache)  # fills the cache
        to_frame, to_exit = first_frame_runs(exe, max(repeats, 1), cache)
    cold, _ = first_frame_runs(exe, max(repeats, 1))
    out = {"start_to_first_frame_ms": to_frame, "start_to_exit_ms": to_exit,
           "cold_start_to_first_frame_ms": cold}
    if long_run:
        out["rss"] = rss_over_levels(exe)
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main()
