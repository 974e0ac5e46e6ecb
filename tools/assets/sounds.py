"""The game's sounds, synthesized: effects, the looping game tune (74) and the
announcer's clips (76..87), spoken by espeak-ng and dressed with sox."""

import os
import subprocess
from concurrent.futures import ThreadPoolExecutor
import tempfile
import wave

import numpy as np

WHO = "sounds"
RATE = 22050


def t(seconds):
    return np.arange(int(RATE * seconds)) / RATE


def env(n, attack=0.005, release=0.05, total=None):
    """An attack-sustain-release envelope of n samples."""
    e = np.ones(n)
    a = max(1, min(n // 4, int(attack * RATE)))
    r = max(1, min(n // 2, int(release * RATE)))
    e[:a] = np.linspace(0, 1, a)
    e[-r:] *= np.linspace(1, 0, r)
    return e


def tone(freq, seconds, shape="sine", vol=0.5, decay=None):
    x = t(seconds)
    ph = 2 * np.pi * freq * x
    if shape == "sine":
        w = np.sin(ph)
    elif shape == "square":
        w = np.sign(np.sin(ph)) * 0.6
    elif shape == "saw":
        w = 2 * ((freq * x) % 1.0) - 1
    elif shape == "brass":
        w = sum(np.sin(ph * h) / h ** 1.2 for h in range(1, 8))
        w = w / 2.2
    elif shape == "bell":
        w = np.sin(ph) + 0.5 * np.sin(ph * 2.76) + 0.25 * np.sin(ph * 5.4)
        w = w / 1.75
    else:
        raise ValueError(shape)
    e = env(len(x))
    if decay:
        e *= np.exp(-x / decay)
    return w * e * vol


def sweep(f0, f1, seconds, vol=0.5, shape="sine"):
    x = t(seconds)
    f = np.linspace(f0, f1, len(x))
    ph = 2 * np.pi * np.cumsum(f) / RATE
    w = np.sin(ph) if shape == "sine" else np.sign(np.sin(ph)) * 0.6
    return w * env(len(x)) * vol


def noise(seconds, vol=0.3, decay=0.05):
    x = t(seconds)
    return np.random.RandomState(7).uniform(-1, 1, len(x)) * np.exp(-x / decay) * vol


def mixdown(parts):
    """parts: (start seconds, samples); the sum, normalised to 0.9 peak."""
    end = max(int(s * RATE) + len(p) for s, p in parts)
    out = np.zeros(end)
    for s, p in parts:
        i = int(s * RATE)
        out[i:i + len(p)] += p
    peak = np.abs(out).max() or 1
    return out * (0.9 / peak)


def chord(freqs, seconds, shape="brass", vol=0.3, decay=None):
    return sum(tone(f, seconds, shape, vol, decay) for f in freqs)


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


def click():
    return mixdown([(0, noise(0.03, 0.5, 0.004)), (0, tone(2400, 0.03, "sine", 0.4, 0.008))])


def pop():
    return mixdown([(0, sweep(300, 1400, 0.09, 0.6)), (0.02, noise(0.05, 0.2, 0.01))])


def sparkle():
    parts = [(k * 0.045, tone(f, 0.25, "bell", 0.3, 0.08)) for k, f in enumerate([2093, 2637, 3136, 4186])]
    return mixdown(parts)


def hit():
    return mixdown([(0, tone(note("E6"), 0.5, "bell", 0.5, 0.2)), (0.12, tone(note("C7"), 0.6, "bell", 0.5, 0.25))])


def miss():
    return mixdown([(0, tone(110, 0.55, "square", 0.5)), (0, tone(116, 0.55, "square", 0.4))])


def stop():
    return mixdown([(0, noise(0.08, 0.6, 0.02)), (0.03, tone(note("A5"), 0.4, "bell", 0.5, 0.15))])


def spin_loop():
    """About one second of ratchet ticks that loops without a seam."""
    n = int(RATE * 0.96)
    out = np.zeros(n)
    tick = noise(0.012, 0.8, 0.002) + tone(1800, 0.012, "sine", 0.3, 0.003)
    for k in range(24):
        i = int(k * n / 24)
        out[i:i + len(tick)] += tick[: n - i]
    return out * 0.8


def end_of_turn():
    """The sad trombone: four falling notes, the last one wobbling."""
    parts = []
    for k, f in enumerate([note("G4"), note("F#4"), note("F4")]):
        parts.append((k * 0.32, tone(f, 0.3, "brass", 0.5)))
    x = t(0.9)
    wob = note("E4") * (1 + 0.02 * np.sin(2 * np.pi * 6 * x))
    ph = 2 * np.pi * np.cumsum(wob) / RATE
    last = sum(np.sin(ph * h) / h ** 1.2 for h in range(1, 7)) / 2.2 * env(len(x), release=0.3) * 0.5
    parts.append((0.96, last))
    return mixdown(parts)


def fanfare():
    seq = [("C5", 0, 0.14), ("E5", 0.15, 0.14), ("G5", 0.3, 0.14), ("C6", 0.45, 0.7)]
    parts = [(s, chord([note(n), note(n) / 2], d, "brass", 0.4)) for n, s, d in seq]
    parts.append((0.45, chord([note("E5"), note("G5")], 0.7, "brass", 0.25)))
    return mixdown(parts)


def feature():
    return mixdown([(0, sweep(200, 1600, 0.3, 0.4)), (0.25, tone(note("G6"), 0.4, "bell", 0.4, 0.15)),
                    (0.33, tone(note("D7"), 0.4, "bell", 0.3, 0.15))])


def hop():
    return mixdown([(0, sweep(180, 700, 0.12, 0.5)), (0.12, sweep(700, 350, 0.1, 0.4))])


def bandit():
    """A police siren over a cackle of low notes."""
    x = t(1.4)
    f = 700 + 250 * np.sin(2 * np.pi * 1.5 * x)
    ph = 2 * np.pi * np.cumsum(f) / RATE
    siren = np.sin(ph) * env(len(x)) * 0.4
    laugh = [(0.1 + k * 0.18, tone(note("C3") * (1 + 0.05 * (k % 2)), 0.14, "saw", 0.3, 0.1)) for k in range(6)]
    return mixdown([(0, siren)] + laugh)


def tune():
    """The game tune: a bouncy eight-bar loop in C, about nine seconds."""
    beat = 0.28
    melody = ["E5", "G5", "C6", "G5", "A5", "G5", "E5", "C5", "D5", "F5", "A5", "F5", "G5", "F5", "D5", "B4",
              "E5", "G5", "C6", "E6", "D6", "C6", "A5", "G5", "F5", "A5", "G5", "E5", "D5", "E5", "C5", None]
    bass = ["C3", "G3", "C3", "G3", "A2", "E3", "A2", "E3", "D3", "A3", "D3", "A3", "G2", "D3", "G2", "D3",
            "C3", "G3", "C3", "G3", "F2", "C3", "F2", "C3", "G2", "D3", "G2", "D3", "C3", "G3", "C3", "G2"]
    chords = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["D4", "F4", "A4"], ["G3", "B3", "D4"],
              ["C4", "E4", "G4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"], ["C4", "E4", "G4"]]
    n = int(RATE * beat * len(melody))
    out = np.zeros(n)

    def put(start, p):
        i = int(start * RATE)
        m = min(len(p), n - i)
        out[i:i + m] += p[:m]

    for k, m in enumerate(melody):
        if m:
            put(k * beat, tone(note(m), beat * 0.95, "square", 0.16, 0.25))
    for k, b in enumerate(bass):
        put(k * beat, tone(note(b), beat * 0.9, "saw", 0.2, 0.2))
    for bar, ch in enumerate(chords):
        for off in (1, 3):
            put((bar * 4 + off) * beat, chord([note(c) for c in ch], beat * 0.5, "brass", 0.06, 0.12))
    for k in range(len(melody)):
        put(k * beat, noise(0.04, 0.08 if k % 2 else 0.14, 0.01))
    return out * (0.85 / np.abs(out).max())


def speak(text, tools, pitch=42, speed=150):
    """The announcer: espeak-ng's voice, deepened, compressed and given a hall."""
    espeak, sox = tools["espeak"], tools["sox"]
    with tempfile.TemporaryDirectory() as d:
        raw = os.path.join(d, "raw.wav")
        done = os.path.join(d, "done.wav")
        subprocess.run([espeak, "-v", "en-us+m3", "-p", str(pitch), "-s", str(speed), "-a", "180", "-w", raw, text],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([sox, "-R", raw, "-r", str(RATE), "-c", "1", "-b", "16", done, "pitch", "-200", "compand",
                        "0.02,0.2", "-60,-60,-30,-12,0,-6", "-4", "reverb", "35", "50", "60", "gain", "-n", "-1"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with wave.open(done) as w:
            data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768
    return data


NUMBERS = ["one", "two", "three", "four", "five", "six"]


def build(a):
    a.sample(71, spin_loop(), WHO)
    a.sample(72, miss(), WHO)
    a.sample(73, hit(), WHO)
    a.sample(74, tune(), WHO)
    a.sample(75, stop(), WHO)
    # The twelve announcements are spoken side by side.
    lines = {}
    for seat in range(6):
        lines[76 + seat] = f"Player {NUMBERS[seat]}, it's your turn!"
        lines[82 + seat] = f"Player {NUMBERS[seat]}, spin again!"
    with ThreadPoolExecutor(max_workers=len(lines)) as pool:
        voices = dict(zip(lines, pool.map(lambda text: speak(text, a.tools), lines.values())))
    for n in sorted(lines):
        a.sample(n, voices[n], WHO)
    a.sample(154, pop(), WHO)
    a.sample(155, end_of_turn(), WHO)
    a.sample(156, sparkle(), WHO)
    a.sample(157, click(), WHO)
    a.sample(173, click(), WHO)
    a.sample(177, bandit(), WHO)
    a.sample(179, hop(), WHO)
    a.sample(180, feature(), WHO)
    a.sample(219, fanfare(), WHO)
