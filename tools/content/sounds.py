"""Synthesised sounds (16-bit mono WAV, 22050 Hz), reproducible from fixed seeds: the punch, body hits,
breaking, the enemies' cries, the clear jingle, the button click and the background music loop. The music
is the one long clip: it is stored as Ogg Vorbis (oggenc, from vorbis-tools), a tenth of its WAV size.

Everything is built from a few pieces: envelopes, noise through a state-variable filter (so a swoosh
is noise whose band sweeps), sines whose pitch falls (thumps), and a buzzy source through two formant
filters (the cartoon voices).
"""

import math
import os
import random
import shutil
import subprocess
import tempfile

import media

RATE = 22050
TAU = 2 * math.pi


def write(path, samples, peak_level=0.9):
    peak = max(1e-6, max(abs(s) for s in samples))
    gain = 32000 * peak_level / peak
    media.write_wav(path, RATE, [int(s * gain) for s in samples])


def write_ogg(path, samples, peak_level=0.9):
    """`samples` as Ogg Vorbis at `path`; a fixed stream serial keeps the file the same on every run."""
    oggenc = shutil.which("oggenc")
    if not oggenc:
        raise SystemExit("sounds: oggenc is missing (scripts/setup.sh installs vorbis-tools)")
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "clip.wav")
        write(wav, samples, peak_level)
        subprocess.run([oggenc, "--quiet", "--quality=3", "--serial=1", "--discard-comments", "-o", path, wav],
                       check=True)


def envelope(t, attack, decay):
    """A linear attack into an exponential decay."""
    if t < 0:
        return 0.0
    return min(1.0, t / attack) * math.exp(-t / decay) if attack > 0 else math.exp(-t / decay)


class Filter:
    """A state-variable filter; step() returns (low, band, high) for one sample."""

    def __init__(self, q=0.7):
        self.low = self.band = 0.0
        self.damp = 1.0 / q

    def step(self, x, freq):
        f = 2 * math.sin(math.pi * min(freq, RATE / 6) / RATE)
        high = x - self.low - self.damp * self.band
        self.band += f * high
        self.low += f * self.band
        return self.low, self.band, high


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def thump(length, f0, f1, decay, delay=0.0):
    """A sine whose pitch falls exponentially from f0 to f1: the body of a knock."""
    out, phase = [], 0.0
    for i in range(int(RATE * length)):
        t = i / RATE - delay
        if t < 0:
            out.append(0.0)
            continue
        f = f1 + (f0 - f1) * math.exp(-t / 0.04)
        phase += TAU * f / RATE
        out.append(math.sin(phase) * envelope(t, 0.001, decay))
    return out


def noise_band(rng, length, freq_at, q, env_at, kind=1):
    """Noise through a filter whose centre follows freq_at(t); kind 0 low, 1 band, 2 high."""
    flt, out = Filter(q), []
    for i in range(int(RATE * length)):
        t = i / RATE
        out.append(flt.step(rng.uniform(-1, 1), freq_at(t))[kind] * env_at(t))
    return out


def punch(seed=1):
    """The punch: an air swoosh whose band rises and falls, then a dull low thump and a skin slap."""
    rng = random.Random(seed)
    swoosh = noise_band(rng, 0.16, lambda t: 400 + 2600 * math.sin(math.pi * min(1.0, t / 0.14)), 1.6,
                        lambda t: math.sin(math.pi * min(1.0, t / 0.15)) ** 2 * 0.8)
    hit_at = 0.12
    body = thump(0.34, 150, 48, 0.09, hit_at)
    slap = [0.0] * int(RATE * hit_at) + noise_band(rng, 0.05, lambda t: 2200, 1.2,
                                                   lambda t: envelope(t, 0.0005, 0.012) * 0.9)
    return mix(swoosh, body, slap)


def body_hit(seed=2, pitch=1.0):
    """An enemy hit: a sharp smack on top of a short meaty knock."""
    rng = random.Random(seed)
    smack = noise_band(rng, 0.08, lambda t: 1700 * pitch, 1.0, lambda t: envelope(t, 0.0005, 0.018))
    knock = thump(0.26, 210 * pitch, 70 * pitch, 0.07)
    meat = noise_band(rng, 0.2, lambda t: 380 * pitch, 2.0, lambda t: envelope(t, 0.002, 0.05) * 0.6)
    return mix(smack, [k * 0.9 for k in knock], meat)


