#!/usr/bin/env python3
"""Contact sheet of levels: screenshots of each level at its start and mid-play, tiled into one PNG.

    scripts/contact_sheet.py OUT.png LEVEL [LEVEL ...] [--frames 1,45,90] [--seed 1] [--build DIR]
                             [--table TableA] [--scale 4] [--jobs 4]

Each level is played by the bot from its own first frame (--level), once per frame count; a cell shows
the picture after that many frames, under the level's name (a quick level may already be over at the
last count: pass --frames to suit). Needs only the standard library.
"""

import argparse
import concurrent.futures
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "content"))
import media  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit, non-interlaced grey, RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 6: 4}.get(colour)
    if depth != 8 or interlace or channels is None:
        raise ValueError(f"{path}: only 8-bit grey, RGB or RGBA without interlacing")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        if channels == 3:
            rows.append(bytes(line))
        elif channels == 4:
            rows.append(bytes(b for j in range(0, stride, 4) for b in line[j:j + 3]))
        else:
            rows.append(bytes(v for v in line for _ in range(3)))
    return width, height, rows


def write_png(path, width, height, rows):
    media.write_png(path, width, height, rows, colour_type=2, level=6)


# 3x5 digits and capitals for the captions.
GLYPHS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111", "A": "010101111101101", "B": "110101110101110",
    "C": "011100100100011", "D": "110101101101110", "E": "111100110100111", "F": "111100110100100",
    "G": "011100101101011", "H": "101101111101101", "I": "111010010010111", "J": "001001001101010",
    "K": "101101110101101", "L": "100100100100111", "M": "101111111101101", "N": "110101101101101",
    "O": "010101101101010", "P": "110101110100100", "Q": "010101101110011", "R": "110101110101101",
    "S": "011100010001110", "T": "111010010010010", "U": "101101101101111", "V": "101101101101010",
    "W": "101101111111101", "X": "101101010101101", "Y": "101101010010010", "Z": "111001010100111",
    "_": "000000000000111", "-": "000000111000000", " ": "000000000000000",
}


def shrink(image, scale):
    width, height, rows = image
    w, h = width // scale, height // scale
    out = []
    for y in range(h):
        row = rows[y * scale]
        out.append(bytes(b for x in range(w) for b in row[x * scale * 3:x * scale * 3 + 3]))
    return w, h, out


def caption_rows(text, width, pixel=2):
    height = 7 * pixel
    rows = [bytearray(b"\x20" * (width * 3)) for _ in range(height)]
    x0 = 2
    for ch in text.upper():
        glyph = GLYPHS.get(ch, GLYPHS["-"])
        for gy in range(5):
            for gx in range(3):
                if glyph[gy * 3 + gx] == "1":
                    for py in range(pixel):
                        for px in range(pixel):
                            x, y = x0 + gx * pixel + px, pixel + gy * pixel + py
                            if x < width:
                                rows[y][x * 3:x * 3 + 3] = b"\xff\xff\xff"
        x0 += 4 * pixel
    return rows


def shoot(exe, level, frames, args, folder):
    shot = os.path.join(folder, f"{level}-{frames}.png")
    data = tempfile.mkdtemp(dir=folder)
    cmd = [exe, "--headless", "--autoplay", "--level", level, "--frames", str(frames), "--seed", str(args.seed),
           "--dt", "0.0166667", "--ab", f"LevelTable={args.table}", "--data-dir", data, "--screenshot", shot]
    result = subprocess.run(cmd, capture_output=True, text=True, timeout=600,
                            env=dict(os.environ, LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "2")))
    if "has no level" in result.stderr:
        raise RuntimeError(f"the table {args.table} has no level {level}")
    if result.returncode != 0 or not os.path.exists(shot):
        raise RuntimeError(f"{level} at frame {frames}: exit {result.returncode}\n{result.stderr[-800:]}")
    return shot


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("levels", nargs="+")
    parser.add_argument("--frames", default="1,45,90", help="frame counts, comma-separated (default 1,45,90)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--table", default="TableA")
    parser.add_argument("--scale", type=int, default=4, help="each picture shrunk by this factor")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--build", default=os.environ.get("FISTFUL_BUILD_DIR", os.path.join(ROOT, "build")))
    args = parser.parse_args()
    exe = os.path.join(args.build, "app", "fistful")
    if not os.access(exe, os.X_OK):
        sys.exit(f"contact_sheet: {exe} is missing; build first (scripts/build.sh)")
    frames = [int(f) for f in args.frames.split(",")]
    with tempfile.TemporaryDirectory() as folder:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            jobs = {(lv, f): pool.submit(shoot, exe, lv, f, args, folder) for lv in args.levels for f in frames}
            cells = {key: shrink(read_png(job.result()), args.scale) for key, job in jobs.items()}
    cw, ch, _ = next(iter(cells.values()))
    gap, caption = 4, 14
    width = len(frames) * (cw + gap) + gap
    rows = []
    for level in args.levels:
        rows.append(bytearray(b"\x20" * (width * 3)))
        for line in caption_rows(level, width):
            rows.append(line)
        for y in range(ch):
            line = bytearray(b"\x20" * (width * 3))
            for i, f in enumerate(frames):
                w, h, picture = cells[(level, f)]
                if y < h:
                    x = gap + i * (cw + gap)
                    line[x * 3:x * 3 + w * 3] = picture[y]
            rows.append(line)
        for _ in range(gap):
            rows.append(bytearray(b"\x20" * (width * 3)))
    write_png(args.out, width, len(rows), rows)
    print(f"{args.out}: {len(args.levels)} levels x {len(frames)} pictures")


if __name__ == "__main__":
    try:
        main()
    except (RuntimeError, ValueError, subprocess.TimeoutExpired) as error:
        sys.exit(f"contact_sheet: {error}")
