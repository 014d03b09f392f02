#!/usr/bin/env python3
"""Prints the benchmark table: figure, median of the repeats, goal, verdict.

    bench_table.py RESULTS_DIR [--web-only]

Reads the Google Benchmark JSON files and process.json that scripts/bench.sh leaves in RESULTS_DIR.
Figures with a goal get pass/FAIL; every other benchmark is listed with its median time for reference.
"""

import glob
import json
import os
import re
import statistics
import sys

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

# (program, run name, what to read, goal text, test) — what: "time" (ms) or a counter name.
GOALS = [
    ("bench_level", "BM_LevelFrame/100", "time", "< 0.6 ms", lambda v: v < 0.6),
    ("bench_level", "BM_LevelFrame/100", "cpu", "< 0.6 ms", lambda v: v < 0.6),
    ("bench_level", "BM_LevelFrame/5", "time", "< 0.15 ms", lambda v: v < 0.15),
    ("bench_physics", "BM_OursVersusRawBullet", "ratio", "<= 1.03", lambda v: v <= 1.03),
    ("bench_fight", "BM_FightPummelled", "pummelled_median_ms", "< 4 ms", lambda v: v < 4),
    ("bench_fight", "BM_FightPummelled", "pummelled_worst_ms", "< 8 ms", lambda v: v < 8),
    ("bench_fight", "BM_FightPummelled", "pummelled_cpu_median_ms", "< 4 ms", lambda v: v < 4),
    ("bench_fight", "BM_FightPummelled", "pummelled_cpu_worst_ms", "< 8 ms", lambda v: v < 8),
    ("bench_fight", "BM_FightKnocked", "knocked_cpu_median_ms", "-", None),
    ("bench_fight", "BM_FightKnocked", "knocked_cpu_worst_ms", "-", None),
    ("bench_fight", "BM_FightKnocked", "knocked_median_ms", "-", None),
    ("bench_fight", "BM_FightKnocked", "knocked_worst_ms", "-", None),
    ("bench_fight", "BM_FightKnocked", "rest_s", "-", None),
    ("bench_fight", "BM_FightKnocked", "asleep_s", "-", None),
    ("bench_fight", "BM_FightKnocked", "sleep_after_rest_s", "< 3 s", lambda v: v < 3),
    ("bench_fight", "BM_FightKnocked", "awake_at_10s", "-", None),
    ("bench_fight", "BM_FightKnocked", "below_ground", "0", lambda v: v == 0),
    ("bench_fight", "BM_FightPummelled", "below_ground", "0", lambda v: v == 0),
    # The GPU frame: CPU of the whole process (llvmpipe's threads and the game) per 540x960 frame.
    *[("bench_frame", f"BM_LevelGpuFrame/level:{i}/shadowMap:0", "cpu_ms", "< 50 ms", lambda v: v < 50)
      for i in range(6)],
    *[("bench_frame", f"BM_LevelGpuFrame/level:{i}/shadowMap:0", what, "-", None)
      for i in range(6) for what in ("fragments", "draws", "triangles", "first_second_worst_ms")],
    ("bench_frame", "BM_LevelGpuFrame/level:0/shadowMap:-1", "cpu_ms", "-", None),
    ("bench_play", "BM_AutoplayAllocations/1", "allocs_median", "0 per frame", lambda v: v == 0),
    ("bench_play", "BM_AutoplayAllocations/2", "allocs_median", "0 per frame", lambda v: v == 0),
]
# Counters that must be zero wherever they appear: every frame of a level without events, and the
# median frame of a real level (whose rare events, such as a prop leaving the world, may allocate).
ZERO_COUNTERS = {"allocs_per_frame", "allocs_median", "knocked_allocs_median", "pummelled_allocs_median"}


def plain(name):
    """The run name without the settings Google Benchmark appends (min_time, iterations, ...)."""
    return re.sub(r"/(min_time|min_warmup_time|iterations|repeats|threads):[^/]*|/manual_time|/real_time", "", name)


def load(results):
    runs = {}  # (program, run name) -> list of entries (iterations or the median aggregate)
    for path in sorted(glob.glob(os.path.join(results, "bench_*.json"))):
        program = os.path.basename(path)[:-5]
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError):
            continue
        medians, iterations = {}, {}
        for b in data.get("benchmarks", []):
            name = plain(b.get("run_name", b["name"]))
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") == "median":
                    medians[name] = [b]
            elif not b.get("error_occurred"):
                iterations.setdefault(name, []).append(b)
        for name in set(medians) | set(iterations):
            runs[(program, name)] = medians.get(name) or iterations[name]
    return runs


def value(entries, what):
    if what in ("time", "cpu"):  # wall, or the benchmark thread's CPU time (less moved by load)
        key = "real_time" if what == "time" else "cpu_time"
        vals = [e[key] * TO_MS[e.get("time_unit", "ns")] for e in entries]
    else:
        vals = [e[what] for e in entries if what in e]
    return statistics.median(vals) if vals else None


def fmt(v, what):
    if v is None:
        return "missing"
    if what in ("time", "cpu"):
        return f"{v:.3f} ms"
    return f"{v:.3f}".rstrip("0").rstrip(".") if abs(v) < 1000 else f"{v:.0f}"