def voice(seed, length, pitch_at, formants, env_at, breath=0.08):
    """A buzzy source (a few harmonics with vibrato) through two formant band-passes."""
    rng = random.Random(seed)
    f1, f2 = Filter(5.0), Filter(6.0)
    out, phase = [], 0.0
    for i in range(int(RATE * length)):
        t = i / RATE
        f = pitch_at(t) * (1 + 0.025 * math.sin(TAU * 6.5 * t))
        phase += TAU * f / RATE
        src = sum(math.sin(k * phase) / k for k in range(1, 9)) + rng.uniform(-breath, breath)
        a, b = formants(t)
        out.append((f1.step(src, a)[1] + 0.7 * f2.step(src, b)[1]) * env_at(t))
    return out


def cry(kind, seed):
    """The enemies' cries on defeat: an "oof", an "ow!" and a falling "waaah"."""
    if kind == 0:  # oof: short, dropping, closed vowel
        return voice(seed, 0.34, lambda t: 330 * (1 - 0.9 * t), lambda t: (450, 850),
                     lambda t: envelope(t, 0.012, 0.12))
    if kind == 1:  # ow: up then down, opening from o to a
        return voice(seed, 0.42, lambda t: 380 + 160 * math.sin(math.pi * min(1.0, t / 0.3)),
                     lambda t: (500 + 400 * min(1.0, t / 0.2), 900 + 300 * min(1.0, t / 0.2)),
                     lambda t: envelope(t, 0.02, 0.16))
    if kind == 3:  # ugh: a low grunt with a rough edge
        return voice(seed, 0.3, lambda t: 190 * (1 - 0.5 * t), lambda t: (400, 700),
                     lambda t: envelope(t, 0.01, 0.09), breath=0.3)
    if kind == 4:  # yip: a quick high yelp
        return voice(seed, 0.22, lambda t: 620 + 300 * math.sin(math.pi * min(1.0, t / 0.12)),
                     lambda t: (900, 1900), lambda t: envelope(t, 0.006, 0.07))
    # waaah: a long falling wail
    return voice(seed, 0.7, lambda t: 520 * (1 - 0.55 * t), lambda t: (780, 1250),
                 lambda t: min(1.0, t / 0.03) * max(0.0, 1 - t / 0.7) ** 1.5)


def body_thud(seed, weight=1.0):
    """A body landing: a heavy low drop, a cloth-and-dust scuff and a short rattle of limbs after it."""
    rng = random.Random(seed)
    drop = thump(0.45, 120 / weight, 38 / weight, 0.11 * weight)
    scuff = noise_band(rng, 0.25, lambda t: 600 - 300 * min(1.0, t / 0.2), 1.2,
                       lambda t: envelope(t, 0.003, 0.06) * 0.7)
    rattle = [0.0] * int(RATE * 0.07) + thump(0.2, 170 / weight, 60 / weight, 0.04)
    return mix([d * 1.1 for d in drop], scuff, [r * 0.45 for r in rattle])


def crash(seed=4):
    """Something breaking: a crack, a low thud, then splinters and debris ticks scattering."""
    rng = random.Random(seed)
    n = int(RATE * 0.6)
    out = mix(noise_band(rng, 0.08, lambda t: 3000, 0.8, lambda t: envelope(t, 0.0003, 0.015)),
              [0.8 * s for s in thump(0.3, 120, 55, 0.08)])
    out += [0.0] * (n - len(out))
    for _ in range(14):
        start = int(RATE * (0.01 + rng.expovariate(1 / 0.09)))
        centre, q = rng.uniform(900, 4500), rng.uniform(2, 6)
        size = rng.uniform(0.3, 1.0)
        tick = noise_band(rng, 0.05, lambda t, c=centre: c, q, lambda t, s=size: envelope(t, 0.0003, 0.01) * s)
        for i, s in enumerate(tick):
            if start + i < n:
                out[start + i] += s * 1.6
    return out


def tone(freq, t, bright=0.3):
    """A bell-ish mallet: the fundamental, an octave and a slightly sharp twelfth."""
    return math.sin(TAU * freq * t) + bright * math.sin(TAU * 2 * freq * t) + 0.15 * math.sin(TAU * 3.01 * freq * t)


