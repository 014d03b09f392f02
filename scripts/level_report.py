#!/usr/bin/env python3
"""Level report: every level of a table played alone by the bot with several seeds, and once without input.

    scripts/levels.sh [--tables "TableA TableB"] [--seeds "1 2 3"] [--levels "Level01 Level07"] [--first N]
                      [--jobs N] [--build DIR] [--assets DIR] [--out DIR] [--idle-seconds 15] [--no-sheet] [--quiet]

One row per level of each table: the bot's clear time per seed, kills by cause (hand: thrown by the hand,
enemy / prop: hit by a flying enemy / prop, explosion, trap, script, gimmick: a moving or pulling gimmick,
impact: a hard landing on the level, fall: the out-of-world rule), the gimmick and level-script types that
acted (K took a kill, M its object moved, T an enemy, prop or the hand touched it, E it ran its effect:
an explosion went off, a spawner spawned, a field or mover pushed a body; types that never acted are
listed as idle), the run without input, and the bodies lost off the world.

A row FAILS when the level does not load or crashes, the bot does not clear it, it clears itself without input
(time-limit levels excepted: waiting wins them), a living enemy is lost off the world, or no kill comes for
more than 8 s while the bot plays. Writes OUT/runs.csv (one line per run), OUT/levels.csv (one per level),
OUT/report.txt (the printed table) and OUT/sheet-TABLE.png (each level half a second in). Exit 1 on a
failing row. Processes run in parallel: --jobs, else FISTFUL_JOBS, else 4.
"""

import argparse
import concurrent.futures
import contextlib
import csv
import io
import json
import os
import statistics
import subprocess
import sys
import tempfile
import threading

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))

CAUSES = ["hand", "enemy", "prop", "explosion", "trap", "script", "gimmick", "impact", "fall"]
MECHANIC_CAUSES = {"explosion", "trap", "script", "gimmick"}
STALL_SECONDS = 8.0
# The bot aims through the camera, not the picture: a tiny frame (same aspect) halves a run's cost.
PLAY_SIZE = "72x128"
SHOT_SIZE = "180x320"


def table_levels(table, assets):
    path = os.path.join(assets, "LevelTables", f"{table}.txt")
    if not os.path.exists(path):
        sys.exit(f"levels: no level table {path}")
    names = []
    for line in open(path, encoding="utf-8"):
        name = line.strip()
        if name and name not in names:
            names.append(name)
    return names


def run_game(exe, args, folder, extra, timeout, size=PLAY_SIZE):
    """Runs one process; returns (exit code, the report's lines, stderr)."""
    os.makedirs(folder, exist_ok=True)
    report = os.path.join(folder, "report.jsonl")
    if os.path.exists(report):
        os.remove(report)
    cmd = [exe, "--headless", "--dt", "0.0166667", "--size", size, "--data-dir", os.path.join(folder, "data"),
           "--level-report", report] + (["--assets", args.assets] if args.assets else []) + extra
    env = dict(os.environ, LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "1"))
    try:
        result = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, env=env, cwd=folder)
        code, err = result.returncode, result.stderr
    except subprocess.TimeoutExpired as e:
        code, err = "timeout", (e.stderr or b"").decode("utf-8", "replace") if isinstance(e.stderr, bytes) else ""
    lines = []
    if os.path.exists(report):
        for text in open(report, encoding="utf-8"):
            if text.strip():
                lines.append(json.loads(text))
    with open(os.path.join(folder, "err.txt"), "w", encoding="utf-8") as f:
        f.write(err or "")
    return code, lines, err or ""


def load_problem(level, code, lines, err):
    """Why the level did not load, or None."""
    for marker in ("has no level", "が存在しません", "is refused", "no level of the table"):
        for text in err.splitlines():
            if marker in text:
                return text.strip()[:160]
    if not lines:
        if isinstance(code, int) and code < 0:
            return f"crashed (signal {-code}, no report line)"
        return f"no report line (exit {code})"
    if lines[0].get("level") != level:
        return f"played {lines[0].get('level')!r} instead"
    return None


