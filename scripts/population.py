#!/usr/bin/python3
"""A population of bot players for the A/B report: N installations, each with its own data folder and
seed, drawn into the A/B groups by the game's own first start, each playing a few sessions of its own
length with a bot of its own skill (--bot-skill). Runs several players at once and shows progress.

    scripts/population.sh N [--out DIR] [--jobs J] [--seed S] [--binary PATH]

Afterwards: scripts/report.py DIR --out DIR/report.html"""
import argparse
import concurrent.futures
import json
import os
import random
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def plan(n, seed):
    """Every player's sessions, drawn once from `seed` so that a population can be made again."""
    rng = random.Random(seed)
    players = []
    for i in range(n):
        skill = round(rng.betavariate(2.2, 1.6), 3)  # most players fair, a few beginners, a few experts
        sessions = []
        for s in range(1 + min(int(rng.expovariate(0.55)), 7)):
            # Sessions of a minute or two of play, now and then a long one.
            levels = max(1, min(int(rng.lognormvariate(1.2, 0.7)), 25))
            sessions.append({"levels": levels, "seed": rng.randrange(1, 2 ** 31)})
        players.append({"name": f"player-{i:04d}", "skill": skill, "sessions": sessions})
    return players


def play(binary, out, player, size, extra):
    folder = os.path.join(out, player["name"])
    os.makedirs(folder, exist_ok=True)
    results = []
    for s in player["sessions"]:
        cmd = [binary, "--headless", "--autoplay", "--levels", str(s["levels"]), "--seed", str(s["seed"]),
               "--data-dir", folder, "--bot-skill", str(player["skill"]), "--size", size] + extra
        start = time.monotonic()
        r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
        # 3: the session's frames ran out before its levels did (a slow player stops there); a signal
        # or any other code is a fault of the game.
        results.append({"code": r.returncode, "seconds": time.monotonic() - start,
                        "tail": r.stdout[-600:] if r.returncode not in (0, 3) else ""})
    with open(os.path.join(folder, "population.json"), "w") as f:
        json.dump({"player": player, "runs": results}, f, indent=1)
    return player, results


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("n", type=int)
    ap.add_argument("--out", default=os.path.join(HERE, "..", "build", "population"))
    ap.add_argument("--jobs", type=int, default=int(os.environ.get("FISTFUL_JOBS", os.cpu_count() or 2)))
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--binary", default=os.path.join(HERE, "..", "build", "app", "fistful"))
    ap.add_argument("--size", default="180x320", help="render size of each run (small keeps it quick)")
    ap.add_argument("--extra", default="", help="more options for every run, e.g. '--ads always'")
    a = ap.parse_args()
    if a.n < 1:
        sys.exit("population: N must be at least 1")
    if not os.access(a.binary, os.X_OK):
        sys.exit(f"population: no game at {a.binary} (build it with scripts/build.sh)")
    if os.path.isdir(a.out) and os.listdir(a.out):
        sys.exit(f"population: {a.out} is not empty; remove it or pick another --out")
    os.makedirs(a.out, exist_ok=True)
    # Each run's software rasteriser would start a thread per core; at this size one or two do, and a
    # population of runs side by side no longer fights over the cores.
    os.environ.setdefault("LP_NUM_THREADS", "2")
    players = plan(a.n, a.seed)
    total = sum(len(p["sessions"]) for p in players)
    print(f"population: {a.n} players, {total} sessions, {a.jobs} at a time, into {a.out}", flush=True)
    start, done, sessions, faults = time.monotonic(), 0, 0, []
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        futures = [pool.submit(play, a.binary, a.out, p, a.size, a.extra.split()) for p in players]
        for f in concurrent.futures.as_completed(futures):
            player, results = f.result()
            done += 1
            sessions += len(results)
            faults += [(player["name"], r) for r in results if r["code"] not in (0, 3)]
            elapsed = time.monotonic() - start
            eta = elapsed / sessions * (total - sessions)
            print(f"\rpopulation: {done}/{a.n} players, {sessions}/{total} sessions, {len(faults)} faults, "
                  f"{elapsed:.0f} s, about {eta:.0f} s left ", end="", flush=True)
    print()
    for name, r in faults[:10]:
        print(f"population: {name} ended with code {r['code']}:\n{r['tail']}")
    print(f"population: done in {time.monotonic() - start:.0f} s; report with: "
          f"scripts/report.py {a.out} --out {os.path.join(a.out, 'report.html')}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