def jingle():
    """The clear jingle: a rising arpeggio, a held major chord and a sparkle on top."""
    notes = [(523.25, 0.0, 0.12), (659.25, 0.1, 0.12), (783.99, 0.2, 0.12), (1046.5, 0.3, 0.5)]
    chord = [523.25, 659.25, 783.99]
    rng = random.Random(7)
    out = []
    for i in range(int(RATE * 1.1)):
        t = i / RATE
        v = 0.0
        for freq, start, decay in notes:
            if t >= start:
                v += tone(freq, t - start) * envelope(t - start, 0.004, decay)
        if t >= 0.3:
            v += 0.35 * sum(tone(f, t - 0.3, 0.1) for f in chord) * envelope(t - 0.3, 0.02, 0.35)
        out.append(v)
    sparkle = noise_band(rng, 1.1, lambda t: 7000, 3.0, lambda t: envelope(t - 0.3, 0.01, 0.25) * 0.5)
    return mix(out, sparkle)


def click():
    """A button click: a short high blip over a tick."""
    rng = random.Random(8)
    blip = [math.sin(TAU * (1800 - 6000 * t) * t) * envelope(t, 0.001, 0.018) for t in
            (i / RATE for i in range(int(RATE * 0.07)))]
    tick = noise_band(rng, 0.02, lambda t: 4000, 1.0, lambda t: envelope(t, 0.0002, 0.004))
    return mix(blip, tick)


# Per look: tempo, key (semitones from C), chord progression (root, chord) of four bars, the lead
# line, the bass and lead voices and the swing of the hats. Each look gets its own loop.
MUSIC_STYLES = {
    # bouncy I - vi - IV - V in C with a bell lead
    "park": dict(bpm=120, key=0, bars=8, lead_shape="bell", bass_shape="tri",
                 progression=[(0, [0, 4, 7]), (-3, [-3, 0, 4]), (-7, [-7, -3, 0]), (-5, [-5, -1, 2])],
                 lead=[12, 16, 19, 16, 14, 12, 9, 7, 9, 12, 16, 12, 11, 14, 19, 14]),
    # street: faster, minor, a pulse lead over a driving bass (i - VI - III - VII in A minor)
    "street": dict(bpm=132, key=-3, bars=8, lead_shape="pulse", bass_shape="pulse",
                   progression=[(0, [0, 3, 7]), (-4, [-4, 0, 3]), (3, [3, 7, 10]), (-2, [-2, 2, 5])],
                   lead=[12, 15, 19, 15, 17, 15, 12, 10, 12, 15, 19, 22, 19, 17, 15, 14]),
    # rooftop: slower and airy, I - iii - IV - iv in F with a triangle lead
    "rooftop": dict(bpm=104, key=5, bars=8, lead_shape="tri", bass_shape="tri",
                    progression=[(0, [0, 4, 7, 11]), (4, [4, 7, 11]), (5, [5, 9, 12]), (5, [5, 8, 12])],
                    lead=[19, 16, 12, 16, 21, 19, 16, 14, 19, 16, 12, 11, 12, 14, 16, 12]),
    # beach: a lazy calypso feel in G, bell lead, I - IV - V - IV
    "beach": dict(bpm=112, key=7, bars=8, lead_shape="bell", bass_shape="tri",
                  progression=[(0, [0, 4, 7]), (5, [5, 9, 12]), (7, [7, 11, 14]), (5, [5, 9, 12])],
                  lead=[16, 19, 16, 12, 14, 16, 14, 11, 12, 16, 19, 21, 19, 16, 14, 12]),
    # night: slow and hushed, i - iv - VI - V in D minor, a bell lead over a soft kick and no hats
    # Without the drums' peaks its body would play twice as loud as the others: a lower peak evens them.
    "night": dict(bpm=86, key=2, bars=8, lead_shape="bell", bass_shape="tri", kick_level=0.35, hat_level=0.0, peak=0.25,
                  progression=[(0, [0, 3, 7]), (5, [5, 8, 12]), (-4, [-4, 0, 3]), (-5, [-5, -1, 2])],
                  lead=[15, 12, 10, 7, 8, 12, 15, 17, 15, 12, 8, 7, 11, 14, 19, 14]),
    # snow: a music box an octave up, I - V - vi - IV in E, light hats like sleigh bells
    "snow": dict(bpm=100, key=4, bars=8, lead_shape="bell", bass_shape="tri", kick_level=0.45, hat_level=0.35,
                 lead_octave=1, progression=[(0, [0, 4, 7]), (-5, [-5, -1, 2]), (-3, [-3, 0, 4]), (-7, [-7, -3, 0])],
                 lead=[7, 12, 16, 12, 14, 11, 7, 11, 9, 12, 16, 19, 17, 16, 14, 12]),
}


