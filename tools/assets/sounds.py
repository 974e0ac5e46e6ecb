# SPDX-License-Identifier: MIT
"""The game's sounds, synthesized: effects, the looping game tune (74) and the
announcer's clips (76..87), spoken by espeak-ng and dressed with sox.

The mix is set here, in the samples themselves, since the game plays every
sample at one volume (the tune a step lower), which is half of full scale: a
sample's own peak reaches the speakers 6 dB down, and the mix comes near full
scale only where two sounds meet.  The loudest meeting is the announcer over
the hit chime (a computer seat picks again while its keep-turn clip plays):
those two have their peaks 1.2 dB under full scale, so that together, with
the tune under them, they reach about -1 dBFS and never clip.  Levels below
are the RMS of a sound's loud part in dB below full scale, as written to the
sample:

- the announcer at -11.4: the loudest thing;
- the tune at -21.4, ten dB under the announcer, and built to keep out
  of the voice's way: its weight is in the bass and the drums' top end, with
  a soft melody and pads in between (no brass, no buzzy leads);
- the spin ratchet at -13.6, bright clicks well above the tune;
- the hit chime at -13.1, the miss buzzer at -14.9 (never louder than the
  hit), the other effects between -11.9 and -15.
"""

import os
import subprocess
from concurrent.futures import ThreadPoolExecutor
import tempfile
import wave

import numpy as np

import layout as L

WHO = "sounds"
RATE = 22050


def t(seconds):
    return np.arange(int(RATE * seconds)) / RATE


def db(v):
    return 10 ** (v / 20)


