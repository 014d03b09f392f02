#!/usr/bin/env python3
"""How the browser build reaches a player, in headless Chromium:
  1. a first visit over an emulated link (default 10 Mbit/s, 40 ms): bytes over the wire (compressed, as
     the DevTools network log counts them) until the first frame and in all, and the first frame's time
     since the address was opened;
  2. a second visit with the network off: the offline copy must start the game;
  3. the page inside another site's iframe (a portal), without cross-origin isolation: it must play a
     level;
  4. with --shots DIR, screenshots of phones: 360x640, 412x915, 1080x1920 (360x640 at DPR 3) and 640x360
     (a phone on its side).
Prints the figures (and writes them as JSON with --json). Exit 1 when a check fails."""
import argparse
import base64
import functools
import http.server
import json
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_test import Browser, blank_reason, wait_page  # noqa: E402


def first_visit(b, mbit, latency_ms):
    dt = b.dt
    dt.call("Network.enable")
    dt.call("Network.emulateNetworkConditions", offline=False, latency=latency_ms,
            downloadThroughput=mbit * 1e6 / 8, uploadThroughput=mbit * 1e6 / 8)
    dt.events.clear()
    dt.call("Page.navigate", url=b.url())
    wire, first_frame_wire, seen_first = {}, None, False
    deadline = time.monotonic() + 120
    first_frame = None
    while time.monotonic() < deadline:
        msg = dt.event(0.5) or {}
        method = msg.get("method")
        if method == "Network.loadingFinished":
            wire[msg["params"]["requestId"]] = msg["params"]["encodedDataLength"]
        elif method == "Network.responseReceived":
            r = msg["params"]["response"]
            wire.setdefault("url:" + msg["params"]["requestId"], r["url"].split("/")[-1])
        elif method == "Runtime.consoleAPICalled" and not seen_first:
            text = " ".join(str(a.get("value", "")) for a in msg["params"]["args"])
            if text.startswith("web: first frame"):
                seen_first = True
                first_frame_wire = sum(v for k, v in wire.items() if not str(k).startswith("url:"))
                first_frame = b.evaluate("fistfulPage.firstFrameSinceNavigationMs")
                # The offline copy fills after the first frame: wait for it, counting its bytes too.
                settle = time.monotonic() + 60
                while time.monotonic() < settle:
                    ready = b.evaluate("navigator.serviceWorker && navigator.serviceWorker.controller ? 1 : 0")
                    if ready:
                        break
                    m = dt.event(0.5) or {}
                    if m.get("method") == "Network.loadingFinished":
                        wire[m["params"]["requestId"]] = m["params"]["encodedDataLength"]
                break
        if method == "Runtime.exceptionThrown":
            break
    while (m := dt.event(1.0)):
        if m.get("method") == "Network.loadingFinished":
            wire[m["params"]["requestId"]] = m["params"]["encodedDataLength"]
    total = sum(v for k, v in wire.items() if not str(k).startswith("url:"))
    per_file = {}
    for k, v in wire.items():
        if not str(k).startswith("url:"):
            name = wire.get("url:" + k, "?")
            per_file[name] = per_file.get(name, 0) + v
    dt.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
            uploadThroughput=-1)
    return {"first_frame_ms": first_frame, "bytes_to_first_frame": first_frame_wire, "bytes_total": total,
            "per_file": per_file}


def offline_visit(b):
    dt = b.dt
    controlled = wait_page(b, "navigator.serviceWorker.controller ? 1 : 0", 60)
    dt.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
            uploadThroughput=-1)
    dt.call("Page.navigate", url=b.url())
    ok = wait_page(b, "window.fistfulPage && (fistfulPage.firstFrameMs !== null || fistfulPage.failed) ?"
                      " JSON.stringify([fistfulPage.firstFrameMs, fistfulPage.failed]) : null", 60)
    dt.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
            uploadThroughput=-1)
    first, failed = json.loads(ok) if ok else (None, "no first frame within 60 s")
    return {"controlled_before": bool(controlled), "first_frame_ms": first, "failed": failed}


class PortalHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = (f"<!doctype html><title>portal</title><body style='margin:0;background:#333'>"
                f"<iframe id=game src='{self.server.game_url}' style='display:block;width:360px;height:640px;border:0'"
                f" allow='autoplay; fullscreen'></iframe><script>window.heard=[];"
                f"addEventListener('message',function(e){{if(e.data&&e.data.fistful)heard.push(e.data.fistful);}});"
                f"</script></body>").encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def iframe_visit(b):
    """The game at 127.0.0.1 inside a page of another site (localhost), neither isolated."""
    portal = http.server.ThreadingHTTPServer(("127.0.0.1", 0), PortalHandler)
    portal.game_url = b.url("autoplay=1&levels=1&seed=1&dt=0.0166667&size=270x480")
    threading.Thread(target=portal.serve_forever, daemon=True).start()
    try:
        b.dt.call("Page.navigate", url=f"http://localhost:{portal.server_address[1]}/")
        wait_page(b, "window.heard && heard.indexOf('first frame') >= 0", 240)
        time.sleep(4)
        shot = base64.b64decode(b.dt.call("Page.captureScreenshot", format="png")["data"])
        heard = wait_page(b, "window.heard && heard.some(function(t){return / completed /.test(t);}) ?"
                             " JSON.stringify(heard) : null", 240)
        isolated = b.evaluate("self.crossOriginIsolated")
        return {"heard": json.loads(heard) if heard else b.evaluate("JSON.stringify(window.heard||[])"),
                "played": bool(heard), "portal_isolated": isolated}, shot
    finally:
        portal.shutdown()


SHOTS = [  # name, CSS width, height, device pixel ratio, touch
    ("360x640", 360, 640, 1, True),
    ("412x915", 412, 915, 1, True),
    ("1080x1920-dpr3", 360, 640, 3, True),
    ("640x360", 640, 360, 1, True),
    ("640x360-desktop", 640, 360, 1, False),
]


def screenshots(page, out):
    os.makedirs(out, exist_ok=True)
    report = []
    for name, w, h, dpr, touch in SHOTS:
        with Browser(page, window=(w, h), timeout=120,
                     extra_flags=["--autoplay-policy=no-user-gesture-required"]) as b:
            b.dt.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=dpr, mobile=touch)
            b.dt.call("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5)
            b.dt.call("Page.navigate", url=b.url("autoplay=1&seed=1"))
            wait_page(b, "window.fistfulPage && fistfulPage.firstFrameMs !== null", 120)
            time.sleep(6)
            png = base64.b64decode(b.dt.call("Page.captureScreenshot", format="png")["data"])
            path = os.path.join(out, f"web-{name}.png")
            with open(path, "wb") as f:
                f.write(png)
            info = json.loads(b.evaluate(
                "JSON.stringify({canvas: [canvas.width, canvas.height], box: (function(){"
                "var r = canvas.getBoundingClientRect(); return [r.width, r.height];})(),"
                " view: [innerWidth, innerHeight], dpr: devicePixelRatio,"
                " turn: !document.getElementById('turn').hidden})"))
            info["name"], info["file"] = name, path
            info["blank"] = blank_reason(png, (0, 0, w * dpr, h * dpr))
            report.append(info)
            print(f"delivery: shot {path}: {info}")
    return report


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", required=True)
    parser.add_argument("--mbit", type=float, default=10)
    parser.add_argument("--latency", type=float, default=40)
    parser.add_argument("--shots", default=None, help="folder for the phone screenshots")
    parser.add_argument("--json", default=None)
    parser.add_argument("--network-only", action="store_true", help="only the first visit's figures")
    a = parser.parse_args()
    result, failures = {}, []
    with Browser(a.page, window=(412, 915), timeout=120) as b:
        result["network"] = first_visit(b, a.mbit, a.latency)
        n = result["network"]
        print(f"delivery: first visit at {a.mbit:g} Mbit/s, {a.latency:g} ms: first frame "
              f"{n['first_frame_ms'] and round(n['first_frame_ms'])} ms, {n['bytes_to_first_frame']} bytes before it, "
              f"{n['bytes_total']} in all; per file {n['per_file']}")
        if not n["first_frame_ms"]:
            failures.append("the first visit drew no frame")
        if a.network_only:
            sys.exit(1 if failures else 0)
        result["offline"] = offline_visit(b)
        print(f"delivery: second visit offline: {result['offline']}")
        if not result["offline"]["first_frame_ms"]:
            failures.append(f"the offline visit did not start: {result['offline']['failed']}")
    with Browser(a.page, window=(400, 700), timeout=120,
                 extra_flags=["--autoplay-policy=no-user-gesture-required"]) as b:
        result["iframe"], shot = iframe_visit(b)
        print(f"delivery: inside another site's iframe: {result['iframe']}")
        if a.shots:
            os.makedirs(a.shots, exist_ok=True)
            with open(os.path.join(a.shots, "web-iframe.png"), "wb") as f:
                f.write(shot)
        if not result["iframe"]["played"]:
            failures.append("the page in an iframe finished no level")
    if a.shots:
        result["shots"] = screenshots(a.page, a.shots)
    if a.json:
        with open(a.json, "w") as f:
            json.dump(result, f, indent=2)
    for f in failures:
        print("delivery: FAILED: " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