def music(bars=8, bpm=120, key=0, progression=None, lead=None, lead_shape="bell", bass_shape="tri",
          kick_level=0.7, hat_level=0.25, lead_octave=0):
    """A bouncy loop: bass, off-beat chords, a little lead, kick and hats; tails wrap round so the
    loop has no seam."""
    beat = 60.0 / bpm
    n = int(RATE * beat * 4 * bars)
    out = [0.0] * n
    rng = random.Random(9)

    def add(start, samples):
        base = int(start * RATE)
        for i, s in enumerate(samples):
            out[(base + i) % n] += s

    def note(freq, length, shape, level, decay):
        res = []
        for i in range(int(RATE * length)):
            t = i / RATE
            p = (freq * t) % 1.0
            if shape == "tri":
                v = 4 * abs(p - 0.5) - 1
            elif shape == "pulse":
                v = 1.0 if p < 0.3 else -1.0
            else:
                v = tone(freq, t, 0.2)
            res.append(v * envelope(t, 0.005, decay) * level * min(1.0, (length - t) / 0.01))
        return res

    def hz(semitone):
        return 440.0 * 2 ** ((semitone + key - 9) / 12)  # semitones from middle C

    # I - vi - IV - V in C, twice, unless the look brings its own.
    progression = (progression or [(0, [0, 4, 7]), (-3, [-3, 0, 4]), (-7, [-7, -3, 0]), (-5, [-5, -1, 2])]) * (bars // 4)
    lead = lead or [12, 16, 19, 16, 14, 12, 9, 7, 9, 12, 16, 12, 11, 14, 19, 14]
    kick = thump(0.25, 140, 45, 0.07)
    for bar, (root, chord) in enumerate(progression):
        t0 = bar * 4 * beat
        for b in range(4):
            add(t0 + b * beat, note(hz(root - 24), beat * 0.9, bass_shape, 0.5 if bass_shape == "tri" else 0.3, 0.3))
            add(t0 + b * beat + beat / 2, [0.15 * sum(s) for s in zip(
                *[note(hz(c), beat * 0.35, "pulse", 1, 0.08) for c in chord])])
            add(t0 + b * beat, [kick_level * k for k in kick])
            hat = noise_band(rng, 0.05, lambda t: 8000, 0.7, lambda t: envelope(t, 0.0005, 0.012) * hat_level, 2)
            if hat_level > 0:
                add(t0 + b * beat + beat / 2, hat)
        for k in range(4):
            add(t0 + k * beat, note(hz(lead[(bar * 4 + k) % len(lead)] + 12 * lead_octave), beat * 0.8, lead_shape,
                                    0.22 if lead_shape == "bell" else 0.12, 0.18))
    return out


IMPACT_VARIANTS = 3
BODY_VARIANTS = 3
CRY_VARIANTS = 5


def music_path(look):
    """The music loop of a look (its resource path); the park's loop is the game's default music."""
    return "Sounds/Music" if look == "park" else f"Sounds/Music_{look}"


def generate(folder):
    write(f"{folder}/Punch.wav", punch())
    write(f"{folder}/EnemyHit.wav", body_hit())
    # Hits are layered (impact, body, cry), each picked from a few takes and replayed at a random pitch.
    for k, pitch in enumerate((0.9, 1.08, 1.22)[:IMPACT_VARIANTS]):
        write(f"{folder}/EnemyHit{k + 1}.wav", body_hit(20 + k, pitch))
    for k, weight in enumerate((1.0, 1.15, 0.88)[:BODY_VARIANTS]):
        write(f"{folder}/BodyThud{k + 1}.wav", body_thud(30 + k, weight))
    for k in range(CRY_VARIANTS):
        write(f"{folder}/EnemyDead{k + 1}.wav", cry(k, 10 + k))
    write(f"{folder}/Break.wav", crash())
    write(f"{folder}/Jingle.wav", jingle(), 0.8)
    write(f"{folder}/Click.wav", click(), 0.6)
    for look, style in MUSIC_STYLES.items():
        name = f"{folder}/{music_path(look)[len('Sounds/'):]}"
        style = dict(style)
        peak = style.pop("peak", 0.5)
        write_ogg(name + ".ogg", music(**style), peak)
        # An earlier generator wrote the music as WAV; two files of one name would both claim it.
        if os.path.exists(name + ".wav"):
            os.remove(name + ".wav")