def bot_run(exe, args, table, level, seed):
    folder = os.path.join(args.out, "runs", table, level, f"seed{seed}")
    code, lines, err = run_game(exe, args, folder, ["--autoplay", "--level", level, "--levels", "1", "--seed",
                                                    str(seed), "--ab", f"LevelTable={table}"], 600)
    run = {"table": table, "level": level, "seed": seed, "exit": code, "problem": load_problem(level, code, lines, err)}
    line = lines[0] if lines else {}
    run.update(line=line)
    return run


def idle_run(exe, args, table, level):
    folder = os.path.join(args.out, "runs", table, level, "idle")
    frames = int(args.idle_seconds * 60)
    extra = ["--level", level, "--levels", "1", "--frames", str(frames), "--seed", "1", "--ab",
             f"LevelTable={table}"]
    code, lines, err = run_game(exe, args, folder, extra, 600)
    return {"exit": code, "line": lines[0] if lines else {}, "problem": load_problem(level, code, lines, err)}


def shot_run(exe, args, table, level):
    folder = os.path.join(args.out, "runs", table, level, "shot")
    shot = os.path.join(folder, "start.png")
    code, lines, err = run_game(exe, args, folder, ["--level", level, "--frames", "30", "--seed", "1", "--ab",
                                                    f"LevelTable={table}", "--screenshot", shot], 300, SHOT_SIZE)
    if load_problem(level, code, lines, err) and "has no level" in err:
        return None
    return shot if os.path.exists(shot) else None


def kill_gaps(line):
    """The longest stretch without a kill while enemies were left to kill, in seconds."""
    times = sorted(k["t"] for k in line.get("killList", []))
    edges = [0.0] + times
    if line.get("outcome") != "completed" and line.get("rule") != "time":
        edges.append(line.get("seconds", 0))
    return max((b - a for a, b in zip(edges, edges[1:])), default=0.0)


def mechanic_kill(kill):
    return kill["cause"] in MECHANIC_CAUSES or (kill["cause"] == "prop" and kill.get("mechanic"))


def judge(table, level, runs, idle):
    """The row of one level: figures over its seeds and the reasons it fails."""
    reasons = []
    row = {"table": table, "level": level}
    problems = [r["problem"] for r in runs if r["problem"]] + ([idle["problem"]] if idle and idle["problem"] else [])
    for problem in dict.fromkeys(problems):
        reasons.append(problem if problem.startswith("crashed") else "does not load: " + problem)
    # A run that played another level than asked (one that did not load) says nothing about this one.
    lines = [r["line"] for r in runs if r["line"] and not r["problem"]]
    if idle and idle["problem"]:
        idle = None
    rule = next((l.get("rule") for l in lines), idle["line"].get("rule") if idle and idle["line"] else "?")
    row["rule"] = rule
    row["times"] = [l.get("seconds") if l.get("outcome") == "completed" else None for l in lines]
    uncleared = [f"seed {r['seed']} {r['line'].get('outcome', 'exit ' + str(r['exit']))}" for r in runs
                 if r["line"].get("outcome") != "completed" and not r["problem"]]
    if uncleared:
        reasons.append("bot does not clear (" + ", ".join(uncleared) + ")")
    causes = {c: 0 for c in CAUSES}
    by = {}
    for l in lines:
        for k in l.get("killList", []):
            causes[k["cause"]] = causes.get(k["cause"], 0) + 1
            if mechanic_kill(k):
                by[k["by"] or "?"] = by.get(k["by"] or "?", 0) + 1
    row["causes"] = causes
    row["mechanic_kills_by"] = by
    row["mechanic_kill_seeds"] = sum(1 for l in lines if any(mechanic_kill(k) for k in l.get("killList", [])))
    row["seeds"] = len(lines)
    acted, present = {}, {}
    for l in lines:
        for name, m in l.get("mechanics", {}).items():
            present[name] = max(present.get(name, 0), m.get("count", 0))
            letters = acted.setdefault(name, "")
            acted[name] = letters + "".join(ch for ch in m.get("acted", "") if ch not in letters)
    row["acted"] = {n: "".join(sorted(a)) for n, a in acted.items() if a}
    row["idle_types"] = sorted(n for n in present if not acted.get(n) and present[n] > 0)
    lost = {"alive": 0, "dead": 0, "objects": 0}
    for l in lines:
        for key in lost:
            lost[key] += l.get("lost", {}).get(key, 0)
    row["lost"] = lost
    if lost["alive"]:
        reasons.append(f"living enemy lost off the world ({lost['alive']} over the seeds)")
    gaps = [kill_gaps(l) for l in lines]
    row["max_gap"] = max(gaps, default=0.0)
    if row["max_gap"] > STALL_SECONDS:
        reasons.append(f"no kill for {row['max_gap']:.1f} s")
    row["idle"] = "-"
    if idle and idle["line"]:
        il = idle["line"]
        row["idle"] = f"clears {il.get('seconds', 0):.1f}s" if il.get("outcome") == "completed" else \
            f"{'waits' if il.get('outcome') == 'unfinished' else il.get('outcome')} " \
            f"({len(il.get('killList', []))} kills)"
        if il.get("outcome") == "completed" and il.get("rule") != "time":
            reasons.append(f"clears itself without input in {il.get('seconds', 0):.1f} s")
    row["reasons"] = reasons
    row["verdict"] = "FAIL" if reasons else "ok"
    return row


