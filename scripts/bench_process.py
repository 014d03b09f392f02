#!/usr/bin/env python3
"""Whole-process figures of the executable, as JSON on stdout (read by bench_table.py).

    bench_process.py FISTFUL REPEATS LONG

start_to_first_frame_ms: wall time of `--headless --frames 1` (start, first frame, exit), each run;
with LONG=1, rss: resident memory sampled over a 200-level autoplay run (MiB after level 20 and at
the end), which should stay flat.
"""

import json
import subprocess
import sys
import tempfile
import time


def first_frame_runs(exe, repeats):
    runs = []
    for _ in range(repeats):
        with tempfile.TemporaryDirectory() as data:
            start = time.perf_counter()
            subprocess.run([exe, "--headless", "--frames", "1", "--seed", "1", "--data-dir", data],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
            runs.append((time.perf_counter() - start) * 1000)
    return runs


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
    out = {"start_to_first_frame_ms": first_frame_runs(exe, max(repeats, 1))}
    if long_run:
        out["rss"] = rss_over_levels(exe)
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main()
