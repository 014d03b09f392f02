"""Short synthesised sound effects (16-bit mono WAV, 22050 Hz), reproducible from a fixed seed."""

import math
import random
import struct
import wave

RATE = 22050


def write(path, samples):
    peak = max(1e-6, max(abs(s) for s in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(32000 * s / peak * 0.9)) for s in samples))


def envelope(t, attack, decay):
    return min(1.0, t / attack) * math.exp(-t / decay) if attack > 0 else math.exp(-t / decay)


def whoosh_punch(seed=1):
    """The punch: a filtered noise swoosh ending in a low thump."""
    rng = random.Random(seed)
    n = int(RATE * 0.28)
    out, lp = [], 0.0
    for i in range(n):
        t = i / RATE
        lp += (rng.uniform(-1, 1) - lp) * (0.05 + 0.4 * t)
        thump = math.sin(2 * math.pi * (90 - 120 * t) * t) * envelope(max(0.0, t - 0.08), 0.002, 0.06) if t > 0.08 else 0
        out.append(lp * envelope(t, 0.03, 0.08) * 1.5 + thump)
    return out


def thud(seed=2, pitch=1.0):
    """A body hit: a short, low, noisy knock."""
    rng = random.Random(seed)
    n = int(RATE * 0.22)
    out, lp = [], 0.0
    for i in range(n):
        t = i / RATE
        lp += (rng.uniform(-1, 1) - lp) * 0.2
        tone = math.sin(2 * math.pi * 70 * pitch * t * (1 - 1.5 * t))
        out.append((tone * 0.8 + lp * 0.6) * envelope(t, 0.001, 0.05))
    return out


def oof(seed=3, base=420.0):
    """A cartoon "oof": a falling squeaky voice with vibrato."""
    rng = random.Random(seed)
    n = int(RATE * 0.45)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = base * (1.0 - 0.9 * t) * (1 + 0.04 * math.sin(2 * math.pi * 18 * t))
        phase += 2 * math.pi * f / RATE
        voice = math.sin(phase) + 0.35 * math.sin(2 * phase) + 0.15 * math.sin(3 * phase)
        out.append(voice * envelope(t, 0.01, 0.16) + rng.uniform(-0.05, 0.05) * envelope(t, 0.0, 0.05))
    return out


def crash(seed=4):
    """Something breaking: bright noise with a few ringing partials."""
    rng = random.Random(seed)
    n = int(RATE * 0.5)
    partials = [(rng.uniform(900, 3200), rng.uniform(0.05, 0.2)) for _ in range(6)]
    out = []
    for i in range(n):
        t = i / RATE
        ring = sum(math.sin(2 * math.pi * f * t) * math.exp(-t / d) for f, d in partials) / 6
        out.append(rng.uniform(-1, 1) * envelope(t, 0.001, 0.07) + ring)
    return out


def generate(folder):
    write(f"{folder}/Punch.wav", whoosh_punch())
    write(f"{folder}/EnemyHit.wav", thud())
    for k, base in enumerate([420.0, 520.0, 360.0]):
        write(f"{folder}/EnemyDead{k + 1}.wav", oof(10 + k, base))
    write(f"{folder}/Break.wav", crash())