def fmt_times(times):
    return " ".join("-" if t is None else f"{t:.1f}" for t in times)


def fmt_causes(causes):
    return " ".join(f"{c}:{n}" for c, n in causes.items() if n)


def print_table(rows, out, failing_only=False):
    header = f"{'table':<7} {'level':<24} {'rule':<5} {'clear s (seeds)':<16} {'kills by cause':<34} " \
             f"{'no input':<20} {'lost a/d/o':<10} {'gap':>5}  verdict"
    lines = [header, "-" * len(header)]
    for r in rows:
        if failing_only and r["verdict"] != "FAIL":
            continue
        lost = r["lost"]
        lines.append(f"{r['table']:<7} {r['level']:<24} {r['rule'][:5]:<5} {fmt_times(r['times']):<16} "
                     f"{fmt_causes(r['causes']):<34} {r['idle']:<20} "
                     f"{lost['alive']}/{lost['dead']}/{lost['objects']:<6} {r['max_gap']:>5.1f}  {r['verdict']}")
        acted = ", ".join(f"{n}[{a}]" for n, a in sorted(r["acted"].items()))
        if acted:
            lines.append(f"{'':<8}acted: {acted}")
        if r["idle_types"]:
            lines.append(f"{'':<8}idle:  {', '.join(r['idle_types'])}")
        for reason in r["reasons"]:
            lines.append(f"{'':<8}FAIL:  {reason}")
    text = "\n".join(lines)
    if len(lines) > 2:
        print(text)
    if out:
        with open(out, "w", encoding="utf-8") as f:
            f.write(text + "\n")


def summary(rows):
    out = []
    for table in dict.fromkeys(r["table"] for r in rows):
        rs = [r for r in rows if r["table"] == table]
        loaded = [r for r in rs if r["seeds"]]
        any_seed = sum(1 for r in loaded if r["mechanic_kill_seeds"] > 0)
        all_seeds = sum(1 for r in loaded if r["mechanic_kill_seeds"] == r["seeds"] and r["seeds"])
        kills = {c: sum(r["causes"][c] for r in rs) for c in CAUSES}
        total = sum(kills.values()) or 1
        mech = sum(kills[c] for c in MECHANIC_CAUSES)
        failing = [r for r in rs if r["verdict"] == "FAIL"]
        out.append(f"{table}: {len(rs)} levels, {len(failing)} failing; a mechanic takes a kill in "
                   f"{any_seed}/{len(loaded)} levels ({100 * any_seed / max(len(loaded), 1):.0f}%) in some seed, "
                   f"{all_seeds}/{len(loaded)} ({100 * all_seeds / max(len(loaded), 1):.0f}%) in every seed")
        out.append(f"  kills: " + ", ".join(f"{c} {n} ({100 * n / total:.0f}%)" for c, n in kills.items() if n) +
                   f"; mechanic causes {mech} ({100 * mech / total:.0f}%)")
        self_clear = [r["level"] for r in rs if any("without input" in x for x in r["reasons"])]
        stalls = [r["level"] for r in rs if any("lost off" in x or "no kill for" in x for x in r["reasons"])]
        unloaded = [r["level"] for r in rs if any("does not load" in x for x in r["reasons"])]
        crashed = [r["level"] for r in rs if any(x.startswith("crashed") for x in r["reasons"])]
        uncleared = [r["level"] for r in rs if any("bot does not clear" in x for x in r["reasons"])]
        for label, names in (("self-clearing", self_clear), ("stalling", stalls), ("not loading", unloaded), ("crashing", crashed),
                             ("not cleared by the bot", uncleared)):
            if names:
                out.append(f"  {label}: {', '.join(names)}")
    return "\n".join(out)


