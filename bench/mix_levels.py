#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The figures of a capture of the game's mixed sound.

    mix_levels.py CAPTURE.wav ASSET-SOURCES-DIR
    mix_levels.py --tune ASSET-SOURCES-DIR      (the tune's figures alone)

CAPTURE.wav is what the game's sound device received (mix_capture.sh makes
it); ASSET-SOURCES-DIR holds the samples the asset builder wrote (oNNN.wav).
The capture is taken apart into the sounds it is made of: the music's loops
are found and taken out first, then every other sample is looked for by its
waveform (normalised cross-correlation) and each occurrence's gain fitted and
taken out in turn.  What is left over shows how well that worked.  Printed:
the capture's peak and clipping, each sound's level as it reached the
speakers, the announcer against the music while it speaks (overall and by
band), the music's busiest band, and the spin ratchet against the music; then the
tune itself (its source sample): its length, how its stretches differ from one
another, and what happens where its end runs into its start.
"""

import sys
import wave

import numpy as np

NAMES = {
    71: "spin ratchet", 72: "miss buzzer", 73: "hit", 75: "stop", 154: "pop", 155: "end of turn",
    156: "sparkle", 157: "click", 173: "click", 177: "bandit", 179: "hop", 180: "feature",
    219: "fanfare",
}
VOICES = list(range(76, 88))
MUSIC = 74
FRAME = 0.02   # seconds


def db(v):
    return 20 * np.log10(max(float(v), 1e-9))


def read_capture(path):
    raw = open(path, "rb").read()
    fmt = raw.find(b"fmt ")
    channels = int.from_bytes(raw[fmt + 10:fmt + 12], "little")
    rate = int.from_bytes(raw[fmt + 12:fmt + 16], "little")
    data = raw.find(b"data")
    body = raw[data + 8:]
    body = body[:len(body) // (2 * channels) * 2 * channels]
    u = np.frombuffer(body, dtype="<u2").reshape(-1, channels)
    # Allegro writes unsigned 16-bit samples under a header that says signed:
    # tell them apart by where silence sits.
    if np.median(u[: rate * channels]) > 16384:
        x = u.astype(np.float64) / 32768 - 1.0
    else:
        x = u.view("<i2").astype(np.float64) / 32768
    return rate, x


def read_wav(path):
    """A mono 16-bit WAV the asset builder wrote: its rate and its samples."""
    with wave.open(path) as w:
        return w.getframerate(), np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768


def read_sample(path, rate):
    src_rate, s = read_wav(path)
    n = int(len(s) * rate / src_rate)
    return np.interp(np.arange(n) * src_rate / rate, np.arange(len(s)), s)


def correlate(x, t):
    """c[n] = sum_k x[n + k] t[k], for every n, by blocks of FFTs."""
    m = len(t)
    size = 1 << int(np.ceil(np.log2(max(4 * m, 1 << 20))))
    step = size - m + 1
    tf = np.conj(np.fft.rfft(t, size))
    out = np.zeros(len(x))
    for start in range(0, len(x), step):
        block = x[start:start + size]
        c = np.fft.irfft(np.fft.rfft(block, size) * tf, size)
        take = min(step, len(x) - start)
        out[start:start + take] = c[:take]
    return out


def ncc(x, t):
    """Normalised cross-correlation of x with template t at every offset."""
    m = len(t)
    c = correlate(x, t)
    e = np.concatenate([[0.0], np.cumsum(x * x)])
    idx = np.arange(len(x))
    local = e[np.minimum(idx + m, len(x))] - e[idx]
    return c / (np.sqrt(np.maximum(local, 1e-12)) * np.linalg.norm(t))


def peaks(score, threshold, spacing):
    """Offsets where score passes threshold and is the best within spacing."""
    found = []
    candidates = np.flatnonzero(score > threshold)
    if not len(candidates):
        return found
    order = candidates[np.argsort(-score[candidates])]
    taken = np.zeros(len(score), dtype=bool)
    for n in order:
        if taken[n]:
            continue
        found.append(int(n))
        taken[max(0, n - spacing):n + spacing] = True
    return sorted(found)


def fit(r, n, t, least=0.0):
    """The gain of template t at offset n in r; when it is at least `least`
    the sound is taken out of r."""
    seg = r[n:n + len(t)]
    tt = t[:len(seg)]
    g = float(seg @ tt / max(tt @ tt, 1e-12))
    if g >= least:
        seg -= g * tt
    return g


def frames(sig, rate):
    """RMS of each FRAME-long frame."""
    k = int(rate * FRAME)
    n = len(sig) // k
    return np.sqrt(np.mean(sig[:n * k].reshape(n, k) ** 2, axis=1))


def active_rms(sig, rate, within=20):
    """RMS over the frames within `within` dB of the loudest frame."""
    f = frames(sig, rate)
    if not len(f) or f.max() <= 0:
        return 0.0
    keep = f >= f.max() * 10 ** (-within / 20)
    return float(np.sqrt(np.mean(f[keep] ** 2)))


def loop_start(r, music, rate, after):
    """The earliest offset from `after` on where the music's loop starts, or
    None: the whole loop as the template (a part of it may come back within
    the loop), the earliest of its best matches."""
    if len(r) - after < rate:
        return None
    score = ncc(r[after:], music)
    if score.max() <= 0.2:
        return None
    return after + int(np.argmax(score >= 0.7 * score.max()))


def loop_at(r, music, n, slack):
    """The loop's exact start near n, and its gain there."""
    lo = max(0, n - slack)
    seg = r[lo:n + len(music) + slack]
    lags = min(len(seg), 2 * slack + 1)
    n = lo + int(np.argmax(correlate(seg, music)[:lags]))
    part = r[n:n + len(music)]
    t = music[:len(part)]
    return n, float(part @ t / max(t @ t, 1e-12))


