#!/usr/bin/env python3
"""The browser build's figures for scripts/bench.sh, as JSON on stdout:
  bench_web.py NATIVE_EXE PAGE_DIR [FRAMES]
- the first visit over an emulated 10 Mbit/s, 40 ms link: bytes over the wire and the first frame
  (tests/web/delivery_test.py);
- the CPU time per frame of the simulation and scripts (the frame without draw submission and present,
  so the GL driver is left out) of the wasm build in headless Chromium and of the native build, on the same
  run: the autoplay bot from the same seed, at a fixed step, at 270x480, for FRAMES frames (default 1800)."""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run_json(cmd, what):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        p = subprocess.run(cmd + ["--json", out.name], capture_output=True, text=True)
        try:
            with open(out.name) as f:
                data = json.load(f)
        except (OSError, ValueError):
            data = {}
        if p.returncode != 0:
            print(f"bench_web: {what} failed:\n{p.stdout[-2000:]}{p.stderr[-2000:]}", file=sys.stderr)
            data["failed"] = True
        return data


def main():
    exe, page = sys.argv[1], sys.argv[2]
    frames = int(sys.argv[3]) if len(sys.argv) > 3 else 1800
    py = sys.executable
    result = {}
    delivery = run_json([py, os.path.join(root, "tests/web/delivery_test.py"), "--page", page], "the delivery run")
    result["network"] = delivery.get("network", {})
    result["offline"] = delivery.get("offline", {})
    result["iframe"] = {k: v for k, v in delivery.get("iframe", {}).items() if k != "heard"}
    same = ["--seed", "1", "--dt", "0.0166667", "--size", "270x480"]
    web = run_json([py, os.path.join(root, "tests/web/long_test.py"), "--page", page, "--frames", str(frames),
                    "--min-levels", "1", "--query", "&size=270x480"], "the wasm run")
    result["wasm_simulation_ms"] = web.get("simulation_ms")
    native = []
    for _ in range(3):
        p = subprocess.run([exe, "--headless", "--autoplay", "--frames", str(frames), "--verbose", *same],
                           capture_output=True, text=True, env={**os.environ, "SDL_VIDEODRIVER": "offscreen"})
        if m := re.search(r"simulation and scripts ([\d.]+) ms mean", p.stdout + p.stderr):
            native.append(float(m.group(1)))
    result["native_simulation_ms"] = statistics.median(native) if native else None
    result["frames"] = frames
    json.dump(result, sys.stdout, indent=2)
    print()


if __name__ == "__main__":
    main()