def write_csv(rows, runs, out):
    with open(os.path.join(out, "levels.csv"), "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow(["table", "level", "rule", "clear_seconds", "median_clear"] + [f"kills_{c}" for c in CAUSES] +
                   ["mechanic_kill_seeds", "seeds", "acted", "idle_types", "no_input", "lost_alive", "lost_dead",
                    "lost_objects", "max_kill_gap", "verdict", "reasons"])
        for r in rows:
            done = [t for t in r["times"] if t is not None]
            w.writerow([r["table"], r["level"], r["rule"], fmt_times(r["times"]),
                        f"{statistics.median(done):.2f}" if done else ""] + [r["causes"][c] for c in CAUSES] +
                       [r["mechanic_kill_seeds"], r["seeds"],
                        " ".join(f"{n}[{a}]" for n, a in sorted(r["acted"].items())), " ".join(r["idle_types"]),
                        r["idle"], r["lost"]["alive"], r["lost"]["dead"], r["lost"]["objects"], f"{r['max_gap']:.2f}",
                        r["verdict"], "; ".join(r["reasons"])])
    with open(os.path.join(out, "runs.csv"), "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow(["table", "level", "seed", "exit", "outcome", "seconds", "kills", "enemies", "alive"] +
                   [f"kills_{c}" for c in CAUSES] + ["kill_list", "lost_alive", "lost_dead", "lost_objects", "problem"])
        for r in runs:
            l = r["line"]
            counts = {c: 0 for c in CAUSES}
            for k in l.get("killList", []):
                counts[k["cause"]] = counts.get(k["cause"], 0) + 1
            w.writerow([r["table"], r["level"], r["seed"], r["exit"], l.get("outcome", ""), l.get("seconds", ""),
                        l.get("kills", ""), l.get("enemies", ""), l.get("alive", "")] + [counts[c] for c in CAUSES] +
                       [" ".join(f"{k['t']}:{k['cause']}:{k['by'] or '?'}" for k in l.get("killList", []))] +
                       [l.get("lost", {}).get(k, "") for k in ("alive", "dead", "objects")] + [r["problem"] or ""])


