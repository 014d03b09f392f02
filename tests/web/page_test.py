#!/usr/bin/env python3
"""Plays the browser build in headless Chromium: serves the page on 127.0.0.1, opens it with the autoplay
bot switched on by the URL, waits for the first level to finish, and checks that it was completed, that
a screenshot of the game is not blank and that the progress reached the browser's persistent storage.
Then opens the page again in the same browser: the level counter must come back from that storage, and
a touch and a mouse press must reach the engine at the pixels under them. Prints the page's figures
(first frame, work per frame, memory). Exit 0 when every check passes."""
import argparse
import base64
import json
import os
import re
import select
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import web_serve  # noqa: E402


class DevTools:
    """The smallest client of Chromium's DevTools protocol: one WebSocket, text frames, in order."""

    def __init__(self, ws_url, timeout):
        m = re.match(r"ws://([^/:]+):(\d+)(/.*)", ws_url)
        self.sock = socket.create_connection((m.group(1), int(m.group(2))), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {m.group(3)} HTTP/1.1\r\nHost: {m.group(1)}:{m.group(2)}\r\n"
                           "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                           f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(1)
            if not chunk:
                raise RuntimeError("DevTools closed the connection during the handshake")
            head += chunk
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise RuntimeError("DevTools refused the WebSocket: " + head.decode(errors="replace"))
        self.next_id = 0
        self.events = []

    def _recv_exact(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise RuntimeError("DevTools closed the connection")
            data += chunk
        return data

    def _send(self, text):
        payload = text.encode()
        mask = os.urandom(4)
        n = len(payload)
        header = bytes([0x81]) + (bytes([0x80 | n]) if n < 126 else
                                  bytes([0x80 | 126]) + struct.pack(">H", n) if n < 65536 else
                                  bytes([0x80 | 127]) + struct.pack(">Q", n))
        self.sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def receive(self):
        """The next message (a dict); continuation frames are joined, pings answered."""
        message = b""
        while True:
            b0, b1 = self._recv_exact(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._recv_exact(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._recv_exact(8))[0]
            data = self._recv_exact(n)
            opcode = b0 & 0x0F
            if opcode == 0x9:  # ping
                self.sock.sendall(bytes([0x8A, 0x80 | len(data)]) + b"\0\0\0\0" + data)
                continue
            if opcode == 0x8:
                raise RuntimeError("DevTools closed the connection")
            message += data
            if b0 & 0x80:
                return json.loads(message)

    def call(self, method, **params):
        self.next_id += 1
        call_id = self.next_id
        self._send(json.dumps({"id": call_id, "method": method, "params": params}))
        while True:
            msg = self.receive()
            if msg.get("id") == call_id:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})
            self.events.append(msg)

    def event(self, wait=1.0):
        """The next event, or None when none came within `wait` seconds."""
        if self.events:
            return self.events.pop(0)
        if not select.select([self.sock], [], [], wait)[0]:
            return None
        return self.receive()


def png_pixels(data):
    """(width, height, rows of RGB(A) bytes) of an 8-bit RGB or RGBA PNG, as Chromium writes them."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"PNG of depth {depth}, colour type {colour}: only 8-bit RGB(A) is read")
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 0xFF
            elif f == 2:
                line[i] = (line[i] + b) & 0xFF
            elif f == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 0xFF
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows


def blank_reason(png, region):
    """Why the picture inside `region` (x, y, w, h) looks blank, or None when it shows a scene."""
    width, height, bpp, rows = png_pixels(png)
    x0, y0, w, h = region
    colours, lum = set(), []
    for y in range(max(0, y0), min(height, y0 + h), 4):
        row = rows[y]
        for x in range(max(0, x0), min(width, x0 + w), 4):
            r, g, b = row[x * bpp], row[x * bpp + 1], row[x * bpp + 2]
            colours.add((r >> 3, g >> 3, b >> 3))
            lum.append(0.299 * r + 0.587 * g + 0.114 * b)
    if not lum:
        return "the canvas is outside the screenshot"
    mean = sum(lum) / len(lum)
    spread = (sum((v - mean) ** 2 for v in lum) / len(lum)) ** 0.5
    if len(colours) < 24 or spread < 6:
        return f"only {len(colours)} colours, brightness spread {spread:.1f}"
    return None

def wait_for(dt, pattern, seconds, lines):
    """The first console line matching `pattern` within `seconds` (collected into `lines`), or None."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        msg = dt.event() or {}
        if msg.get("method") == "Runtime.exceptionThrown":
            lines.append("exception: " + json.dumps(msg["params"]["exceptionDetails"])[:300])
            return None
        if msg.get("method") != "Runtime.consoleAPICalled":
            continue
        text = " ".join(str(arg.get("value", arg.get("description", ""))) for arg in msg["params"]["args"])
        lines.append(text)
        if m := re.search(pattern, text):
            return m
    return None


def finish(name, failures):
    """Prints each failure and exits 1, or says the test passed."""
    if failures:
        for f in failures:
            print(f"{name}: FAILED: " + f)
        sys.exit(1)
    print(f"{name}: passed")


def check_event_export(dt, levels_done, failures):
    """The page's event archive is what the A/B report reads: one player whose level ends are the levels
    the bot finished."""
    import report  # scripts/report.py
    packed = dt.call("Runtime.evaluate", awaitPromise=True, returnByValue=True, expression="""
        Module.fistfulEventArchive().arrayBuffer().then(function (b) {
          var bytes = new Uint8Array(b), text = '';
          for (var i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
          return btoa(text);
        })""")["result"]
    if "value" not in packed:
        failures.append(f"the page could not pack its events: {packed}")
        return
    with tempfile.TemporaryDirectory() as tmp:
        tar = os.path.join(tmp, "events.tar")
        with open(tar, "wb") as f:
            f.write(base64.b64decode(packed["value"]))
        root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
        players = report.load([tar], report.scramble_key(os.path.join(root, "assets")))
    if len(players) != 1:
        failures.append(f"the exported archive holds {len(players)} players, not 1")
        return
    figures = report.figures(players[0])
    if figures["levels_completed"] < levels_done or figures["hands_unlocked"] is None:
        failures.append(f"the exported events show {figures['levels_completed']} finished levels of "
                        f"{levels_done} and hands {figures['hands_unlocked']}")
    else:
        print(f"page_test: exported events: {len(players[0].lines)} lines, "
              f"{figures['levels_completed']} levels finished, progress file read")


def check_reload_and_input(dt, base_url, levels_done, failures):
    """Opens the page again in the same browser profile, without the bot and in development mode: the
    level counter must have come back from the browser storage, and a touch and a mouse click on the
    canvas must reach the engine at the screen pixels under them (bottom-left origin, back-buffer size)."""
    lines = []
    dt.call("Page.navigate", url=base_url + "?dev=1&seed=1&dt=0.0166667")
    level = wait_for(dt, r"^\[Main\.CoLevel\] (\d+)", 60, lines)
    if not level:
        failures.append("the reloaded page started no level; its last lines:\n  " + "\n  ".join(lines[-10:]))
        return
    if int(level.group(1)) < levels_done:
        failures.append(f"the reloaded page starts at level {level.group(1)}, not {levels_done}: "
                        "the progress did not survive in the browser storage")
    if not wait_for(dt, r"^web: first frame", 60, lines):
        failures.append("the reloaded page drew no frame")
        return
    if not dt.call("Runtime.evaluate", returnByValue=True,
                   expression="!!document.getElementById('export-events')")["result"]["value"]:
        failures.append("the development page (?dev=1) shows no Export events link")
    left, top, width, height = dt.call("Runtime.evaluate", returnByValue=True, expression=(
        "(function(){var r=document.getElementById('canvas').getBoundingClientRect();"
        "return [r.left, r.top, r.width, r.height];})()"))["result"]["value"]
    size = dt.call("Runtime.evaluate", returnByValue=True,
                   expression="[canvas.width, canvas.height]")["result"]["value"]

    def expected(x, y):
        return (round((x - left) * size[0] / width), round((height - 1 - (y - top)) * size[1] / height))

    cases = [  # (what the page is sent, where on the page, the log line's start)
        ("touch", left + width * 0.5, top + height * 0.5, "touch 1 began"),
        ("mouse", left + width * 0.25, top + height * 0.8, "mouse 0 down"),
    ]
    for kind, x, y, name in cases:
        if kind == "touch":
            dt.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
            dt.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        else:
            dt.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", clickCount=1)
            dt.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left", clickCount=1)
        got = wait_for(dt, r"^web: " + name + r" at (-?\d+),(-?\d+)", 20, lines)
        want = expected(x, y)
        if not got:
            failures.append(f"a {kind} press on the canvas never reached the engine")
        elif abs(int(got.group(1)) - want[0]) > 2 or abs(int(got.group(2)) - want[1]) > 2:
            failures.append(f"a {kind} press at page {x:.0f},{y:.0f} reached the engine at "
                            f"{got.group(1)},{got.group(2)}, not {want[0]},{want[1]}")
        else:
            print(f"page_test: {kind} at page {x:.0f},{y:.0f} -> screen {got.group(1)},{got.group(2)}")


def wait_page(b, condition, seconds):
    """Polls a JS expression in the page until it is truthy; its value, or None after `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            v = b.evaluate(condition)
        except RuntimeError:
            v = None
        if v:
            return v
        # Keep the event queue short while waiting.
        while b.dt.event(0.2):
            pass
    return None


class Browser:
    """The page served on 127.0.0.1 and a headless Chromium with one DevTools connection to its tab:
    `with Browser(page) as b: b.dt.call(...)`; b.url(query) is the page's address."""

    def __init__(self, page, window=(600, 1000), timeout=600, extra_flags=(), isolate=False):
        self.page, self.window, self.timeout, self.extra_flags = page, window, timeout, list(extra_flags)
        self.isolate = isolate

    def __enter__(self):
        chromium = shutil.which("chromium") or shutil.which("chromium-browser")
        if not chromium:
            sys.exit("page_test: no chromium on PATH (scripts/setup.sh --web installs it)")
        self.server = web_serve.make_server(self.page, 0, isolate=self.isolate)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.port = self.server.server_address[1]
        self.profile = tempfile.mkdtemp(prefix="fistful-chromium-")
        self.browser = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1", f"--user-data-dir={self.profile}",
             f"--window-size={self.window[0]},{self.window[1]}", "--no-first-run",
             "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
             *self.extra_flags, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            deadline = time.monotonic() + 60
            ws = None
            while ws is None:
                text = self.browser.stderr.readline()
                if not text and self.browser.poll() is not None:
                    raise RuntimeError("chromium exited before DevTools started")
                if m := re.search(r"DevTools listening on ws://127\.0\.0\.1:(\d+)/", text):
                    ws = int(m.group(1))
                if time.monotonic() > deadline:
                    raise RuntimeError("chromium did not start DevTools within 60 s")
            threading.Thread(target=lambda: [None for _ in self.browser.stderr], daemon=True).start()
            self.devtools_port = ws
            targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{ws}/json/list", timeout=10))
            target = next(t for t in targets if t.get("type") == "page")
            self.dt = DevTools(target["webSocketDebuggerUrl"], self.timeout)
            self.dt.call("Runtime.enable")
            self.dt.call("Page.enable")
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/index.html" + (("?" + query.lstrip("?&")) if query else "")

    def evaluate(self, expression, wait=False):
        return self.dt.call("Runtime.evaluate", returnByValue=True, awaitPromise=wait,
                            expression=expression)["result"].get("value")

    def __exit__(self, *exc):
        self.browser.terminate()
        try:
            self.browser.wait(10)
        except subprocess.TimeoutExpired:
            self.browser.kill()
        self.server.shutdown()
        shutil.rmtree(self.profile, ignore_errors=True)


def console_text(msg):
    """The text of a Runtime.consoleAPICalled event."""
    return " ".join(str(arg.get("value", arg.get("description", ""))) for arg in msg["params"]["args"])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", required=True, help="folder with index.html and the game's files")
    parser.add_argument("--levels", type=int, default=1)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=float(os.environ.get("FISTFUL_WEB_TEST_TIMEOUT", 600)))
    parser.add_argument("--query", default="", help="more of the page's options, e.g. '&size=270x480'")
    parser.add_argument("--verbose", action="store_true", help="print every console line of the page")
    parser.add_argument("--shot", default=None, help="where the screenshot goes (default: PAGE/page-test.png)")
    a = parser.parse_args()
    shot = a.shot or os.path.join(a.page, "page-test.png")
    failures = []
    with Browser(a.page, timeout=a.timeout, extra_flags=["--autoplay-policy=no-user-gesture-required"]) as b:
        dt = b.dt
        url = b.url(f"autoplay=1&levels={a.levels}&seed={a.seed}&dt=0.0166667{a.query}")
        opened = time.monotonic()
        dt.call("Page.navigate", url=url)
        print(f"page_test: opened {url}", flush=True)

        lines, first_frame, completed, play_shot, ended_wait = [], None, [], None, None
        deadline = opened + a.timeout
        while True:
            if time.monotonic() > deadline:
                failures.append(f"no level completed within {a.timeout:.0f} s")
                break
            if ended_wait and time.monotonic() > ended_wait:
                break
            msg = dt.event() or {}
            method = msg.get("method")
            # A picture of the level in play, a few seconds in.
            if first_frame and play_shot is None and time.monotonic() - first_frame > 4:
                play_shot = base64.b64decode(dt.call("Page.captureScreenshot", format="png")["data"])
            if method == "Runtime.exceptionThrown":
                d = msg["params"]["exceptionDetails"]
                failures.append("page exception: " + d.get("exception", {}).get("description", d.get("text", "")))
                break
            if method != "Runtime.consoleAPICalled":
                continue
            text = " ".join(str(arg.get("value", arg.get("description", ""))) for arg in msg["params"]["args"])
            lines.append(text)
            if a.verbose or text.startswith(("level ", "web: ", "error: ")):
                print("page: " + text, flush=True)
            if text.startswith("web: first frame"):
                first_frame = time.monotonic()
            if re.match(r"level \d+ completed ", text):
                completed.append(text)
            if text.startswith("web: the run ended"):
                break
            if len(completed) >= a.levels and not ended_wait:
                # The run ends at once after its last level; wait a little for its closing report.
                ended_wait = time.monotonic() + 15
            if text.startswith("web: ") and "could not" in text or text.startswith("web: This page"):
                failures.append(text)
                break
        if not completed:
            failures.append("the page reported no completed level; its last lines:\n  " +
                            "\n  ".join(lines[-15:]))
        final_shot = base64.b64decode(dt.call("Page.captureScreenshot", format="png")["data"])
        with open(shot, "wb") as f:
            f.write(play_shot or final_shot)
        with open(os.path.splitext(shot)[0] + "-end.png", "wb") as f:
            f.write(final_shot)
        rect = dt.call("Runtime.evaluate", returnByValue=True, expression=(
            "(function(){var r=document.getElementById('canvas').getBoundingClientRect();"
            "return [r.left*devicePixelRatio, r.top*devicePixelRatio, r.width*devicePixelRatio,"
            " r.height*devicePixelRatio].map(Math.round);})()"))["result"]["value"]
        if why := blank_reason(play_shot or final_shot, rect):
            failures.append(f"the screenshot {shot} looks blank: {why}")

        # The progress file reached IndexedDB (emscripten's IDBFS keeps one database per mount point).
        stored = dt.call("Runtime.evaluate", awaitPromise=True, returnByValue=True, expression="""
            new Promise(function (done) {
              var s = Module.fistfulStorage || {};
              var wait = function (n) {
                if ((s.syncing || !s.writes) && n > 0) return setTimeout(function () { wait(n - 1); }, 100);
                var open = indexedDB.open('/persistent');
                open.onerror = function () { done({writes: s.writes, keys: []}); };
                open.onsuccess = function () {
                  var tx = open.result.transaction(['FILE_DATA'], 'readonly');
                  var all = tx.objectStore('FILE_DATA').getAllKeys();
                  all.onsuccess = function () { done({writes: s.writes, keys: all.result}); };
                  all.onerror = function () { done({writes: s.writes, keys: []}); };
                };
              };
              wait(50);
            })""")["result"]["value"]
        if not any(k.endswith("/user_data.txt") for k in stored["keys"]):
            failures.append(f"no progress file in the browser storage (write-backs {stored['writes']}, "
                            f"stored {stored['keys']})")

        check_event_export(dt, len(completed), failures)

        figures = dt.call("Runtime.evaluate", returnByValue=True, expression=(
            "JSON.stringify({firstFrameMs: Math.round(fistfulPage.firstFrameMs),"
            " memoryMB: Math.round(Module.fistfulMemoryBytes() / 1048576)})"))["result"]["value"]
        work = [l for l in lines if l.startswith("web: frames")]
        print(f"page_test: figures {figures}; " + ("; ".join(work[-3:]) if work else "no work report yet"))
        print(f"page_test: screenshots {shot} and {os.path.splitext(shot)[0]}-end.png")
        check_reload_and_input(dt, url.split("?")[0], len(completed), failures)
    if failures:
        for f in failures:
            print("page_test: FAILED: " + f)
        print("page_test: failed")
        sys.exit(1)
    print(f"page_test: {completed[0]}")
    print("page_test: passed")


if __name__ == "__main__":
    main()
