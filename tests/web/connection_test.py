#!/usr/bin/env python3
"""The page losing its connection in play, in headless Chromium: with the kit's no-connection window
asked for (?connection-window=2), the bot plays; the network is switched off (DevTools offline: the
browser's offline event and navigator.onLine); the game must hear it, the window must hold the game at
the next level's end while the page keeps drawing, and when the network comes back the window must go and
the next level must be played. --shot FILE keeps a picture of the held page. Exit 0 when it all holds."""
import argparse
import base64
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_test import Browser, blank_reason, console_text, finish  # noqa: E402

QUERY = "autoplay=1&seed=1&dt=0.0166667&size=270x480&connection-window=2&verbose=1"


class Console:
    """The page's console lines and exceptions, read as they come."""

    def __init__(self, b):
        self.b, self.lines, self.exceptions = b, [], []

    def wait(self, pattern, seconds):
        """The first new line containing `pattern` within `seconds`, or None."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            msg = self.b.dt.event(0.5) or {}
            if msg.get("method") == "Runtime.exceptionThrown":
                self.exceptions.append(str(msg["params"]["exceptionDetails"].get("text"))[:200])
            elif msg.get("method") == "Runtime.consoleAPICalled":
                text = console_text(msg)
                self.lines.append(text)
                if pattern in text:
                    return text
        return None


def network(b, offline):
    b.dt.call("Network.emulateNetworkConditions", offline=offline, latency=0, downloadThroughput=-1,
              uploadThroughput=-1)


def frames(b):
    return b.evaluate("(window.Module && Module.fistfulFrames) || 0")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", required=True)
    parser.add_argument("--shot", default=None)
    parser.add_argument("--timeout", type=float, default=300, help="seconds the bot may take for a level")
    a = parser.parse_args()
    failures = []
    with Browser(a.page, window=(360, 640), timeout=120,
                 extra_flags=["--autoplay-policy=no-user-gesture-required"]) as b:
        console = Console(b)
        b.dt.call("Network.enable")
        b.dt.call("Page.navigate", url=b.url(QUERY))
        if not console.wait("web: first frame", 120):
            finish("connection_test", ["the page drew no first frame"] + console.exceptions)
        network(b, True)
        if not console.wait("App: no internet connection", 30):
            failures.append("the game did not hear the browser go offline")
        online = b.evaluate("navigator.onLine")
        shown = console.wait("NoConnectionWindow: shown", a.timeout)
        if not shown:
            failures.append(f"offline (navigator.onLine {online}), no level end brought the window")
            finish("connection_test", failures + console.exceptions)
        print(f"connection_test: offline: {shown}")
        before = frames(b)
        console.wait("no such line", 4)
        held = frames(b)
        if held <= before:
            failures.append(f"the page stopped drawing while the window holds ({before} -> {held} frames)")
        png = base64.b64decode(b.dt.call("Page.captureScreenshot", format="png")["data"])
        if a.shot:
            with open(a.shot, "wb") as f:
                f.write(png)
        if why := blank_reason(png, (0, 0, 360, 640)):
            failures.append(f"the held page looks blank ({why})")
        cycles = b.evaluate("fistfulPage.cycles.length")

        network(b, False)
        hidden = console.wait("NoConnectionWindow: hidden", 30)
        if not hidden:
            failures.append("back online, the window did not go")
        # The held level's cycle ends once the window goes; then the next level must be played.
        deadline = time.monotonic() + a.timeout
        while b.evaluate("fistfulPage.cycles.length") < cycles + 2 and time.monotonic() < deadline:
            console.wait("no such line", 1)
        if b.evaluate("fistfulPage.cycles.length") < cycles + 2:
            failures.append("back online, the next level was not played")
        print(f"connection_test: online again: {hidden}; {held - before} frames drawn while held")
    finish("connection_test", failures + [f"page exception: {e}" for e in console.exceptions])


if __name__ == "__main__":
    main()