def follow_music(r, music, rate, slack=400):
    """The music as it sounds in r, loop by loop, and each loop's gain."""
    track = np.zeros_like(r)
    gains = []
    n = loop_start(r, music, rate, 0)
    # The best match may be a later loop than the first (a busy stretch of
    # the game over the first ones lowers their score): step back a loop at a
    # time while the loop before plays at the same gain.
    if n is not None:
        _, g = loop_at(r, music, n, slack)
        while n - len(music) >= 0:
            m, gm = loop_at(r, music, n - len(music), slack)
            if gm < 0.7 * g:
                break
            n = m
    while n is not None and n < len(r) - rate:
        n, g = loop_at(r, music, n, slack)
        part = r[n:n + len(music)]
        t = music[:len(part)]
        if gains and g < 0.3 * np.median(gains):
            # not playing here: where does it start again?
            n = loop_start(r, music, rate, n + rate)
            continue
        gains.append(g)
        track[n:n + len(part)] = g * t
        n += len(music)
    return track, gains


BANDS = [63, 125, 250, 500, 1000, 2000, 4000, 8000]


def band_power(sig, rate):
    """Mean power in each octave band (by frames of 4096)."""
    n = 4096
    if len(sig) < n:
        sig = np.pad(sig, (0, n - len(sig)))
    k = len(sig) // n
    power = np.mean(np.abs(np.fft.rfft(sig[:k * n].reshape(k, n) * np.hanning(n), axis=1)) ** 2, axis=0)
    freqs = np.fft.rfftfreq(n, 1 / rate)
    return np.array([power[(freqs >= b / 2 ** 0.5) & (freqs < b * 2 ** 0.5)].sum() for b in BANDS])


def note_starts(sig, frame=1024):
    """Where notes start in sig (sample offsets): the peaks of the rise in
    power from one frame to the next, summed over the spectrum."""
    m = len(sig) // frame
    power = np.abs(np.fft.rfft(sig[:m * frame].reshape(m, frame) * np.hanning(frame), axis=1))
    flux = np.maximum(np.diff(np.log1p(power * 100), axis=0), 0).sum(axis=1)
    return [(i + 1) * frame for i in peaks(flux, np.median(flux) + 2 * flux.std(), 4)]


