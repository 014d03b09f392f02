"""The one PNG and WAV writer of the Python tools (content scripts and scripts/): no image library is
needed, and the same pixels always give the same bytes, so generated assets stay reproducible."""

import os
import struct
import wave
import zlib


def png_bytes(width, height, rows, colour_type=6, level=9):
    """An 8-bit PNG: `rows` are `height` byte strings of `width` pixels each (RGBA for colour type 6,
    RGB for 2), written unfiltered."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, level)) + chunk(b"IEND", b"")


def write_png(path, width, height, rows, colour_type=6, level=9):
    """Writes png_bytes(...) to `path`, making its folder."""
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, rows, colour_type, level))


def write_wav(path, rate, frames):
    """A 16-bit mono WAV of the integer samples `frames` (each within -32768..32767), making its folder."""
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", s) for s in frames))