def contact_sheet(path, cells, columns=8):
    """Tiles (caption, PNG path) cells into one PNG, `columns` a row."""
    import contact_sheet as cs
    pictures = []
    for caption, shot in cells:
        pictures.append((caption, cs.read_png(shot) if shot else None))
    size = next((p for _, p in pictures if p), None)
    if not size:
        return False
    cw, ch = size[0], size[1]
    gap, pixel = 4, 2
    width = columns * (cw + gap) + gap
    blank = b"\x20" * (width * 3)
    rows = []
    for start in range(0, len(pictures), columns):
        chunk = pictures[start:start + columns]
        captions = [cs.caption_rows(c[:cw // (4 * pixel)], cw, pixel) for c, _ in chunk]
        for y in range(len(captions[0])):
            line = bytearray(blank)
            for i, cap in enumerate(captions):
                x = gap + i * (cw + gap)
                line[x * 3:x * 3 + cw * 3] = cap[y]
            rows.append(line)
        for y in range(ch):
            line = bytearray(blank)
            for i, (_, p) in enumerate(chunk):
                if p and y < p[1]:
                    x = gap + i * (cw + gap)
                    line[x * 3:x * 3 + min(cw, p[0]) * 3] = p[2][y][:min(cw, p[0]) * 3]
            rows.append(line)
        rows.extend(bytearray(blank) for _ in range(gap))
    cs.write_png(path, width, len(rows), rows)
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0], usage=__doc__.splitlines()[2].strip())
    parser.add_argument("--tables", default="TableA TableB")
    parser.add_argument("--seeds", default="1 2 3")
    parser.add_argument("--levels", default="", help="only these levels (names, space-separated)")
    parser.add_argument("--first", type=int, default=0, help="only the first N levels of each table")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("FISTFUL_JOBS", "4")))
    parser.add_argument("--build", default=os.environ.get("FISTFUL_BUILD_DIR", os.path.join(ROOT, "build")))
    parser.add_argument("--out", default="")
    parser.add_argument("--assets", default="", help="resource root (default: the build's)")
    parser.add_argument("--idle-seconds", type=float, default=15.0, help="length of the run without input")
    parser.add_argument("--no-sheet", action="store_true", help="no contact sheet (and no screenshots)")
    parser.add_argument("--quiet", action="store_true", help="print only the failing rows (report.txt has all)")
    args = parser.parse_args()
    exe = os.path.join(os.path.abspath(args.build), "app", "fistful")
    if not os.access(exe, os.X_OK):
        sys.exit(f"levels: {exe} is missing; build first (scripts/build.sh)")
    args.out = os.path.abspath(args.out or tempfile.mkdtemp(prefix="fistful-levels."))
    os.makedirs(args.out, exist_ok=True)
    seeds = [int(s) for s in args.seeds.split()]
    wanted = args.levels.split()
    plan = []
    for table in args.tables.split():
        names = table_levels(table, args.assets or os.path.join(ROOT, "assets"))
        if wanted:
            names = [n for n in names if n in wanted] + [n for n in wanted if n not in names]
        if args.first:
            names = names[:args.first]
        plan.append((table, names))

    jobs = []
    for table, names in plan:
        for level in names:
            for seed in seeds:
                jobs.append(("bot", table, level, seed))
            jobs.append(("idle", table, level, None))
            if not args.no_sheet:
                jobs.append(("shot", table, level, None))
    total, done = len(jobs), [0]
    lock = threading.Lock()
    results = {}

    def work(job):
        kind, table, level, seed = job
        if kind == "bot":
            r = bot_run(exe, args, table, level, seed)
            l = r["line"]
            note = r["problem"] or f"{l.get('outcome')} {l.get('seconds', 0):.1f}s kills {len(l.get('killList', []))}"
        elif kind == "idle":
            r = idle_run(exe, args, table, level)
            l = r["line"]
            note = r["problem"] or f"no input: {l.get('outcome')} {l.get('seconds', 0):.1f}s"
        else:
            r = shot_run(exe, args, table, level)
            note = "picture" if r else "no picture"
        with lock:
            done[0] += 1
            results[job] = r
            if kind != "shot":
                label = f"seed {seed}" if seed is not None else "idle"
                print(f"[{done[0]:>4}/{total}] {table} {level} {label}: {note}", flush=True)

    print(f"levels: {total} runs on {args.jobs} jobs; output in {args.out}", flush=True)
    with concurrent.futures.ThreadPoolExecutor(max(args.jobs, 1)) as pool:
        list(pool.map(work, jobs))

    rows, runs = [], []
    for table, names in plan:
        for level in names:
            level_runs = [results[("bot", table, level, s)] for s in seeds]
            runs.extend(level_runs)
            rows.append(judge(table, level, level_runs, results[("idle", table, level, None)]))
    print()
    if args.quiet:
        print_table(rows, None, failing_only=True)
        with contextlib.redirect_stdout(io.StringIO()):
            print_table(rows, os.path.join(args.out, "report.txt"))
    else:
        print_table(rows, os.path.join(args.out, "report.txt"))
    write_csv(rows, runs, args.out)
    text = summary(rows)
    print()
    print(text)
    with open(os.path.join(args.out, "report.txt"), "a", encoding="utf-8") as f:
        f.write("\n" + text + "\n")
    if not args.no_sheet:
        for table, names in plan:
            sheet = os.path.join(args.out, f"sheet-{table}.png")
            if contact_sheet(sheet, [(n, results[("shot", table, n, None)]) for n in names]):
                print(f"contact sheet: {sheet}")
    print(f"written: {args.out}/report.txt, levels.csv, runs.csv")
    return 1 if any(r["verdict"] == "FAIL" for r in rows) else 0


if __name__ == "__main__":
    sys.exit(main())