def env(n, attack=0.005, release=0.05):
    """An attack-sustain-release envelope of n samples."""
    e = np.ones(n)
    a = max(1, min(n // 4, int(attack * RATE)))
    r = max(1, min(n // 2, int(release * RATE)))
    e[:a] = np.linspace(0, 1, a)
    e[-r:] *= np.linspace(1, 0, r)
    return e


def lowpass(x, cutoff):
    """A gentle two-pole low-pass (two one-pole stages), by FFT."""
    f = np.fft.rfftfreq(len(x), 1 / RATE)
    h = 1 / (1 + (f / cutoff) ** 2)
    return np.fft.irfft(np.fft.rfft(x) * h, len(x))


def highpass(x, cutoff):
    f = np.fft.rfftfreq(len(x), 1 / RATE)
    h = (f / cutoff) ** 2 / (1 + (f / cutoff) ** 2)
    return np.fft.irfft(np.fft.rfft(x) * h, len(x))


def bandpass(x, lo, hi):
    return lowpass(highpass(x, lo), hi)


def partials(freq, seconds, amps, decay=None, attack=0.004, release=0.04, ratios=None):
    """A tone from sine partials: amps[k] at (k + 1) times freq (or ratios)."""
    x = t(seconds)
    w = np.zeros(len(x))
    for k, a in enumerate(amps):
        r = ratios[k] if ratios else k + 1
        if freq * r < RATE / 2:
            w += a * np.sin(2 * np.pi * freq * r * x)
    e = env(len(x), attack, release)
    if decay:
        e = e * np.exp(-x / decay)
    return w * e


def tone(freq, seconds, shape="sine", vol=0.5, decay=None):
    shapes = {
        "sine": [1.0],
        "bell": None,
        "square": [1, 0, 1 / 3, 0, 1 / 5, 0, 1 / 7, 0, 1 / 9],
        "saw": [1 / k for k in range(1, 12)],
    }
    if shape == "bell":
        w = partials(freq, seconds, [1, 0.5, 0.25], decay, ratios=[1, 2.76, 5.4]) / 1.75
    else:
        w = partials(freq, seconds, shapes[shape], decay)
    return w * vol


def sweep(f0, f1, seconds, vol=0.5, shape="sine"):
    x = t(seconds)
    f = np.linspace(f0, f1, len(x))
    ph = 2 * np.pi * np.cumsum(f) / RATE
    w = np.sin(ph) if shape == "sine" else np.sign(np.sin(ph)) * 0.6
    return w * env(len(x)) * vol


def noise(seconds, vol=0.3, decay=0.05, seed=7):
    x = t(seconds)
    return np.random.RandomState(seed).uniform(-1, 1, len(x)) * np.exp(-x / decay) * vol


def place(parts):
    """parts: (start seconds, samples); their sum."""
    end = max(int(s * RATE) + len(p) for s, p in parts)
    out = np.zeros(end)
    for s, p in parts:
        i = int(s * RATE)
        out[i:i + len(p)] += p
    return out


def loud_rms(x, within=20):
    """RMS over the 20 ms frames within `within` dB of the loudest one."""
    k = int(RATE * 0.02)
    n = max(1, len(x) // k)
    f = np.sqrt(np.mean(np.pad(x, (0, n * k - len(x) if n * k > len(x) else 0))[: n * k].reshape(n, k) ** 2,
                        axis=1))
    keep = f >= f.max() * db(-within)
    return float(np.sqrt(np.mean(f[keep] ** 2)))


def level(x, rms_db, peak_db=-0.5):
    """x scaled so that its loud part has the given RMS; peaks above peak_db
    are rounded off by a soft limiter."""
    y = x * (db(rms_db) / max(loud_rms(x), 1e-9))
    ceiling = db(peak_db)
    over = np.abs(y) > 0.7 * ceiling
    if over.any():
        knee = 0.7 * ceiling
        a = np.abs(y[over]) - knee
        y[over] = np.sign(y[over]) * (knee + (ceiling - knee) * np.tanh(a / (ceiling - knee)))
    return y


def note(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    base = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        base -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((base + (octave - 4) * 12) / 12)


# ---------------------------------------------------------------------------
# Effects

def click():
    """A studio button: a bright tick on a short wooden knock."""
    x = place([(0, bandpass(noise(0.03, 0.6, 0.004, seed=3), 2500, 7000)), (0, tone(2600, 0.03, "sine", 0.4, 0.008)),
               (0, partials(900, 0.05, [1, 0.3], decay=0.012) * 0.5)])
    return level(x, -15, -0.5)


def pop():
    """A letter leaving its key: a rising blip with a puff."""
    x = place([(0, sweep(320, 1500, 0.09, 0.6)), (0.02, bandpass(noise(0.05, 0.25, 0.012, seed=4), 1500, 6000))])
    return level(x, -13.5, -0.5)


def sparkle():
    """A tile turning: a run of four high bells."""
    parts = [(k * 0.045, tone(f, 0.3, "bell", 0.3, 0.09)) for k, f in enumerate([2093, 2637, 3136, 4186])]
    return level(place(parts), -15, -0.5)


def hit():
    """The letter is there: a two-note chime over a warm chord."""
    parts = [(0, tone(note("E6"), 0.6, "bell", 0.5, 0.22)), (0.12, tone(note("C7"), 0.7, "bell", 0.5, 0.28)),
             (0, partials(note("C5"), 0.7, [1, 0.3, 0.1], decay=0.3) * 0.25),
             (0, partials(note("G5"), 0.7, [1, 0.3, 0.1], decay=0.3) * 0.2)]
    return level(place(parts), -13.1, -1.2)


def miss():
    """The letter is not there: a short, rounded double buzz, under the hit
    in level."""
    def buzz(f, seconds):
        x = t(seconds)
        w = 2 * ((f * x) % 1.0) - 1 + 0.6 * (2 * ((f * 1.012 * x) % 1.0) - 1)
        return lowpass(w, 900) * env(len(x), 0.01, 0.06)
    x = place([(0, buzz(130, 0.22)), (0.27, buzz(123, 0.3))])
    return level(x, -14.9, -2.5)


def stop():
    """The bar stops: a solid thunk and a bell."""
    x = place([(0, lowpass(noise(0.08, 0.8, 0.02, seed=5), 1800)), (0, sweep(160, 60, 0.1, 0.7)),
               (0.03, tone(note("A5"), 0.45, "bell", 0.5, 0.15))])
    return level(x, -13.4, -0.15)


def spin_loop():
    """Just under one second of ratchet clacks that loops without a seam: a
    bright click with a wooden knock, twenty-four to the loop, every fourth a
    little stronger."""
    n = int(RATE * 0.96)
    out = np.zeros(n)
    click_ = bandpass(noise(0.016, 1.0, 0.0025, seed=9), 1800, 6500)
    knock = partials(1150, 0.016, [1, 0.4], decay=0.004)
    tick = click_ + 0.7 * knock
    for k in range(24):
        i = int(k * n / 24)
        out[i:i + len(tick)] += tick[: n - i] * (1.0 if k % 4 == 0 else 0.75)
    return level(out, -13.6, -0.15)


def end_of_turn():
    """The sad trombone: three falling notes and a last one that wobbles."""
    def horn(f, seconds, wobble=0.0):
        x = t(seconds)
        freq = f * (1 + wobble * np.sin(2 * np.pi * 6 * x))
        ph = 2 * np.pi * np.cumsum(freq) / RATE
        w = sum(np.sin(ph * h) / h ** 1.3 for h in range(1, 8))
        return lowpass(w, 1500) * env(len(x), 0.03, 0.12)
    parts = [(k * 0.32, horn(f, 0.3)) for k, f in enumerate([note("G3"), note("F#3"), note("F3")])]
    parts.append((0.96, horn(note("E3"), 0.9, 0.025)))
    return level(place(parts), -11.9, -0.15)


def fanfare():
    """The solved puzzle and the winner: a bright rising fanfare."""
    seq = [("C5", 0, 0.14), ("E5", 0.15, 0.14), ("G5", 0.3, 0.14), ("C6", 0.45, 0.75)]
    brass = [1, 0.6, 0.45, 0.3, 0.2, 0.12, 0.08]
    parts = [(s, partials(note(n), d, brass, attack=0.01, release=0.08) + 0.6 * partials(note(n) / 2, d, brass))
             for n, s, d in seq]
    parts.append((0.45, partials(note("E5"), 0.75, brass, release=0.2) * 0.6))
    parts.append((0.45, partials(note("G5"), 0.75, brass, release=0.2) * 0.6))
    parts.append((0.45, bandpass(noise(0.7, 0.4, 0.25, seed=11), 4000, 9000)))
    return level(place(parts), -13.4, -1.9)


def feature():
    """A special light: a whoosh up into two bells."""
    x = place([(0, sweep(200, 1600, 0.3, 0.4)), (0.25, tone(note("G6"), 0.45, "bell", 0.4, 0.15)),
               (0.33, tone(note("D7"), 0.45, "bell", 0.3, 0.15))])
    return level(x, -12.9, -0.15)


def hop():
    x = place([(0, sweep(180, 700, 0.12, 0.5)), (0.12, sweep(700, 350, 0.1, 0.4))])
    return level(x, -13.9, -0.5)


def bandit():
    """A police siren over a cackle of low notes."""
    x = t(1.4)
    f = 700 + 250 * np.sin(2 * np.pi * 1.5 * x)
    ph = 2 * np.pi * np.cumsum(f) / RATE
    siren = np.sin(ph) * env(len(x)) * 0.4
    laugh = [(0.1 + k * 0.18, lowpass(tone(note("C3") * (1 + 0.05 * (k % 2)), 0.14, "saw", 0.4, 0.1), 1200))
             for k in range(6)]
    return level(place([(0, siren)] + laugh), -12.4, -0.15)


# ---------------------------------------------------------------------------
# The tune

BPM = 126
BEAT = 60 / BPM
BARS = 20

# Chords by bar (root, notes of the pad in octave 3..4): A A B C A'.
PROGRESSION = [
    # A: the theme, twice round I vi ii V
    ("C", ["C3", "E3", "G3"]), ("A", ["A2", "C3", "E3"]), ("D", ["D3", "F3", "A3"]), ("G", ["G2", "B2", "D3"]),
    ("C", ["C3", "E3", "G3"]), ("A", ["A2", "C3", "E3"]), ("D", ["D3", "F3", "A3"]), ("G", ["G2", "B2", "D3"]),
    # B: the bridge, on the fourth
    ("F", ["F2", "A2", "C3"]), ("G", ["G2", "B2", "D3"]), ("E", ["E2", "G#2", "B2"]), ("A", ["A2", "C3", "E3"]),
    # C: the break, stepping up
    ("F", ["F2", "A2", "C3"]), ("G", ["G2", "B2", "D3"]), ("Ab", ["Ab2", "C3", "Eb3"]), ("Bb", ["Bb2", "D3", "F3"]),
    # A': the theme once more and the turnaround into the top
    ("C", ["C3", "E3", "G3"]), ("A", ["A2", "C3", "E3"]), ("D", ["D3", "F3", "A3"]), ("G", ["G2", "B2", "F3"]),
]

# The melody: (beat in the bar, note, beats), by bar; None = rest.
THEME = [
    [(0, "E5", 1), (1, "G5", 0.5), (1.5, "C6", 1.5), (3, "G5", 1)],
    [(0, "A5", 1.5), (1.5, "G5", 0.5), (2, "E5", 1), (3, "C5", 1)],
    [(0, "D5", 1), (1, "F5", 0.5), (1.5, "A5", 1.5), (3, "F5", 1)],
    [(0, "G5", 1.5), (1.5, "F5", 0.5), (2, "D5", 1), (3, "B4", 1)],
    [(0, "E5", 1), (1, "G5", 0.5), (1.5, "C6", 1), (2.5, "E6", 1.5)],
    [(0, "D6", 1), (1, "C6", 0.5), (1.5, "A5", 1.5), (3, "G5", 1)],
    [(0, "F5", 1), (1, "A5", 1), (2, "G5", 0.5), (2.5, "E5", 1.5)],
    [(0, "D5", 2), (2, "E5", 0.5), (2.5, "D5", 0.5), (3, "B4", 1)],
]
BRIDGE = [
    [(0, "A5", 0.5), (0.5, "C6", 0.5), (1, "F6", 1), (2, "C6", 0.5), (2.5, "A5", 1.5)],
    [(0, "B5", 0.5), (0.5, "D6", 0.5), (1, "G6", 1), (2, "D6", 0.5), (2.5, "B5", 1.5)],
    [(0, "G#5", 0.5), (0.5, "B5", 0.5), (1, "E6", 1), (2, "D6", 1), (3, "B5", 1)],
    [(0, "C6", 2), (2, "B5", 1), (3, "A5", 1)],
]
# the breakdown: drums and bass alone
BREAK = [[], [], [], []]
TURN = [
    [(0, "E5", 1), (1, "G5", 0.5), (1.5, "C6", 1.5), (3, "G5", 1)],
    [(0, "A5", 1), (1, "C6", 0.5), (1.5, "E6", 1.5), (3, "C6", 1)],
    [(0, "D6", 1), (1, "C6", 0.5), (1.5, "A5", 1), (2.5, "F5", 1.5)],
    [(0, "G5", 1), (1, "B5", 1), (2, "D6", 1), (3, "F6", 1)],
]
MELODY = THEME + BRIDGE + BREAK + TURN


def _reverb(n, seconds=1.1, seed=21):
    """A small hall's impulse response: decaying filtered noise."""
    x = t(seconds)
    ir = np.random.RandomState(seed).uniform(-1, 1, len(x)) * np.exp(-x / (seconds / 6.9))
    ir = lowpass(ir, 3500)
    ir[0] = 0
    return ir / np.sqrt(np.sum(ir ** 2))


def tune():
    """The game tune: twenty bars (about 38 s) in four sections that each
    sound their own way.  A, the theme (eight bars): a tight kick and bass,
    a soft vibraphone melody, hats, a shaker joining halfway.  B, the bridge
    (four bars): the melody doubled an octave up on a bright bell, sixteenth
    hats and open hats on the off-beats, a pumping octave bass, claps.  C,
    the breakdown (four bars): drums and bass alone, the bass syncopated,
    then a snare roll and a rising hiss into A', the theme once more with
    bell stabs and a crash, whose last bar rolls back into the start.
    Rendered as a circle, notes ringing past the end carry on at the start
    and the room is applied round the loop, so that it repeats without a
    seam."""
    bar = 4 * BEAT
    n = int(round(BARS * bar * RATE))
    tail = int(RATE * 2.0)
    drums = np.zeros(n + tail)
    bass = np.zeros(n + tail)
    keys = np.zeros(n + tail)
    bright = np.zeros(n + tail)

    def put(buf, start, p, gain=1.0):
        i = int(round(start * RATE))
        buf[i:i + len(p)] += p * gain

    # The drum sounds, made once and placed many times.
    x = t(0.16)
    kick = np.sin(2 * np.pi * np.cumsum(52 + 120 * np.exp(-x / 0.022)) / RATE) * np.exp(-x / 0.05)
    kick[:int(0.003 * RATE)] += highpass(noise(0.003, 0.5, 0.002, seed=11), 2500)
    snare = partials(196, 0.14, [1, 0.4], decay=0.035) * 0.3 + \
        bandpass(noise(0.14, 0.6, 0.045, seed=12), 2200, 7000)
    # a clap: three quick bursts of band-passed noise
    gap = int(0.011 * RATE)
    clap = sum(np.pad(bandpass(noise(0.12, 0.5, 0.03, seed=13 + k), 1500, 6000), (k * gap, (2 - k) * gap))
               for k in range(3))
    hat = [highpass(noise(0.06, 1.0, 0.02, seed=30 + k), 7000) for k in range(4)]
    open_hat = highpass(noise(0.22, 1.0, 0.07, seed=40), 6500)
    shaker = bandpass(noise(0.07, 1.0, 0.02, seed=41), 4500, 9000) * np.sin(np.pi * t(0.07) / 0.07) ** 0.5
    crash = highpass(noise(1.6, 1.0, 0.45, seed=42), 4000)

    for b, (root, pad) in enumerate(PROGRESSION):
        t0 = b * bar
        section = "A" if b < 8 else "B" if b < 12 else "C" if b < 16 else "D"
        r = note(root + "2") if note(root + "2") < 110 else note(root + "1")
        fifth = r * 1.5
        # bass: short plucked notes, tight rather than boomy
        if section == "A" or section == "D":
            line = [(0, r, 0.7), (1, fifth, 0.4), (1.5, r * 2, 0.4), (2, r, 0.7), (3, fifth, 0.4), (3.5, r * 2, 0.4)]
        elif section == "B":
            line = [(k * 0.5, r * (2 if k % 2 else 1), 0.35) for k in range(8)]
        else:
            line = [(0, r, 0.6), (0.75, r, 0.3), (1.5, r * 2, 0.4), (2.5, fifth, 0.4), (3, r, 0.3), (3.5, r * 2, 0.3)]
        for beat, f, length in line:
            put(bass, t0 + beat * BEAT, partials(f, length * BEAT, [0.75, 0.4, 0.16, 0.08], decay=0.18,
                                                 attack=0.004, release=0.03), 0.25 if section != "B" else 0.2)
        # pad: soft sines on the bar, only under the theme
        if (section == "A" and b >= 4) or section == "D":
            for p in pad:
                put(keys, t0, partials(note(p) * 2, bar * 0.98, [1, 0.12], attack=0.3, release=0.4), 0.016)
        # drums
        if section == "A":
            kicks, snares, hats16 = (0, 2), (1, 3), False
        elif section == "B":
            kicks, snares, hats16 = (0, 1, 2, 3), (), True
        elif section == "C":
            kicks, snares, hats16 = (0, 1.5, 2.75) if b < 15 else (0, 2), (1, 3) if b < 15 else (), False
        else:
            kicks, snares, hats16 = (0, 1, 2, 3), (1, 3), False
        for beat in kicks:
            put(drums, t0 + beat * BEAT, kick, 0.46 if len(kicks) < 4 else 0.37)
        for beat in snares:
            put(drums, t0 + beat * BEAT, snare, 0.55 if section != "C" else 0.7)
        if section == "B":
            for beat in (1, 3):
                put(drums, t0 + beat * BEAT, clap, 0.55)
            for beat in (0.5, 1.5, 2.5, 3.5):
                put(bright, t0 + beat * BEAT, open_hat, 0.38)
        if section == "C" and b == 15:
            # the roll and a rising hiss into A'
            for k in range(16):
                put(drums, t0 + (2 + k / 8) * BEAT, snare, 0.2 + 0.45 * k / 15)
            x = t(2 * BEAT)
            hiss = highpass(noise(2 * BEAT, 1.0, 99, seed=43), 3000) * (x / x[-1]) ** 2
            put(bright, t0 + 2 * BEAT, hiss, 0.12)
        if section == "D" and b == 19:
            for k in range(12):
                put(drums, t0 + (2.5 + k / 8) * BEAT, snare, 0.25 + 0.4 * k / 11)
        if b == 16:
            put(bright, t0, crash, 0.16)
        if section == "A" and b >= 4:
            put(bright, t0 + 3.5 * BEAT, open_hat, 0.4)
        steps = 16 if hats16 else 8
        for k in range(steps):
            if section == "C" and (b < 14 or k % 2 == 0):
                continue   # the breakdown: no hats, then hats on the off-beats
            g = (0.8 if k % 2 == 0 else 0.5) if steps == 8 else (0.85 if k % 4 == 2 else 0.45)
            put(bright, t0 + k * bar / steps, hat[k % 4], g)
        if (section == "A" and b >= 4) or section == "D":
            for k in range(16):
                put(bright, t0 + k * bar / 16, shaker, 0.3 if k % 2 else 0.16)
        # melody: the vibraphone, and in the bridge and the last theme a bell
        # an octave above it
        for beat, m, length in MELODY[b]:
            f = note(m)
            x = partials(f, length * BEAT * 1.4 + 0.25, [1, 0.08, 0.02], decay=0.55, attack=0.003, release=0.2)
            vib = 1 + 0.25 * np.sin(2 * np.pi * 5.5 * t(len(x) / RATE))
            put(keys, t0 + beat * BEAT, x * vib, {"A": 0.074, "B": 0.036, "D": 0.053}[section])
            if section in "BD":
                put(bright, t0 + beat * BEAT, partials(f * 2, length * BEAT + 0.3, [1, 0.4, 0.2], decay=0.25,
                                                        attack=0.002, release=0.1, ratios=[1, 2.0, 3.0]),
                    0.11 if section == "B" else 0.08)
        # the last theme's stabs: a bright bell chord on the off-beat of two and four
        if section == "D":
            for beat in (1.5, 3.5):
                for p in pad:
                    put(bright, t0 + beat * BEAT, partials(note(p) * 8, 0.25, [1, 0.3], decay=0.06, attack=0.002,
                                                            release=0.05, ratios=[1, 2.76]), 0.05)

    music = highpass(drums + bass, 40) + keys + bright
    # round the circle: what rings past the end starts the loop
    loop = music[:n].copy()
    loop[:tail] += music[n:n + tail]
    # the room, applied round the loop
    ir = np.zeros(n)
    small = _reverb(n)
    ir[:len(small)] = small
    wet = np.fft.irfft(np.fft.rfft(loop) * np.fft.rfft(ir), n)
    mixed = loop + 0.22 * wet
    # the loop starts a moment before the downbeat, in the last bar's roll,
    # where the roll is as loud just before as just after and the wave
    # smooth, so that its end and its start are the same sound and the step
    # between them a small one
    lo, hi = n - int(0.2 * RATE), n - int(0.06 * RATE)
    seg = mixed[lo - 2:hi + 2]
    bend = np.convolve(np.diff(seg, 2) ** 2, np.ones(int(0.002 * RATE)), "same")[1:-1]
    step = np.abs(np.diff(seg))[1:-2]
    k = int(0.05 * RATE)
    power = np.concatenate([[0], np.cumsum(mixed ** 2)])
    cut = np.arange(lo, hi)
    balance = np.abs(np.log10((power[cut] - power[cut - k] + 1e-12) / (power[cut + k] - power[cut] + 1e-12)))
    smooth = np.flatnonzero((bend <= np.median(bend)) & (balance <= np.percentile(balance, 20)))
    at = lo + smooth[np.argmin(step[smooth])]
    return level(np.roll(mixed, -at), -21.4, -7.9)


# ---------------------------------------------------------------------------
# The announcer

def speak(text, tools, pitch=40, speed=158):
    """The announcer: espeak-ng's voice, deepened, brightened for presence,
    compressed and given a little room."""
    espeak, sox = tools["espeak"], tools["sox"]
    with tempfile.TemporaryDirectory() as d:
        raw = os.path.join(d, "raw.wav")
        done = os.path.join(d, "done.wav")
        subprocess.run([espeak, "-v", "en-us+m3", "-p", str(pitch), "-s", str(speed), "-a", "160", "-w", raw, text],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([sox, "-R", raw, "-r", str(RATE), "-c", "1", "-b", "16", done, "pitch", "-180",
                        "highpass", "90", "equalizer", "2800", "1.2q", "+4", "equalizer", "220", "1q", "+2",
                        "compand", "0.01,0.15", "-60,-60,-30,-14,-10,-8,0,-5", "-3",
                        "reverb", "18", "40", "45", "gain", "-n", "-1"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with wave.open(done) as w:
            data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768
    return level(data, -11.4, -1.2)


NUMBERS = ["one", "two", "three", "four", "five", "six"]


def build(a):
    a.sample(L.SPIN_SOUND, spin_loop(), WHO)
    a.sample(L.MISS_SOUND, miss(), WHO)
    a.sample(L.HIT_SOUND, hit(), WHO)
    a.sample(L.GAME_MUSIC, tune(), WHO)
    a.sample(L.STOP_SOUND, stop(), WHO)
    # The twelve announcements are spoken side by side.
    lines = {}
    for seat in range(6):
        lines[L.TURN_CLIPS + seat] = f"Player {NUMBERS[seat]}, it's your turn!"
        lines[L.KEEP_CLIPS + seat] = f"Player {NUMBERS[seat]}, spin again!"
    with ThreadPoolExecutor(max_workers=len(lines)) as pool:
        voices = dict(zip(lines, pool.map(lambda text: speak(text, a.tools), lines.values())))
    for n in sorted(lines):
        a.sample(n, voices[n], WHO)
    a.sample(L.POP_SOUND, pop(), WHO)
    a.sample(L.END_OF_TURN_SOUND, end_of_turn(), WHO)
    a.sample(L.SPARKLE_SOUND, sparkle(), WHO)
    a.sample(L.SOLVED_CLICK, click(), WHO)
    a.sample(L.CLICK, click(), WHO)
    a.sample(L.BANDIT_SOUND, bandit(), WHO)
    a.sample(L.HOP_SOUND, hop(), WHO)
    a.sample(L.FEATURE_SOUND, feature(), WHO)
    a.sample(L.FANFARE, fanfare(), WHO)
