#!/usr/bin/env python3
"""The browser page's generated files.

  page_files.py fonts --out DIR FONT.ttf...  each font cut to the glyphs the game's atlases bake
  page_files.py finish --out DIR --sw-template FILE [--threads]
      the install manifest and icons, the build's version and file sizes (fistful-build.json, which the
      loading bar counts against), the offline cache worker (sw.js) for that version, and a gzip and a
      brotli copy of every file the page loads, for the server to send when the browser accepts them.
"""
import argparse
import gzip
import hashlib
import json
import math
import os
import struct
import sys
import zlib

# What engine/ui/Font.cpp bakes: ASCII, Latin-1 and the dashes and quotes.
BAKED = list(range(32, 127)) + list(range(160, 256)) + list(range(0x2010, 0x2020))
# The page's files in the order the loader asks for them; the first four are the game.
GAME = ["fistful.wasm", "fistful.data", "fistful.js", "fistful-data.js"]
SHELL = ["index.html", "fistful-page.js", "fistful-page.css", "manifest.webmanifest",
         "icon-192.png", "icon-512.png", "favicon.ico"]
NAME = "Fistful"


def cut_fonts(out, fonts):
    from fontTools import subset
    os.makedirs(out, exist_ok=True)
    for font in fonts:
        options = subset.Options()
        options.hinting = False        # stb_truetype rasterises without hints
        options.legacy_kern = True     # stb_truetype reads the old kern table
        options.layout_features = ["kern"]
        options.name_IDs = ["*"]
        options.notdef_outline = True
        face = subset.load_font(font, options)
        sub = subset.Subsetter(options)
        sub.populate(unicodes=BAKED)
        sub.subset(face)
        target = os.path.join(out, os.path.basename(font))
        subset.save_font(face, target + ".tmp", options)
        os.replace(target + ".tmp", target)
        print(f"page_files: {os.path.basename(font)} {os.path.getsize(font)} -> {os.path.getsize(target)} bytes")


# --- icons --------------------------------------------------------------------------------------------

def png(width, height, rgba):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rounded_box(x, y, cx, cy, hw, hh, r):
    """Signed distance from (x, y) to a box of half size hw, hh with corner radius r."""
    qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def icon(size, maskable_margin=0.0):
    """A raised fist, dark on a warm square: the game's one-finger punch, readable at 32 pixels."""
    samples = 3
    rgba = bytearray(size * size * 4)
    m = maskable_margin
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    if rounded_box(x, y, 0.5, 0.5, 0.5, 0.5, 0.0 if m else 0.2) > 0:
                        continue
                    # Background: yellow at the top into orange.
                    t = y
                    colour = (255, int(198 - 70 * t), int(64 - 40 * t))
                    # The fist, scaled into the safe zone.
                    u, v = (x - 0.5) / (1 - 2 * m) + 0.5, (y - 0.5) / (1 - 2 * m) + 0.5
                    d = rounded_box(u, v, 0.5, 0.6, 0.22, 0.16, 0.06)
                    for k in range(4):
                        d = min(d, math.hypot(u - (0.335 + k * 0.11), v - 0.43) - 0.065)
                    d = min(d, rounded_box(u, v, 0.46, 0.56, 0.2, 0.055, 0.055))  # the thumb
                    d = min(d, rounded_box(u, v, 0.5, 0.82, 0.13, 0.1, 0.03))     # the wrist
                    if d < 0:
                        colour = (43, 47, 58)
                        # Knuckle creases: light lines between the fingers and above the thumb.
                        crease = min(abs(rounded_box(u, v, 0.46, 0.56, 0.2, 0.055, 0.055)),
                                     *[abs(u - (0.39 + k * 0.11)) + max(0, abs(v - 0.45) - 0.05)
                                       for k in range(3)])
                        if crease < 0.012 and v < 0.62:
                            colour = (255, 236, 180)
                    acc[0] += colour[0]
                    acc[1] += colour[1]
                    acc[2] += colour[2]
                    acc[3] += 255
            n = samples * samples
            i = (py * size + px) * 4
            alpha = acc[3] / n
            for c in range(3):
                rgba[i + c] = int(acc[c] / max(1, acc[3] / 255)) if acc[3] else 0
            rgba[i + 3] = int(alpha)
    return png(size, size, rgba)


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def write_icons(out):
    # Drawn once: they depend on nothing but this script.
    stamp = os.path.join(out, "icon-512.png")
    if os.path.exists(stamp) and os.path.getmtime(stamp) >= os.path.getmtime(__file__):
        return
    write_if_changed(os.path.join(out, "icon-192.png"), icon(192))
    write_if_changed(os.path.join(out, "icon-512.png"), icon(512))
    write_if_changed(os.path.join(out, "icon-maskable-512.png"), icon(512, 0.1))
    small = icon(32)
    # An ICO holding one PNG image.
    ico = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 32, 32, 0, 0, 1, 32, len(small), 22) + small
    write_if_changed(os.path.join(out, "favicon.ico"), ico)