def web_rows(results, rows):
    """The browser build's rows (web.json from scripts/bench_web.py); True when one fails its goal."""
    try:
        with open(os.path.join(results, "web.json")) as f:
            web = json.load(f)
    except (OSError, ValueError):
        rows.append(("page (browser build)", "not run (needs emscripten and chromium)", "-", "info"))
        return False
    failed = False
    net = web.get("network", {})
    checks = [
        ("page bytes over the wire to first frame (10 Mbit/s, 40 ms)", net.get("bytes_to_first_frame"),
         lambda v: f"{v / 1e6:.2f} MB", "<= 3 MB", lambda v: v <= 3e6),
        ("page first frame since the address (10 Mbit/s, 40 ms)", net.get("first_frame_ms"),
         lambda v: f"{v:.0f} ms", "<= 3500 ms", lambda v: v <= 3500),
    ]
    wasm, native = web.get("wasm_simulation_ms"), web.get("native_simulation_ms")
    checks.append((f"wasm / native simulation and scripts per frame ({web.get('frames')} frames, same run)",
                   wasm / native if wasm and native else None,
                   lambda v: f"{v:.2f} ({wasm:.3f} / {native:.3f} ms)", "<= 1.5", lambda v: v <= 1.5))
    for label, v, show, goal, ok in checks:
        if v is None:
            rows.append((label, "missing", goal, "FAIL"))
            failed = True
            continue
        verdict = "pass" if ok(v) else "FAIL"
        failed |= verdict != "pass"
        rows.append((label, show(v), goal, verdict))
    rows.append(("page bytes over the wire in all (with the offline copy)",
                 f"{(net.get('bytes_total') or 0) / 1e6:.2f} MB", "-", "info"))
    offline = web.get("offline", {}).get("first_frame_ms")
    rows.append(("page second visit offline", f"first frame {offline:.0f} ms" if offline else "did not start",
                 "starts", "pass" if offline else "FAIL"))
    failed |= not offline
    played = web.get("iframe", {}).get("played")
    rows.append(("page in another site's iframe", "plays" if played else "does not play", "plays",
                 "pass" if played else "FAIL"))
    failed |= not played
    return failed


def print_table(rows):
    widths = [max(len(r[i]) for r in rows + [("figure", "median", "goal", "verdict")]) for i in range(4)]
    line = lambda r: "  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip()
    print(line(("figure", "median", "goal", "verdict")))
    print(line(tuple("-" * w for w in widths)))
    for r in rows:
        print(line(r))


def main():
    results = sys.argv[1]
    rows = []
    if "--web-only" in sys.argv[2:]:
        failed = web_rows(results, rows)
        print_table(rows)
        return 1 if failed else 0
    runs = load(results)
    failed = False
    used = set()
    for program, name, what, goal, ok in GOALS:
        entries = runs.get((program, name))
        used.add((program, name))
        v = value(entries, what) if entries else None
        if ok is None:  # a figure shown for reference
            verdict = "missing" if v is None else "info"
        else:
            verdict = "missing" if v is None else ("pass" if ok(v) else "FAIL")
        failed |= verdict not in ("pass", "info")
        label = name if what == "time" else f"{name} {what}"
        rows.append((f"{program} {label}", fmt(v, what), goal, verdict))
    try:
        with open(os.path.join(results, "instructions.json")) as f:
            instructions = json.load(f)
    except (OSError, ValueError):
        instructions = {}
    label = "bench_physics layer / raw Bullet, instructions retired"
    if instructions.get("ours") and instructions.get("raw"):
        v = instructions["ours"] / instructions["raw"]
        verdict = "pass" if v <= 1.03 else "FAIL"
        failed |= verdict != "pass"
        rows.append((label, f"{v:.3f}", "<= 1.03", verdict))
    else:
        rows.append((label, "missing (needs valgrind)", "<= 1.03", "info"))
    try:
        with open(os.path.join(results, "process.json")) as f:
            process = json.load(f)
    except (OSError, ValueError):
        process = {}
    exits = process.get("start_to_exit_ms")
    if exits:
        # A run that exits without its first-frame line is a fault, not a slow start.
        for key, label, goal in (("start_to_first_frame_ms", "warm shader cache", 100),
                                 ("cold_start_to_first_frame_ms", "empty shader cache", 350)):
            starts = process.get(key) or []
            label = f"fistful start to end of first frame (headless, {label})"
            if len(starts) < len(exits):
                rows.append((label, "missing", f"< {goal} ms", "FAIL"))
                failed = True
                continue
            v = statistics.median(starts)
            verdict = "pass" if v < goal else "FAIL"
            failed |= verdict != "pass"
            rows.append((label, f"{v:.0f} ms", f"< {goal} ms", verdict))
        rows.append(("fistful start to exit after one frame", f"{statistics.median(exits):.0f} ms", "-", "-"))
    rss = process.get("rss")
    if rss:
        a, b = rss.get("after_20"), rss.get("end")
        ok = a and b and rss.get("levels", 0) >= 200 and b <= a * 1.05
        failed |= not ok
        rows.append((f"fistful RSS over {rss.get('levels')} levels (after 20 -> end)",
                     f"{a or 0:.0f} -> {b or 0:.0f} MiB", "flat (+5%)", "pass" if ok else "FAIL"))
    failed |= web_rows(results, rows)
    for (program, name), entries in sorted(runs.items()):
        for counter in ZERO_COUNTERS:
            v = value(entries, counter)
            if v is None:
                continue
            verdict = "pass" if v == 0 else "FAIL"
            failed |= verdict != "pass"
            rows.append((f"{program} {name} {counter}", fmt(v, counter), "0", verdict))
        events = value(entries, "event_allocs")
        if events is not None:
            rows.append((f"{program} {name} event allocations",
                         f"{events:.0f} in {value(entries, 'allocating_frames'):.0f} of "
                         f"{value(entries, 'frames'):.0f} frames", "-", "info"))
    for (program, name), entries in sorted(runs.items()):
        if (program, name) in used:
            continue
        rows.append((f"{program} {name}", fmt(value(entries, "time"), "time"), "-", "info"))
    print_table(rows)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
