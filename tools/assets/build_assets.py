#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Builds the game's asset data file "quorv.dat", the initial state bitmap
"quorvelin.bmp" and the window icon, all from code.

    build_assets.py --layout layout.json --out DIR --password PW --dat DAT

Each art module fills its own objects through an Assets registry; the
registry checks that every object 0..220 is there with the kind and size the
layout gives it (layout.py, which also writes the game's header of names), writes
the pictures, fonts and sounds as files, and packs them with Allegro's `dat`
tool under the packfile password, in index order.
"""

import argparse
import json
import os
import subprocess
import sys
import time
import wave

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import layout as L  # noqa: E402
import palette as P  # noqa: E402

COUNT = L.COUNT
SAMPLE_RATE = 22050
kind_of = L.kind_of


class Assets:
    def __init__(self, layout, out, tools):
        self.layout = layout
        self.out = out
        self.tools = tools          # external programs: espeak-ng, sox
        self.objects = {}
        self.owner = {}

    def _put(self, n, kind, value, who):
        if kind_of(n) != kind:
            raise SystemExit(f"asset builder: object {n} must be {kind_of(n)}, {who} made {kind}")
        if n in self.objects:
            raise SystemExit(f"asset builder: object {n} made twice ({self.owner[n]} and {who})")
        self.objects[n] = (kind, value)
        self.owner[n] = who

    def bitmap(self, n, img, who="?"):
        if img.mode != "P":
            raise SystemExit(f"asset builder: object {n} is not an 8-bit picture")
        if img.width > 640 or img.height > 480:
            raise SystemExit(f"asset builder: object {n} is larger than the screen")
        size = L.size_of(n)
        if size and img.size != size:
            raise SystemExit(f"asset builder: object {n} is {img.width}x{img.height}, the game takes it as "
                             f"{size[0]}x{size[1]}")
        self._put(n, "B", img, who)

    def sample(self, n, wave_data, who="?", rate=SAMPLE_RATE):
        """wave_data: float samples in -1..1 (mono)."""
        self._put(n, "S", (rate, np.asarray(wave_data, dtype=np.float64)), who)

    def font(self, n, grid, who="?"):
        self._put(n, "F", grid, who)

    def get(self, n):
        return self.objects[n][1]


def write_wav(path, rate, data):
    data = np.clip(data, -1.0, 1.0)
    pcm = np.round(data * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def save_p(img, path):
    img = img.copy()
    img.putpalette(P.flat_palette())
    img.save(path)


def write_source(src, n, kind, value):
    """Object n's file for dat: (dat's kind, the file's path)."""
    if kind == "S":
        path = os.path.join(src, f"o{n:03d}.wav")
        rate, data = value
        write_wav(path, rate, data)
        return ("SAMP", path)
    path = os.path.join(src, f"o{n:03d}.bmp")
    save_p(value, path)
    return ("BMP" if kind == "B" else "FONT", path)


def write_sources(assets, src, written=None):
    """Every object's file for dat, in index order; `written` holds those a
    part has written already (n -> what write_source said)."""
    os.makedirs(src, exist_ok=True)
    written = written or {}
    files = []
    pal = P.indexed(np.zeros((8, 8), dtype=np.uint8))
    path = os.path.join(src, "o000.bmp")
    save_p(pal, path)
    files.append(("PAL", path))
    for n in range(1, COUNT):
        kind, value = assets.objects[n]
        files.append(written[n] if n in written else write_source(src, n, kind, value))
    return files


def _scramble(data, password):
    """The packfile password's scrambling (its own inverse): every byte of the
    file, from the first, XOR the password's bytes in turn."""
    pw = np.frombuffer(password.encode(), dtype=np.uint8)
    raw = np.frombuffer(data, dtype=np.uint8)
    whole = len(raw) - len(raw) % len(pw)
    out = np.empty_like(raw)
    out[:whole] = (raw[:whole].reshape(-1, len(pw)) ^ pw).reshape(-1)
    out[whole:] = raw[whole:] ^ pw[:len(raw) - whole]
    return out.tobytes()


def _records(plain):
    """The magic and the object records (properties, type, sizes, data) of an
    uncompressed datafile."""
    if plain[4:8] != b"ALL.":
        raise SystemExit("asset builder: dat wrote something that is not a datafile")
    count = int.from_bytes(plain[8:12], "big")
    pos, out = 12, []
    for _ in range(count):
        start = pos
        while plain[pos:pos + 4] == b"prop":
            pos += 12 + int.from_bytes(plain[pos + 8:pos + 12], "big")
        size, unpacked = int.from_bytes(plain[pos + 4:pos + 8], "big"), int.from_bytes(plain[pos + 8:pos + 12], "big")
        if size != unpacked:
            raise SystemExit("asset builder: dat compressed an object")
        pos += 12 + size
        out.append(plain[start:pos])
    return plain[:4], out


def pack(files, dat_tool, password, target):
    """The files as one uncompressed datafile, in order.

    `dat` converts each kind of file (one call per kind, all at once); the
    objects it writes are then put together in index order.  Stored
    uncompressed, the file costs no unpacking when the game loads it.
    """
    kinds = {}
    for kind, path in files:
        kinds.setdefault(kind, []).append(path)
    # the many pictures in a few calls side by side, each its own part
    batches = []
    for kind, paths in kinds.items():
        step = max(1, -(-len(paths) // 4)) if len(paths) > 40 else len(paths)
        batches += [(kind, k, paths[at:at + step]) for k, at in enumerate(range(0, len(paths), step))]
    parts, calls = {kind: [None, []] for kind in kinds}, []
    for kind, k, paths in batches:
        part = f"{target}.{kind.lower()}{k}.part"
        scratch = part + ".tmp"
        os.makedirs(scratch, exist_ok=True)
        if os.path.exists(part):
            os.remove(part)
        cmd = [dat_tool, "-a", "-n0", "-s1", "-c0", "-t", kind]
        if kind == "BMP":
            cmd += ["-bpp", "8"]
        cmd += ["-007", password, part] + paths
        env = dict(os.environ)
        env["TMPDIR"] = env["TEMP"] = env["TMP"] = scratch
        calls.append((subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True),
                      part, scratch, kind))
    for proc, part, scratch, kind in calls:   # in the order of the batches, so the records stay in order
        log, _ = proc.communicate()
        if proc.returncode != 0:
            raise SystemExit("asset builder: dat failed:\n" + log)
        with open(part, "rb") as f:
            magic, records = _records(_scramble(f.read(), password))
        if kind == "PAL":
            # dat leaves whatever its memory held in the colours' padding
            # bytes; they are never read, and are written as 0.
            rec = bytearray(records[0])
            rec[len(rec) - 1024 + 3::4] = bytes(256)
            records[0] = bytes(rec)
        parts[kind][0] = magic
        parts[kind][1] += records
        os.remove(part)
        os.rmdir(scratch)
    taken = {kind: 0 for kind in kinds}
    body = []
    for kind, _ in files:
        body.append(parts[kind][1][taken[kind]])
        taken[kind] += 1
    magic = next(iter(parts.values()))[0]
    plain = magic + b"ALL." + len(files).to_bytes(4, "big") + b"".join(body)
    tmp = target + ".part"
    with open(tmp, "wb") as f:
        f.write(_scramble(plain, password))
    os.replace(tmp, target)


def write_state(out):
    """The initial rotation store: background everywhere, marker at slot 1."""
    data = np.full((32, 42), 18, dtype=np.uint8)
    # a small picture in the corner rows the game never reads
    for x in range(2, 40):
        data[28, x] = 60 + (x % 8)
    data[1, 1] = P.KEY[3]
    save_p(P.indexed(data), os.path.join(out, "quorvelin.bmp"))


def write_icon(img, path):
    """The window icon as a C array of XPM lines."""
    img = img.convert("RGBA").resize((32, 32), Image.LANCZOS)
    px = np.asarray(img)
    codes = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789#$%&*+,-./:;<=>@[]^_{|}~"
    q = img.convert("RGB").quantize(colors=len(codes) - 1, dither=Image.Dither.NONE)
    qpal = q.getpalette()
    qidx = np.asarray(q)
    used = sorted(set(qidx.flatten().tolist()))
    lines = []
    colours = ['" \tc None"']
    code_of = {}
    for num, u in enumerate(used):
        code_of[u] = codes[num]
        r, g, b = qpal[u * 3:u * 3 + 3]
        colours.append(f'"{codes[num]}\tc #{r:02X}{g:02X}{b:02X}"')
    for y in range(32):
        row = "".join(" " if px[y, x, 3] < 128 else code_of[qidx[y, x]] for x in range(32))
        lines.append(f'"{row}"')
    body = ",\n".join([f'"32 32 {len(colours)} 1"'] + colours + lines)
    with open(path, "w") as f:
        f.write("/* The window icon of quorv, made by the asset builder. */\n")
        f.write("const char *quorv_icon_xpm[] = {\n" + body + ",\n0};\n")


class _NotMadeYet(Exception):
    pass


_shared = None   # the assets as the parts start from them (a forked process sees them)


def _build_part(name, entry):
    """Runs one part (the function `entry` of module `name`) on a copy of the
    assets, in a process of its own: what it made, or the number of an object
    of another part that it needs and that is not made yet."""
    assets, module = _shared, sys.modules[name]
    made_before = set(assets.objects)
    plain_get = assets.get

    def get(n):
        if n not in assets.objects:
            raise _NotMadeYet(n)
        return plain_get(n)

    assets.get = get
    try:
        getattr(module, entry)(assets)
    except _NotMadeYet as e:
        return ("needs", e.args[0])
    except SystemExit as e:   # a part's own message of what is wrong
        return ("failed", str(e.code))
    made = {n: (assets.objects[n], assets.owner[n]) for n in assets.objects if n not in made_before}
    # each part writes its own objects' files for dat, side by side with the others
    os.makedirs(assets.out, exist_ok=True)
    files = {n: write_source(assets.out, n, *assets.objects[n]) for n in made}
    return ("made", (made, files))


_BEGAN = None


def note_time(what):
    """With QUORV_ASSET_TIMES set, when each step of the build ended."""
    global _BEGAN
    if not os.environ.get("QUORV_ASSET_TIMES"):
        return
    now = time.monotonic()
    if _BEGAN is None:
        _BEGAN = now
    print(f"asset builder: {now - _BEGAN:6.2f} s  {what}", file=sys.stderr)


def build_side_by_side(assets, parts):
    """Builds the parts, (module, function) pairs, at once, each in a process
    of its own (they only add objects, and each object is made by one part).
    A part that needs an object of another part starts again, in a new
    process, once that object is made.  What each part makes does not depend on where it was made; on
    a system that cannot fork, the parts are built here one after another, in
    the order given (a part after those it takes objects from).
    Returns the files for dat that the parts wrote (n -> (kind, path))."""
    import multiprocessing
    global _shared
    _shared = assets
    try:
        context = multiprocessing.get_context("fork")
    except ValueError:
        context = None
    written = {}
    if context is None:
        for module, entry in parts:
            getattr(module, entry)(assets)
        return written
    pools = []

    def start(part):
        pool = context.Pool(1)   # forked now: it sees every object made so far
        pools.append(pool)
        module, entry = part
        return pool.apply_async(_build_part, (module.__name__, entry))

    def name(part):
        return f"{part[0].__name__}.{part[1]}"

    began = time.monotonic()
    try:
        running = {part: start(part) for part in parts}
        waiting = {}   # part -> the object it waits for
        while running or waiting:
            for part, job in list(running.items()):
                if not job.ready():
                    continue
                del running[part]
                what, value = job.get()
                note_time(f"{name(part)} {what}" + (f" {value}" if what == "needs" else ""))
                if what == "made":
                    made, files = value
                    for n, ((kind, obj), who) in sorted(made.items()):
                        assets._put(n, kind, obj, who)
                    written.update(files)
                elif what == "failed":
                    raise SystemExit(value)
                else:
                    waiting[part] = value
            for part, n in list(waiting.items()):
                if n in assets.objects:
                    del waiting[part]
                    running[part] = start(part)
                elif not running:
                    raise SystemExit(f"asset builder: {name(part)} needs object {n}, which no part makes")
            if time.monotonic() - began > 600:   # a part's process lost (killed) leaves its job undone
                raise SystemExit("asset builder: the parts were not all built within 600 s")
            time.sleep(0.005)
    finally:
        for pool in pools:
            pool.terminate()
            pool.join()
    return written


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--layout", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--password", required=True)
    ap.add_argument("--dat", default="dat")
    ap.add_argument("--espeak", default="espeak-ng")
    ap.add_argument("--sox", default="sox")
    ap.add_argument("--icon", required=True, help="where the icon's C source goes")
    args = ap.parse_args()

    note_time("started")
    with open(args.layout) as f:
        layout = json.load(f)
    os.makedirs(args.out, exist_ok=True)
    work = os.path.join(args.out, "asset-src")
    assets = Assets(layout, work, {"espeak": args.espeak, "sox": args.sox})

    import art_common
    import art_screens
    import art_menu
    import art_board
    import art_turn
    import art_features
    import sounds

    # The common ground first (every other part draws on it), then the other
    # parts side by side, each in a process of its own.
    note_time("imported")
    art_common.build(assets)
    note_time("art_common made")
    parts = [(art_screens, "build"), (art_screens, "build_setup"), (art_menu, "build"), (art_board, "build"),
             (art_turn, "build"), (art_features, "build"), (sounds, "build"), (art_turn, "build_game_screen")]
    written = build_side_by_side(assets, parts)

    missing = [n for n in range(1, COUNT) if n not in assets.objects]
    if missing:
        raise SystemExit(f"asset builder: objects not made: {missing}")

    files = write_sources(assets, work, written)
    note_time("sources written")
    pack(files, args.dat, args.password, os.path.join(args.out, "quorv.dat"))
    note_time("packed")
    write_state(args.out)
    write_icon(art_common.icon_picture(assets), args.icon)
    import icons
    icons.write(args.icon, os.path.join(args.out, "icons"))
    note_time("done")


if __name__ == "__main__":
    main()