def manifest():
    return json.dumps({
        "name": NAME,
        "short_name": NAME,
        "description": "A one-finger physics brawler: punch, grab and throw your way through the levels.",
        "start_url": "./index.html",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "background_color": "#1d2330",
        "theme_color": "#1d2330",
        "icons": [
            {"src": "icon-192.png", "sizes": "192x192", "type": "image/png"},
            {"src": "icon-512.png", "sizes": "512x512", "type": "image/png"},
            {"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
        ],
    }, indent=2).encode()


def compress(path):
    """PATH.gz and PATH.br beside PATH, unless they are newer already."""
    import brotli
    with open(path, "rb") as f:
        data = None
        for suffix, pack in ((".gz", lambda d: gzip.compress(d, 9, mtime=0)),
                             (".br", lambda d: brotli.compress(d, quality=11))):
            target = path + suffix
            if os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(path):
                continue
            if data is None:
                data = f.read()
            write_if_changed(target, pack(data))


def finish(out, sw_template, threads):
    write_icons(out)
    write_if_changed(os.path.join(out, "manifest.webmanifest"), manifest())
    game = GAME + (["fistful.worker.js"] if threads else [])
    shell = SHELL + ["icon-maskable-512.png"]
    files = game + shell
    missing = [f for f in files if not os.path.exists(os.path.join(out, f))]
    if missing:
        sys.exit(f"page_files: missing in {out}: {', '.join(missing)}")
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(out, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    version = digest.hexdigest()[:12]
    build = {"version": version, "threads": threads,
             "sizes": {name: os.path.getsize(os.path.join(out, name)) for name in game}}
    write_if_changed(os.path.join(out, "fistful-build.json"), json.dumps(build, indent=2).encode())
    with open(sw_template) as f:
        sw = f.read()
    sw = sw.replace("__VERSION__", version).replace("__FILES__", json.dumps(files + ["fistful-build.json"]))
    write_if_changed(os.path.join(out, "sw.js"), sw.encode())
    for name in files + ["fistful-build.json", "sw.js"]:
        if name.endswith(".png") or name.endswith(".ico"):
            continue  # already compressed
        compress(os.path.join(out, name))
    total = {s: sum(os.path.getsize(os.path.join(out, n + s)) for n in game) for s in ("", ".gz", ".br")}
    print(f"page_files: build {version}: the game's files {total[''] / 1e6:.2f} MB, "
          f"gzip {total['.gz'] / 1e6:.2f} MB, brotli {total['.br'] / 1e6:.2f} MB")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    f = sub.add_parser("fonts")
    f.add_argument("--out", required=True)
    f.add_argument("fonts", nargs="+")
    n = sub.add_parser("finish")
    n.add_argument("--out", required=True)
    n.add_argument("--sw-template", required=True)
    n.add_argument("--threads", action="store_true")
    a = parser.parse_args()
    if a.command == "fonts":
        cut_fonts(a.out, a.fonts)
    else:
        finish(a.out, a.sw_template, a.threads)


if __name__ == "__main__":
    main()
