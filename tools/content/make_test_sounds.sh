#!/usr/bin/env bash
# Makes the small sound fixtures of the audio tests: a 0.5 s 440 Hz mono tone as Ogg Vorbis.
# Needs oggenc (Debian package vorbis-tools); only for regenerating, not for building or testing.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/tests/engine/audio/data"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 - "$tmp/tone.wav" <<'PY'
import math, struct, sys, wave
rate = 22050
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(rate)
    w.writeframes(b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 440 * i / rate)))
                           for i in range(rate // 2)))
PY
oggenc -Q -q 0 -o "$out/tone.ogg" "$tmp/tone.wav"
echo "wrote $out/tone.ogg"
