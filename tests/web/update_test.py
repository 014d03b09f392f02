#!/usr/bin/env python3
"""A new build reaching a player who has the old one, in headless Chromium: the page is served as build A
until its offline copy is installed, then the same folder becomes build B (one changed file, the build
step's own finish run again: new version, new sw.js). The next visit still plays A from the offline copy,
must offer "A new version is ready. [Reload]", and after Reload must run B; the offline copy then holds B
only, and a visit with the network off starts B. Exit 0 when it all holds."""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_test import Browser, finish, wait_page  # noqa: E402

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
QUERY = "seed=1&dt=0.0166667&size=270x480"


def started(b, seconds=120):
    """The version of the build the page runs, once its first frame is drawn; None when it did not start."""
    return wait_page(b, "window.fistfulPage && fistfulPage.firstFrameMs !== null && fistfulPage.version", seconds)


def cached_versions(b):
    return json.loads(b.evaluate("caches.keys().then(function (k) { return JSON.stringify(k); })", wait=True))


def make_build_b(page):
    """Turns the copy of the page into the next build: the page script changes, the build step writes the
    new version into fistful-build.json and sw.js and compresses what changed."""
    # A second later at least, so the server's Last-Modified tells the new files from the old.
    time.sleep(1.1)
    with open(os.path.join(page, "fistful-page.js"), "a") as f:
        f.write("\n// the next build\n")
    # The build's python: Debian's carries brotli (as the build step finds it).
    python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
    subprocess.run([python, os.path.join(root, "engine/platform/web/page_files.py"), "finish",
                    "--out", page, "--sw-template", os.path.join(root, "engine/platform/web/shell/sw.js")],
                   check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(page, "fistful-build.json")) as f:
        return json.load(f)["version"]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", required=True, help="the built page (it is copied, never changed)")
    a = parser.parse_args()
    failures = []
    work = tempfile.mkdtemp(prefix="fistful-update-")
    page = os.path.join(work, "page")
    try:
        shutil.copytree(a.page, page, ignore=shutil.ignore_patterns("CMakeFiles", "*.cmake", "*.png.test"))
        with open(os.path.join(page, "fistful-build.json")) as f:
            version_a = json.load(f)["version"]
        with Browser(page, window=(360, 640), timeout=120) as b:
            b.dt.call("Page.navigate", url=b.url(QUERY))
            if started(b) != version_a:
                finish("update_test", [f"build A ({version_a}) did not start"])
            if not wait_page(b, "navigator.serviceWorker.controller ? 1 : 0", 60):
                finish("update_test", ["build A's offline copy was not installed"])
            version_b = make_build_b(page)
            print(f"update_test: build A {version_a} installed; the server now has build B {version_b}")

            b.dt.call("Page.navigate", url=b.url(QUERY))
            running = started(b)
            if running != version_a:
                failures.append(f"the visit after the new build ran {running}, not A from the offline copy")
            offered = wait_page(b, "!document.getElementById('update').hidden &&"
                                   " document.getElementById('update').textContent", 90)
            if not offered or "new version" not in offered:
                failures.append("the page never offered the new version")
                finish("update_test", failures)
            print(f"update_test: build A offers: {' '.join(offered.split())}")
            b.evaluate("fistfulPage.beforeReload = true; document.getElementById('update-button').click()")
            # The reload is a new page: the mark set on the old one is gone.
            if not wait_page(b, "window.fistfulPage && !fistfulPage.beforeReload ? 1 : 0", 60):
                failures.append("Reload did not reload the page")
            running = started(b)
            if running != version_b:
                failures.append(f"after Reload the page runs {running}, not build B")
            keys = cached_versions(b)
            if keys != ["fistful-" + version_b]:
                failures.append(f"after Reload the offline copies are {keys}, not build B's alone")
            print(f"update_test: after Reload the page runs {running}; offline copies {keys}")

            b.dt.call("Network.enable")
            b.dt.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                      uploadThroughput=-1)
            b.dt.call("Page.navigate", url=b.url(QUERY))
            running = started(b, 60)
            if running != version_b:
                failures.append(f"offline, the page started {running}, not build B")
            print(f"update_test: offline visit runs {running}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    finish("update_test", failures)


if __name__ == "__main__":
    main()