def tune_report(music, rate, pieces=10):
    """How the tune changes along the loop, and how its end meets its start.

    The loop is cut into `pieces` equal stretches; for each: its RMS, its
    power below 250 Hz / 250 Hz-2 kHz / above 2 kHz, its note onsets per
    second (peaks of the rise in power over 23 ms frames) and its spectral
    distance from the first stretch (the mean absolute difference, in dB, of
    their octave-band spectra).  Then the seam: the step from the last sample
    to the first against the steps inside the loop; its burst of highs
    against the same at every place inside the loop and where the tune's
    notes start; and its rise in level against the rises where notes start."""
    n = len(music)
    print(f"\ntune: {n / rate:.1f} s loop, in {pieces} stretches of {n / rate / pieces:.1f} s")
    print(f"  {'from s':>6} {'RMS dBFS':>9} {'<250 %':>7} {'250-2k %':>9} {'>2k %':>6} {'onsets/s':>9} {'vs first dB':>12}")
    frame = 1024
    first = None
    for k in range(pieces):
        seg = music[k * n // pieces:(k + 1) * n // pieces]
        bands = band_power(seg, rate)
        share = bands / max(bands.sum(), 1e-30)
        low, mid, high = share[:3].sum(), share[3:6].sum(), share[6:].sum()
        onsets = len(note_starts(seg, frame)) / (len(seg) / rate)
        shape = 10 * np.log10(np.maximum(share, 1e-12))
        if first is None:
            first = shape
        print(f"  {k * n / pieces / rate:6.1f} {db(np.sqrt(np.mean(seg ** 2))):9.1f} {100 * low:7.0f} {100 * mid:9.0f} "
              f"{100 * high:6.1f} {onsets:9.1f} {np.mean(np.abs(shape - first)):12.1f}")
    # A seam that clicks is a burst of the very highest frequencies: the
    # second difference's energy over 2 ms centred on the seam, ranked
    # among the same measure at every place inside the loop.
    ring = np.concatenate([music[-64:], music, music[:64]])
    d2 = np.diff(ring, 2)
    w = max(2, int(0.002 * rate))
    e = np.convolve(d2 ** 2, np.ones(w), "valid")
    at = 64 - 1 - w // 2 + 1
    seam = e[at]
    inside = e[w:-w]
    # the same burst where the tune's own notes start (the loop's strongest
    # rises in power), which a seam that falls on a beat is to be heard against
    starts = note_starts(music, frame)
    at_notes = [e[w + j - w // 2: w + j + frame // 2].max() for j in starts if w + j + frame // 2 < len(e)]
    ms = int(0.05 * rate)
    print(f"  seam: the step from the last sample to the first {abs(music[0] - music[-1]) * 32768:.0f} "
          f"(16-bit units; the median step inside the loop {np.median(np.abs(np.diff(music))) * 32768:.0f})")
    print(f"  its burst of highs (2 ms) is louder than at {100 * np.mean(inside < seam):.1f}% of the places inside the loop; "
          f"against the same burst where the tune's {len(at_notes)} strongest note starts are: "
          f"{10 * np.log10(max(seam, 1e-30) / max(np.median(at_notes), 1e-30)) if at_notes else 0:+.1f} dB "
          f"(louder than {100 * np.mean(np.array(at_notes) < seam) if at_notes else 0:.0f}% of them)")

    def rise(at):
        """The level over the 50 ms from `at` against the 50 ms before it."""
        ring_at = np.concatenate([music, music])[at + n - ms:at + n + ms] if at < ms else music[at - ms:at + ms]
        return db(np.sqrt(np.mean(ring_at[ms:] ** 2))) - db(np.sqrt(np.mean(ring_at[:ms] ** 2)))
    at_starts = [rise(j) for j in starts if ms <= j <= n - ms]
    print(f"  level over the last 50 ms {db(np.sqrt(np.mean(music[-ms:] ** 2))):.1f} dBFS, "
          f"over the first 50 ms {db(np.sqrt(np.mean(music[:ms] ** 2))):.1f} dBFS: a rise of {rise(0):+.1f} dB "
          f"where the loop starts again; where the tune's strongest notes start inside the loop it rises "
          f"{np.median(at_starts) if at_starts else 0:+.1f} dB (median; {np.percentile(at_starts, 90) if at_starts else 0:+.1f} dB "
          f"at the 90th percentile, {max(at_starts) if at_starts else 0:+.1f} dB at most; the seam's rise is above "
          f"{100 * np.mean(np.array(at_starts) < rise(0)) if at_starts else 0:.0f}% of them)")


def read_tune(sources):
    return read_wav(f"{sources}/o{MUSIC:03d}.wav")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--tune":
        rate, tune = read_tune(sys.argv[2])
        tune_report(tune, rate)
        return
    if len(sys.argv) != 3:
        sys.exit("usage: mix_levels.py CAPTURE.wav ASSET-SOURCES-DIR | --tune ASSET-SOURCES-DIR")
    capture, sources = sys.argv[1], sys.argv[2]
    rate, x = read_capture(capture)
    mono = x.mean(axis=1)
    print(f"capture: {len(mono) / rate:.1f} s at {rate} Hz, {x.shape[1]} channels")
    peak = np.abs(x).max()
    clipped = int(np.sum(np.abs(x) >= 32767 / 32768))
    play = mono[np.abs(mono) > 0]
    print(f"  peak {db(peak):6.1f} dBFS, {clipped} samples at full scale, "
          f"RMS while sound plays {db(np.sqrt(np.mean(play ** 2))) if len(play) else -180:6.1f} dBFS")

    templates = {n: read_sample(f"{sources}/o{n:03d}.wav", rate) for n in list(NAMES) + VOICES + [MUSIC]}
    r = mono.copy()

    # The music: one loop after another from where it first starts.  Each
    # loop is found again as a whole (the loop's length in the capture is
    # exact, but a loud sound over the loop's head must not pull the match
    # away), and where the music is not found where it should be (stopped,
    # or started again by a new game), its next start is looked for.
    music = templates[MUSIC]
    music_track, gains = follow_music(r, music, rate)
    r -= music_track
    print(f"music: {len(gains)} loops of {len(music) / rate:.1f} s, gain {db(np.median(gains)) if gains else -180:.1f} dB")

    # Every other sound, the announcer first, then by length.
    events = []   # (sample, offset, gain)
    order = [VOICES] + [[n] for n in sorted(NAMES, key=lambda n: -len(templates[n])) if n != 157]
    for family in order:
        scores = np.array([ncc(r, templates[n]) for n in family])
        best = scores.max(axis=0)
        which = scores.argmax(axis=0)
        m = min(len(templates[n]) for n in family)
        spacing = max(int(0.02 * rate), m // 2) if family != [71] else int(0.9 * len(templates[71]))
        for n in peaks(best, 0.55, spacing):
            s = family[which[n]]
            # a sound plays at a quarter or half of its level, never far below
            g = fit(r, n, templates[s], least=0.08)
            if g >= 0.08:
                events.append((s, n, g))
    print(f"left over after taking every sound out: {db(np.sqrt(np.mean(r ** 2))) - db(np.sqrt(np.mean(mono ** 2))):.1f} dB "
          "below the capture")

    music_rms = active_rms(music_track, rate, within=30)
    print(f"\nmusic: peak {db(np.abs(music_track).max()):6.1f} dBFS, RMS {db(music_rms):6.1f} dBFS")
    print("sounds (level as played; RMS over the frames within 20 dB of the loudest):")
    print(f"  {'sample':>6}  {'sound':<14} {'count':>5} {'peak dBFS':>10} {'RMS dBFS':>9} {'vs music':>9}")
    by_sound = {}
    for s, n, g in events:
        by_sound.setdefault(s, []).append((n, g))
    levels = {}
    for s in sorted(by_sound):
        g = float(np.median([g for _, g in by_sound[s]]))
        t = templates[s] * g
        pk, rms = db(np.abs(t).max()), db(active_rms(t, rate))
        levels[s] = (pk, rms)
        name = "announcer" if s in VOICES else NAMES[s]
        print(f"  {s:>6}  {name:<14} {len(by_sound[s]):>5} {pk:>10.1f} {rms:>9.1f} {rms - db(music_rms):>9.1f}")

    # The announcer against the music while it speaks.
    ratios, speech_bands, music_bands = [], np.zeros(len(BANDS)), np.zeros(len(BANDS))
    k = int(rate * FRAME)
    for s, n, g in events:
        if s not in VOICES:
            continue
        voice = templates[s] * g
        voice = voice[: len(mono) - n]
        f = frames(voice, rate)
        speaking = np.flatnonzero(f >= f.max() * 0.1)
        if not len(speaking):
            continue
        v = np.concatenate([voice[i * k:(i + 1) * k] for i in speaking])
        mu = np.concatenate([music_track[n + i * k:n + (i + 1) * k] for i in speaking])
        ratios.append(db(np.sqrt(np.mean(v ** 2))) - db(np.sqrt(np.mean(mu ** 2))))
        speech_bands += band_power(v, rate)
        music_bands += band_power(mu, rate)
    if ratios:
        print(f"\nannouncer over the music while it speaks ({len(ratios)} clips): "
              f"min {min(ratios):.1f} dB, median {np.median(ratios):.1f} dB, max {max(ratios):.1f} dB")
        print("  by octave band (Hz):  " + "  ".join(f"{b:>6}" for b in BANDS))
        sp = 10 * np.log10(np.maximum(speech_bands / speech_bands.sum(), 1e-12))
        mu = 10 * np.log10(np.maximum(music_bands / speech_bands.sum(), 1e-12))
        print("  announcer (dB)        " + "  ".join(f"{v:6.1f}" for v in sp))
        print("  music under it (dB)   " + "  ".join(f"{v:6.1f}" for v in mu))
        print("  announcer - music     " + "  ".join(f"{a - b:6.1f}" for a, b in zip(sp, mu)))
    whole = band_power(music_track[np.abs(music_track) > 0], rate)
    busiest = BANDS[int(np.argmax(whole))]
    share = whole / max(whole.sum(), 1e-30)
    print(f"music's busiest octave band: {busiest} Hz ({100 * share.max():.0f}% of its power); "
          f"500 Hz to 4 kHz holds {100 * share[3:7].sum():.0f}% of it")

    if 71 in levels:
        print(f"spin ratchet against the music: {levels[71][1] - db(music_rms):+.1f} dB (RMS)")
    if 72 in levels and 73 in levels:
        print(f"miss buzzer against the hit: {levels[72][1] - levels[73][1]:+.1f} dB RMS, "
              f"{levels[72][0] - levels[73][0]:+.1f} dB peak")

    tune_rate, tune = read_tune(sources)
    tune_report(tune, tune_rate)


if __name__ == "__main__":
    main()
