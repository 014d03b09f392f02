#!/usr/bin/env python3
"""Plays the browser build for long with the autoplay bot in headless Chromium: --frames N at a fixed
step (the CI form: past the 600-frame work report, which once froze the page, and through several
levels), or --minutes M at the browser's own frame rate (the soak). Fails on any page exception, console
error, browser log error (a missing file), error line of the game, or a frame counter that stops moving
while the run should go on; and when fewer than --min-levels levels finished. Prints the levels, the
frames and the game's work per frame (the simulation and scripts apart from drawing: the wasm CPU figure)."""
import argparse
import base64
import json
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_test import Browser, console_text, finish  # noqa: E402

STALL_SECONDS = 15


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", required=True)
    parser.add_argument("--frames", type=int, default=0, help="frames to play at a fixed 1/60 s step")
    parser.add_argument("--minutes", type=float, default=0, help="minutes to play at the browser's rate")
    parser.add_argument("--min-levels", type=int, default=8)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--query", default="", help="more of the page's options, e.g. '&size=270x480'")
    parser.add_argument("--window", default="400x720")
    parser.add_argument("--shot", default=None, help="a screenshot of the end (PNG)")
    parser.add_argument("--json", default=None, help="the figures as JSON, for the bench table")
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--isolate", action="store_true", help="serve with cross-origin isolation (threaded build)")
    a = parser.parse_args()
    if (a.frames > 0) == (a.minutes > 0):
        sys.exit("long_test: give --frames or --minutes")
    if a.frames:
        query = f"autoplay=1&frames={a.frames}&seed={a.seed}&dt=0.0166667{a.query}"
        # Two frames a second at the very least after the start (a two-core machine with a software
        # GPU manages ten; a badly overloaded one three); a hang is caught sooner by the stalled counter.
        budget = 300 + a.frames / 2
    else:
        query = f"autoplay=1&seed={a.seed}{a.query}"
        budget = a.minutes * 60
    window = tuple(int(v) for v in a.window.split("x"))
    failures, lines, levels, work, frame_work = [], [], [], [], []
    frames = ended = 0
    with Browser(a.page, window=window, timeout=60, isolate=a.isolate,
                 extra_flags=["--autoplay-policy=no-user-gesture-required"]) as b:
        b.dt.call("Log.enable")
        url = b.url(query)
        b.dt.call("Page.navigate", url=url)
        print(f"long_test: opened {url}", flush=True)
        opened = time.monotonic()
        last_poll = last_move = opened
        ended = None
        while not failures:
            now = time.monotonic()
            if a.minutes and now - opened > budget:
                break
            if a.frames and now - opened > budget:
                failures.append(f"the run did not end within {budget:.0f} s (frame {frames})")
                break
            if now - last_poll > 2:
                last_poll = now
                state = b.evaluate("JSON.stringify({frames: (window.Module && Module.fistfulFrames) || 0,"
                                   " ended: fistfulPage.ended, failed: fistfulPage.failed})")
                state = json.loads(state)
                if state["failed"]:
                    failures.append("the page says: " + state["failed"])
                    break
                if state["frames"] > frames:
                    frames, last_move = state["frames"], now
                elif frames > 0 and state["ended"] is None and now - last_move > STALL_SECONDS:
                    failures.append(f"the frame counter stalled at {frames} for {now - last_move:.0f} s")
                    break
                if state["ended"] is not None:
                    ended = state["ended"]
                    frames = state["frames"]
                    break
            msg = b.dt.event(0.5) or {}
            method = msg.get("method")
            if method == "Runtime.exceptionThrown":
                d = msg["params"]["exceptionDetails"]
                failures.append("page exception: " + d.get("exception", {}).get("description", d.get("text", "")))
            elif method == "Log.entryAdded" and msg["params"]["entry"].get("level") == "error":
                e = msg["params"]["entry"]
                failures.append(f"browser error: {e.get('text')} {e.get('url', '')}".strip())
            elif method == "Runtime.consoleAPICalled":
                text = console_text(msg)
                lines.append(text)
                if a.verbose or text.startswith(("level ", "web: ", "error: ")):
                    print("page: " + text, flush=True)
                if msg["params"].get("type") == "error" or text.startswith("error: "):
                    failures.append("console error: " + text)
                if re.match(r"level \d+ ", text):
                    levels.append(text)
                if m := re.search(r"simulation and scripts ([\d.]+) ms mean", text):
                    work.append((text, float(m.group(1))))
                if m := re.search(r"work ([\d.]+) ms mean", text):
                    frame_work.append(float(m.group(1)))
        if a.shot:
            with open(a.shot, "wb") as f:
                f.write(base64.b64decode(b.dt.call("Page.captureScreenshot", format="png")["data"]))
    elapsed = time.monotonic() - opened
    completed = [l for l in levels if " completed " in l]
    if a.frames and not failures and ended is None:
        failures.append("the run did not report its end")
    if a.frames and not failures and frames < a.frames:
        failures.append(f"only {frames} of {a.frames} frames were played")
    if len(completed) < a.min_levels:
        failures.append(f"{len(completed)} levels completed, fewer than {a.min_levels}")
    simulation = sum(w for _, w in work) / len(work) if work else None
    print(f"long_test: {frames} frames in {elapsed:.0f} s, {len(levels)} level cycles, {len(completed)} completed")
    for l in levels:
        print("long_test:   " + l)
    if frame_work:
        print(f"long_test: whole frame work {sum(frame_work) / len(frame_work):.3f} ms mean "
              f"(of {len(frame_work)} reports)")
    if work:
        print(f"long_test: last work report: {work[-1][0]}")
        print(f"long_test: wasm simulation and scripts {simulation:.3f} ms per frame (mean of {len(work)} reports)")
    if a.json:
        with open(a.json, "w") as f:
            json.dump({"frames": frames, "seconds": elapsed, "levels": len(levels), "completed": len(completed),
                       "simulation_ms": simulation,
                       "work_ms": sum(frame_work) / len(frame_work) if frame_work else None, "failures": failures}, f, indent=2)
    finish("long_test", failures)


if __name__ == "__main__":
    main()
