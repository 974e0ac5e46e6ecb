#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the seed corpus of the asset-file fuzz target (fuzz_asset.cpp).

    make_asset_seeds.py --dat DAT --out DIR [--password PW]

The seeds are asset files as the game's own are made: Allegro's `dat` packs
221 objects of the kinds the game expects (palette, bitmaps, fonts, samples)
in index order, with the packfile password, here each object as small as it
can be so that the fuzzer runs fast.  The same file is written with each of
dat's three compressions, and damaged copies beside them: cut short at
several places, bytes flipped, an object missing at the end.

The password is the fuzz builds' (0000000000000000) unless given.
"""
import argparse
import os
import random
import shutil
import struct
import subprocess
import tempfile

from PIL import Image

COUNT = 221


def kind(n):
    # the same table as asset_kind() in src/platform/assets.cpp
    if n == 0:
        return "PAL"
    if n in (51, 52):
        return "FONT"
    if 71 <= n <= 87 or 154 <= n <= 157 or n in (173, 177, 179, 180, 219):
        return "SAMP"
    return "BMP"


def palette_image(path):
    img = Image.new("P", (1, 1), 0)
    img.putpalette([v for c in range(256) for v in (c, 255 - c, (c * 7) % 256)])
    img.save(path)


def bitmap(path, n):
    w, h = 1 + n % 3, 1 + n % 2
    img = Image.new("P", (w, h), n % 256)
    img.putpalette([v for c in range(256) for v in (c, c, c)])
    img.save(path)


def font(path):
    # two glyphs (space and '!') of 2x3 in the grid form: a frame of 255,
    # glyph interiors at (1 + col * 3, 1); letters in two indices, so a colour font
    w, h = 2, 3
    img = Image.new("P", (1 + 2 * (w + 1), 1 + h + 1), 255)
    img.putpalette([v for c in range(256) for v in (c, c, c)])
    for col in range(2):
        for y in range(h):
            for x in range(w):
                img.putpixel((1 + col * (w + 1) + x, 1 + y), 0 if col == 0 else 10 + (x + y) % 2)
    img.save(path)


def sample(path):
    frames = bytes([128, 160, 128, 96] * 3)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, 11025, 11025, 1, 8))
        f.write(b"data" + struct.pack("<I", len(frames)) + frames)


def pack(dat, password, files, target, compression, env):
    runs = []
    for k, p in files:
        if runs and runs[-1][0] == k:
            runs[-1][1].append(p)
        else:
            runs.append((k, [p]))
    if os.path.exists(target):
        os.remove(target)
    for k, paths in runs:
        cmd = [dat, "-a", "-n0", "-s1", "-c%d" % compression, "-t", k]
        if k == "BMP":
            cmd += ["-bpp", "8"]
        cmd += ["-007", password, target] + paths
        r = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if r.returncode != 0:
            raise SystemExit("make_asset_seeds: dat failed:\n" + r.stdout)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dat", default="dat")
    ap.add_argument("--out", required=True)
    ap.add_argument("--password", default="0000000000000000")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp()
    env = dict(os.environ, TMPDIR=work, TEMP=work, TMP=work)
    try:
        files = []
        for n in range(COUNT):
            k = kind(n)
            path = os.path.join(work, "o%03d.%s" % (n, "wav" if k == "SAMP" else "bmp"))
            {"PAL": lambda p: palette_image(p), "FONT": font, "SAMP": sample}.get(k, lambda p: bitmap(p, n))(path)
            files.append((k, path))
        rng = random.Random(14)
        for compression in (0, 1, 2):
            name = os.path.join(args.out, "minimal-c%d.dat" % compression)
            pack(args.dat, args.password, files, name, compression, env)
            whole = open(name, "rb").read()
            for cut in (8, len(whole) // 3, len(whole) - 40, len(whole) - 1):
                with open(os.path.join(args.out, "cut-c%d-%d.dat" % (compression, cut)), "wb") as f:
                    f.write(whole[:cut])
            damaged = bytearray(whole)
            for _ in range(6):
                damaged[rng.randrange(8, len(whole))] ^= 0x5A
            with open(os.path.join(args.out, "flipped-c%d.dat" % compression), "wb") as f:
                f.write(damaged)
        # one object short: the last sample missing
        short = os.path.join(args.out, "one-short.dat")
        pack(args.dat, args.password, files[:-1], short, 0, env)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
