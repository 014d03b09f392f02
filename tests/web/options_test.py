#!/usr/bin/env python3
"""Opens the browser build with bad address options in headless Chromium: each must put the option's
message on the page (not only in the console), show the page's own option list (none of the desktop's
file options), and leave the game unstarted (no frame drawn). Then a good address must play without a
single autoplay refusal or browser error (a missing favicon) before the first press, and with its sound
running after it. Exit 0 when every case passes."""
import argparse
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_test import Browser, finish  # noqa: E402

CASES = [  # (query, words the message must hold)
    ("levels=-1", ["levels", "'-1'"]),
    ("seed=abc", ["seed", "'abc'"]),
    ("size=0x0", ["size", "'0x0'"]),
    ("dt=1e9", ["dt", "'1e9'"]),
    ("ads=bogus", ["ads", "'bogus'"]),
    ("frames=0", ["frames", "'0'"]),
]
# Options of the desktop command line the page does not take.
DESKTOP_ONLY = ["--data-dir", "--assets", "--screenshot", "--headless", "--record-input", "--verbose", "--level "]


def quiet_before_press(b, seconds=20):
    """A good address plays, without the browser's autoplay refusals (one per sound tried before the
    first press) and without a missing file (the favicon); after a press the page still plays."""
    failures = []
    b.dt.call("Log.enable")
    b.dt.events.clear()
    b.dt.call("Page.navigate", url=b.url("autoplay=1&seed=1&dt=0.0166667&size=270x480"))
    entries = []
    deadline, pressed = time.monotonic() + seconds, False
    while time.monotonic() < deadline or not pressed:
        msg = b.dt.event(0.5) or {}
        if msg.get("method") == "Log.entryAdded":
            e = msg["params"]["entry"]
            entries.append((pressed, e.get("level"), e.get("text", ""), e.get("url", "")))
        if time.monotonic() >= deadline and not pressed:
            pressed = True
            b.dt.call("Input.dispatchMouseEvent", type="mousePressed", x=100, y=300, button="left", clickCount=1)
            b.dt.call("Input.dispatchMouseEvent", type="mouseReleased", x=100, y=300, button="left", clickCount=1)
            deadline = time.monotonic() + 5
    frames = b.evaluate("(window.Module && Module.fistfulFrames) || 0")
    audio = b.evaluate("JSON.stringify(fistfulPage.audio.map(function (c) { return c.state; }))")
    if audio != '["running"]':
        failures.append(f"after the press the page's audio is {audio}, not one running context")
    refusals = [e for e in entries if "AudioContext was not allowed" in e[2]]
    errors = [e for e in entries if e[1] == "error"]
    if refusals:
        failures.append(f"{len(refusals)} autoplay refusals (the first: {refusals[0][2][:90]})")
    if errors:
        failures.append("browser errors: " + "; ".join(f"{e[2]} {e[3]}" for e in errors[:3]))
    if frames < 60:
        failures.append(f"the good address drew only {frames} frames")
    print(f"options_test: a good address: {frames} frames, {len(refusals)} autoplay refusals, "
          f"{len(errors)} browser errors, audio after the press {audio}")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", required=True)
    a = parser.parse_args()
    failures = []
    with Browser(a.page, window=(412, 800), timeout=60) as b:
        for query, words in CASES:
            b.dt.call("Page.navigate", url=b.url(query))
            deadline, state = time.monotonic() + 60, None
            while time.monotonic() < deadline:
                time.sleep(0.5)
                state = b.evaluate("window.fistfulPage && JSON.stringify({failed: fistfulPage.failed,"
                                   " label: document.getElementById('loading-label').textContent,"
                                   " usage: document.getElementById('loading-usage').hidden ? null :"
                                   " document.getElementById('loading-usage').textContent,"
                                   " frames: (window.Module && Module.fistfulFrames) || 0})")
                if state and '"failed":null' not in state:
                    break
            state = json.loads(state) if state else {}
            if not state.get("failed"):
                failures.append(f"?{query}: no message on the page (it shows '{state.get('label')}')")
                continue
            time.sleep(2)  # a game that started anyway would have drawn by now
            frames = b.evaluate("(window.Module && Module.fistfulFrames) || 0")
            label, usage = state["label"], state["usage"] or ""
            missing = [w for w in words if w not in label]
            if missing:
                failures.append(f"?{query}: the message '{label}' does not name {missing}")
            if frames:
                failures.append(f"?{query}: the game started anyway ({frames} frames)")
            if "autoplay=1" not in usage or "levels=N" not in usage:
                failures.append(f"?{query}: the page's option list is not shown")
            if leaked := [o for o in DESKTOP_ONLY if o in usage or o in label]:
                failures.append(f"?{query}: the page shows desktop options {leaked}")
            print(f"options_test: ?{query} -> {label}")
        failures += quiet_before_press(b)
    finish("options_test", failures)


if __name__ == "__main__":
    main()
