# SPDX-License-Identifier: MIT
"""The in-game menu: its backdrop (211), its panel (209) and the panel's hit
map (210), and the crisp labels that the game paints to show the current
settings.

The game shows a setting as current by flood-filling each letter of its label
from one seed point (layout.json "menu_labels", the game's own table) with
the key colour hidd24.  So each label letter here is one flat palette index,
4-connected, ringed by a dark outline, and holds its seed well inside it; the
builder places the letters round their seeds and checks all of that on the
finished picture.  The hit map is painted from the very boxes the buttons are
drawn in.

The panel's look follows from that paint.  Each setting is one switch: its
keys sit on a shared rail in a dark housing titled along its top (the title
read before the keys), the keys are dark glass alike, and their letters are
the game's gold unlit (a deep amber, in the same face), so the label the game
paints gold reads as the one lit.  The other entries keep a colour for each
kind: violet for help and a new game, green for going back to the game, a
quiet maroon for quitting.
"""

import functools
from collections import deque

import numpy as np
from PIL import Image, ImageDraw

import art_common
import gfx
import layout as L
import palette as P

WHO = "menu"

PANEL_AT = L.MENU_PANEL_AT
PANEL_W, PANEL_H = 468, 430

# Entries: key colour -> the button's box on the screen (corners inclusive).
VOICE_ON, VOICE_OFF, QUIT, SKILL_LEFT, SKILL_MIDDLE, SKILL_RIGHT, HELP, NEW_GAME, BACK = range(17, 26)
# The two voice buttons one width, the three skill buttons one width and
# evenly spaced, each centred on its label's seeds.
BOXES = {
    VOICE_ON: (108, 62, 207, 110),
    VOICE_OFF: (260, 62, 359, 110),
    SKILL_LEFT: (111, 224, 200, 286),
    SKILL_MIDDLE: (273, 224, 362, 286),
    SKILL_RIGHT: (436, 224, 525, 286),
    HELP: (108, 136, 306, 186),
    NEW_GAME: (326, 136, 524, 186),
    BACK: (108, 314, 396, 380),
    QUIT: (416, 314, 524, 380),
}

# Label letters: their words, one per line, and their colours.
VOICE_WORDS = [["ON"], ["OFF"]]                     # by nov
SKILL_WORDS = [["SMART"], ["RAW", "LUCK"], ["SO", "SO"]]   # by yhyh1
LETTER_RGB = (140, 140, 170)      # a label not chosen: unlit steel, so that the gold the game paints reads as lit
OUTLINE_RGB = (20, 8, 36)
# Each label in the size and face whose own spacing suits its seeds, so its
# letters sit evenly at the font's own distance (no tracking to reach a
# seed): the voice pair alike, the two-line skills alike, SMART's seeds
# lying closer.
VOICE_SIZE = (34, "bold")
SKILL_SIZE = {"SMART": (19, "cond"), "RAW": (23, "cond"), "SO": (23, "cond")}
TRACKS = (-1, 1)   # the least and most tracking a line may take
OUTLINE = 2
MIN_GAP = 2        # clear columns between two letters' fills (their outlines meet there)


def box_in_panel(box):
    x0, y0, x1, y1 = box
    return (x0 - PANEL_AT[0], y0 - PANEL_AT[1], x1 - PANEL_AT[0], y1 - PANEL_AT[1])


# ---------------------------------------------------------------------------
# Crisp letters placed round their seeds.

@functools.lru_cache(maxsize=None)
def glyph(ch, size, face="bold"):
    """The crisp (unsmoothed) mask of one letter: (mask, left, top, advance),
    left and top relative to the pen on the baseline.  Kept once drawn: the
    search tries the same letters again and again (the mask is read-only)."""
    f = gfx.font(size, face)
    x0, y0, x1, y1 = f.getbbox(ch, anchor="ls")
    img = Image.new("L", (x1 - x0 + 2, y1 - y0 + 2), 0)
    d = ImageDraw.Draw(img)
    d.fontmode = "1"
    d.text((1 - x0, 1 - y0), ch, font=f, fill=255, anchor="ls")
    m = np.asarray(img) > 0
    ys, xs = np.nonzero(m)
    m = m[ys.min():ys.max() + 1, xs.min():xs.max() + 1].copy()
    m.flags.writeable = False
    return m, x0 - 1 + xs.min(), y0 - 1 + ys.min(), f.getlength(ch)


def erode(m):
    """Pixels of m whose four neighbours are in m too."""
    p = np.pad(m, 1)
    return m & p[:-2, 1:-1] & p[2:, 1:-1] & p[1:-1, :-2] & p[1:-1, 2:]


def connected(m):
    """True when the mask is one 4-connected shape."""
    ys, xs = np.nonzero(m)
    if len(ys) == 0:
        return False
    reached = np.zeros(m.shape, dtype=bool)
    reached[ys[0], xs[0]] = True
    count = 1
    while True:
        grown = reached.copy()
        grown[1:] |= reached[:-1]
        grown[:-1] |= reached[1:]
        grown[:, 1:] |= reached[:, :-1]
        grown[:, :-1] |= reached[:, 1:]
        reached = grown & m
        now = int(np.count_nonzero(reached))
        if now == count:
            return now == len(ys)
        count = now


def place_line(word, seeds, box, base_y, size, face, min_top, max_shift=3, margin=6, bases=None, scored=False):
    """Letters of one line, each with its seed inside it, or None: a list of
    (mask, x, y) in screen coordinates.  The line keeps one baseline and the
    font's own spacing give or take a little tracking, each letter moved by
    at most max_shift pixels from it, inside its button and below min_top;
    the fewest moves win, then the line nearest the middle of its button.
    The baseline is base_y give or take 14 rows, or one of bases.  Scored,
    it gives (moves, letters): the tracking and the letters' moves in all."""
    if not could_fit(word, seeds, size, face, max_shift):
        return None
    gl = [glyph(ch, size, face) for ch in word]
    cores = [erode(g[0]) for g in gl]
    bx0, by0, bx1, by1 = box
    box_cx = (bx0 + bx1) / 2
    best = None
    for base in bases if bases is not None else range(base_y - 14, base_y + 15):
        dy = base - base_y
        top = min(base + g[2] for g in gl)
        bottom = max(base + g[2] + g[0].shape[0] - 1 for g in gl)
        if top < by0 + margin or bottom > by1 - margin or top < min_top:
            continue
        # for each letter, the pen x values that put its seed in its core,
        # and for each wanted pen x the nearest of them: {want: (pen, moved)}
        nearest = []
        for (m, left, top_, _), core, (sx, sy) in zip(gl, cores, seeds):
            ry = sy - (base + top_)
            near = {}
            if 0 <= ry < core.shape[0]:
                for rx in np.nonzero(core[ry])[0]:
                    pen = int(sx - rx - left)
                    for moved in range(-max_shift, max_shift + 1):
                        if pen - moved not in near or abs(moved) < abs(near[pen - moved][1]):
                            near[pen - moved] = (pen, moved)
            nearest.append(near)
        if not all(nearest):
            continue
        for track in range(TRACKS[0], TRACKS[1] + 1):
            pens, pen = [], 0.0
            for g in gl:
                pens.append(int(round(pen)))
                pen += g[3] + track
            width = pen - track
            for x0 in range(int(box_cx - width / 2) - 12, int(box_cx - width / 2) + 13):
                xs, cost = [], abs(track)
                for natural, near in zip(pens, nearest):
                    hit = near.get(x0 + natural)
                    if hit is None:
                        break
                    xs.append(hit[0])
                    cost += abs(hit[1])
                else:
                    # letters apart by their outlines, in order, inside the button
                    spans = [(x + g[1], x + g[1] + g[0].shape[1] - 1) for x, g in zip(xs, gl)]
                    if any(b[0] - a[1] - 1 < MIN_GAP for a, b in zip(spans, spans[1:])):
                        continue
                    if spans[0][0] < bx0 + margin or spans[-1][1] > bx1 - margin:
                        continue
                    centre = (spans[0][0] + spans[-1][1]) / 2
                    score = (cost, abs(centre - box_cx) + abs(dy))
                    if best is None or score < best[0]:
                        best = (score, [(g[0], int(x + g[1]), int(base + g[2])) for x, g in zip(xs, gl)])
    if best is None or not all(connected(m) for m, _, _ in best[1]):
        return None
    return (best[0][0], best[1]) if scored else best[1]


def could_fit(word, seeds, size, face, max_shift, tracks=TRACKS):
    """A quick look before the letters are drawn: can the first and the last
    letter hold their seeds at all with the font's spacing?"""
    if len(word) < 2:
        return True
    f = gfx.font(size, face)
    first, last = f.getbbox(word[0], anchor="ls"), f.getbbox(word[-1], anchor="ls")
    advance = sum(f.getlength(ch) for ch in word[:-1])
    gap = seeds[-1][0] - seeds[0][0]
    # the last pen's distance from the first, as far as the seeds allow it
    lo = gap - (last[2] - 1) + first[0]
    hi = gap - last[0] + (first[2] - 1)
    n = len(word) - 1
    return lo <= advance + tracks[1] * n + 2 * max_shift and hi >= advance + tracks[0] * n - 2 * max_shift


def line_guess(seeds, size):
    """The baseline that sets a line's letters about level with its seeds."""
    return int(sum(s[1] for s in seeds) / len(seeds)) + size // 3


def centred_bases(box, lines, size, face):
    """The baselines that set so many lines of capitals in the middle of the
    button, one above the other."""
    cap = glyph("H", size, face)[0].shape[0]
    pitch = cap + MIN_GAP + 2 * OUTLINE + 3
    top = (box[1] + box[3]) / 2 - (lines * pitch - (pitch - cap)) / 2
    return [int(round(top + cap - 1 + n * pitch)) for n in range(lines)]


def place_row(labels):
    """The labels of one row of buttons: seeds go to the letters in order,
    each line stands clear below the one above, and the labels of as many
    lines in one size share their baselines, line by line, so that the row
    reads level.  labels: (words, seeds, box, (size, face)) each; returns
    their letters."""
    for words, seeds, box, _ in labels:
        if sum(len(w) for w in words) != len(seeds):
            raise SystemExit(f"asset builder: the menu label {words} does not have one letter per seed {seeds}")
    placed = [None] * len(labels)
    by_lines = {}
    for n, (words, _, _, font) in enumerate(labels):
        by_lines.setdefault((len(words), font), []).append(n)
    for (_, (size, face)), group in by_lines.items():
        letters = {n: [] for n in group}
        min_top = {n: -1 for n in group}
        at = {n: 0 for n in group}
        for line in range(len(labels[group[0]][0])):
            parts = {}
            for n in group:
                words, seeds, _, _ = labels[n]
                parts[n] = (words[line], seeds[at[n]:at[n] + len(words[line])])
                at[n] += len(words[line])
            guess = int(round(sum(centred_bases(labels[n][2], len(labels[n][0]), size, face)[line]
                                  for n in group) / len(group)))
            # the shared baseline where the letters move least from the
            # font's own spacing, then the one nearest the middle
            found, least = None, None
            for base in sorted(range(guess - 14, guess + 15), key=lambda b: (abs(b - guess), b)):
                if least is not None and least <= abs(base - guess) / 8:
                    break   # no baseline further out can do better
                lines = [place_line(w, sd, labels[n][2], guess, size, face, min_top[n], bases=[base], scored=True)
                         for n, (w, sd) in parts.items()]
                if all(lines):
                    cost = sum(c for c, _ in lines) + abs(base - guess) / 8
                    if least is None or cost < least:
                        found, least = [got for _, got in lines], cost
            if found is None:   # no baseline suits them all: each its own
                found = [place_line(w, sd, labels[n][2], line_guess(sd, size), size, face, min_top[n])
                         for n, (w, sd) in parts.items()]
            for n, got in zip(parts, found):
                if got is None:
                    words, seeds, _, _ = labels[n]
                    raise SystemExit(f"asset builder: the menu label {words} cannot hold its seeds {seeds}")
                letters[n] += got
                min_top[n] = max(y + m.shape[0] for m, x, y in got) + MIN_GAP + 2 * OUTLINE
        for n in group:
            placed[n] = letters[n]
    return placed


def lay_letters(data, letters, fill, outline, shadow):
    """The letters into the picture (palette indices, panel coordinates):
    a drop shadow, the outline ring, then the flat fill."""
    h, w = data.shape
    layers = []
    for m, x, y in letters:
        x -= PANEL_AT[0]
        y -= PANEL_AT[1]
        full = np.zeros((h, w), dtype=bool)
        full[y:y + m.shape[0], x:x + m.shape[1]] = m
        ring = full.copy()
        for _ in range(OUTLINE):
            p = np.pad(ring, 1)
            ring = ring | p[:-2, 1:-1] | p[2:, 1:-1] | p[1:-1, :-2] | p[1:-1, 2:] | p[:-2, :-2] | p[2:, 2:] \
                | p[:-2, 2:] | p[2:, :-2]
        layers.append((full, ring))
    for full, ring in layers:
        data[np.roll(np.roll(ring, 2, axis=0), 2, axis=1) & ~ring] = shadow
    for full, ring in layers:
        data[ring] = outline
    for full, ring in layers:
        data[full] = fill
    return [full for full, _ in layers]


def flood(data, x, y):
    """The 4-connected area of data's colour at (x, y), as the game's
    floodfill sees it."""
    colour = data[y, x]
    seen = np.zeros(data.shape, dtype=bool)
    todo = deque([(y, x)])
    seen[y, x] = True
    while todo:
        cy, cx = todo.popleft()
        for ny, nx in ((cy - 1, cx), (cy + 1, cx), (cy, cx - 1), (cy, cx + 1)):
            if 0 <= ny < data.shape[0] and 0 <= nx < data.shape[1] and not seen[ny, nx] and data[ny, nx] == colour:
                seen[ny, nx] = True
                todo.append((ny, nx))
    return seen


# ---------------------------------------------------------------------------
# The pictures.

def backdrop():
    """211: the studio behind the menu, its lights dimmed a little."""
    img = art_common.stage(centre=(320, 220))
    gfx.bulbs(img, (8, 8, 631, 471), spacing=18, radius=2, on=(200, 170, 110))
    return img


# The panel's frame, in panel coordinates: a gold rim round a band of bulbs.
FRAME = (0, 0, PANEL_W - 6, PANEL_H - 6)
FRAME_RIM = 12
# The settings sit in housings (screen coordinates), each titled at its top:
# the announcer's two keys and the computer's three.
VOICE_HOUSING = (101, 40, 366, 117)
SKILL_HOUSING = (103, 194, 532, 307)
# The show's sign beside the announcer.
SIGN = (374, 40, 532, 117)

# One colour family for each kind of entry.
SETTING_GLASS = ((22, 30, 96), (6, 8, 34))   # a setting's key: dark glass, its label lit when chosen
ACTION = "purple"                              # help and a new game
MAIN = "green"                                 # back to the game
QUIET = "red"                                  # quitting, dimmed
HOUSING_FACE = ((16, 10, 44), (8, 4, 24))
CAPTION = (255, 238, 185)                      # the housings' titles
CAPTION_SIZE = 13
NOTE = (214, 206, 240)


def frame(img):
    """The panel's marquee frame: outer gold, a dark band of bulbs, inner gold;
    returns the face inside it."""
    x0, y0, x1, y1 = FRAME
    gfx.drop_shadow(img, FRAME, 20, offset=(2, 3), blur=2)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(FRAME, radius=20, fill=gfx.rc("gold", 0.08))
    gfx.fill_grad(img, (x0 + 1, y0 + 1, x1 - 1, y1 - 1), "gold", 0.9, 0.35, 19)
    band = (x0 + 3, y0 + 3, x1 - 3, y1 - 3)
    gfx.fill_grad(img, band, "red", 0.16, 0.06, 17)
    inner = (x0 + FRAME_RIM - 2, y0 + FRAME_RIM - 2, x1 - FRAME_RIM + 2, y1 - FRAME_RIM + 2)
    d.rounded_rectangle(inner, radius=10, fill=gfx.rc("gold", 0.08))
    gfx.fill_grad(img, (inner[0] + 1, inner[1] + 1, inner[2] - 1, inner[3] - 1), "gold", 0.75, 0.4, 9)
    face = (inner[0] + 2, inner[1] + 2, inner[2] - 2, inner[3] - 2)
    gfx.fill_grad(img, face, "purple", 0.3, 0.04, 8)
    # the bulbs down the middle of the band, evenly round it
    c = (FRAME_RIM + 1) // 2 + 1
    bx0, by0, bx1, by1 = x0 + c - 1, y0 + c - 1, x1 - c + 1, y1 - c + 1
    pts = []
    nx, ny = int(round((bx1 - bx0) / 17)), int(round((by1 - by0) / 17))
    for n in range(1, nx):
        x = bx0 + (bx1 - bx0) * n / nx
        pts += [(x, by0), (x, by1)]
    for n in range(1, ny):
        y = by0 + (by1 - by0) * n / ny
        pts += [(bx0, y), (bx1, y)]
    # the corners' bulbs on the band's curve
    r = 20 - c + 3
    k = 20 - r * 0.7071
    pts += [(x0 + k, y0 + k), (x1 - k, y0 + k), (x0 + k, y1 - k), (x1 - k, y1 - k)]
    for px, py in pts:
        px, py = round(px), round(py)
        d.ellipse([px - 3, py - 3, px + 3, py + 3], fill=gfx.rc("gold", 0.35))
        d.ellipse([px - 2, py - 2, px + 2, py + 2], fill=gfx.rc("gold", 0.97))
        d.point((px - 1, py - 1), fill=(255, 255, 255))
    return face


def housing(img, box, title, icon=None):
    """A settings housing (panel coordinates): a deep recess with a thin gold
    rim and its title along the top."""
    x0, y0, x1, y1 = box
    gfx.drop_shadow(img, box, 12, offset=(2, 3), blur=3, alpha=120)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(box, radius=12, fill=gfx.rc("gold", 0.1))
    gfx.fill_grad(img, (x0 + 1, y0 + 1, x1 - 1, y1 - 1), "gold", 0.8, 0.38, 11)
    gfx.vgrad(img, (x0 + 3, y0 + 3, x1 - 3, y1 - 3), HOUSING_FACE[0], HOUSING_FACE[1], radius=9)
    d.rounded_rectangle((x0 + 3, y0 + 3, x1 - 3, y1 - 3), radius=9, outline=(4, 2, 12))
    cx = (x0 + x1) // 2
    f = gfx.font(CAPTION_SIZE, "bold")
    w = f.getlength(title)
    tx = cx + (13 if icon else 0)
    gfx.outlined_text(img, (tx, y0 + 11), title, CAPTION_SIZE, fill=CAPTION, outline=gfx.INK, width=2, drop=False)
    if icon:
        icon(img, int(tx - w / 2 - 16), y0 + 11)


def key_face(img, box):
    """A setting's key (panel coordinates): gold rim, dark glass face with a
    soft sheen along its top, ready for the game's lettering."""
    x0, y0, x1, y1 = box
    gfx.drop_shadow(img, box, 10, offset=(1, 2), blur=2, alpha=150)
    inner, r2 = gfx.gold_rim(img, box, 10, 3)
    gfx.vgrad(img, inner, SETTING_GLASS[0], SETTING_GLASS[1], radius=r2)
    ix0, iy0, ix1, iy1 = inner
    sheen = gfx.canvas(*img.size)
    gfx.vgrad(sheen, (ix0 + 3, iy0 + 2, ix1 - 3, iy0 + (iy1 - iy0) // 3), (120, 140, 230, 70), (120, 140, 230, 8),
              radius=max(2, r2 - 2))
    img.alpha_composite(sheen)
    ImageDraw.Draw(img).rounded_rectangle(inner, radius=r2, outline=(4, 4, 20))


def rail(img, first, last):
    """The track a setting's keys sit on (panel coordinates), from the first
    key to the last at their middle height: they are one switch."""
    cy = (first[1] + first[3]) // 2
    x0, x1 = first[2] - 10, last[0] + 10
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((x0, cy - 6, x1, cy + 6), radius=6, fill=gfx.rc("gold", 0.1))
    gfx.fill_grad(img, (x0 + 1, cy - 5, x1 - 1, cy + 5), "gold", 0.8, 0.35, 5)
    d.rounded_rectangle((x0 + 2, cy - 3, x1 - 2, cy + 3), radius=3, fill=(4, 4, 16))
    d.line((x0 + 4, cy + 2, x1 - 4, cy + 2), fill=gfx.rc("blue", 0.25))


def button(img, box, name, label, sub=None, size=24, quiet=False, bright=False):
    """A show button in the panel (panel coordinates), its words on it."""
    x0, y0, x1, y1 = box
    gfx.drop_shadow(img, box, 12, offset=(2, 3), blur=3)
    inner, r2 = gfx.gold_rim(img, box, 12, 3, bright=bright)
    if quiet:
        gfx.fill_grad(img, inner, name, 0.34, 0.08, r2)
        ImageDraw.Draw(img).rounded_rectangle(inner, radius=r2, outline=gfx.rc(name, 0.05))
    else:
        gfx.button_face(img, inner, r2, name)
    cx, cy = (inner[0] + inner[2]) // 2, (inner[1] + inner[3]) // 2
    size = min(size, gfx.fit_text(label, inner[2] - inner[0] - 20, size))
    if sub:
        cy -= 6
    fill = gfx.rc("grey", 0.86) if quiet else (255, 255, 255)
    gfx.outlined_text(img, (cx, cy), label, size, fill=fill, outline=gfx.rc(name, 0.02), width=2)
    if sub:
        gfx.outlined_text(img, (cx, cy + size // 2 + 9), sub, 10, fill=gfx.rc("red", 0.9) if quiet else gfx.rc("gold", 0.92),
               outline=gfx.rc(name, 0.02), width=2, drop=False)


def icon_speaker(img, cx, cy):
    d = ImageDraw.Draw(img)
    d.rectangle([cx - 8, cy - 3, cx - 4, cy + 3], fill=CAPTION, outline=gfx.INK)
    d.polygon([(cx - 4, cy - 3), (cx + 2, cy - 8), (cx + 2, cy + 8), (cx - 4, cy + 3)], fill=CAPTION, outline=gfx.INK)
    for r in (4, 8):
        d.arc([cx + 2 - r, cy - r, cx + 2 + r, cy + r], -50, 50, fill=CAPTION, width=2)


def icon_computer(img, cx, cy):
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([cx - 9, cy - 7, cx + 9, cy + 5], radius=2, fill=CAPTION, outline=gfx.INK)
    d.rectangle([cx - 6, cy - 4, cx + 6, cy + 2], fill=gfx.rc("blue", 0.12))
    d.line([(cx - 4, cy - 2), (cx - 1, cy - 2)], fill=(140, 200, 255))
    d.rectangle([cx - 6, cy + 6, cx + 6, cy + 8], fill=CAPTION, outline=gfx.INK)


def sign(img, box):
    """The show's name over the word MENU, on a red sign with its own bulbs."""
    x0, y0, x1, y1 = box
    gfx.drop_shadow(img, box, 12, offset=(2, 3), blur=3)
    inner, r2 = gfx.gold_rim(img, box, 12, 3)
    gfx.fill_grad(img, inner, "red", 0.42, 0.08, r2)
    ix0, iy0, ix1, iy1 = inner
    d = ImageDraw.Draw(img)
    for y in (iy0 + 5, iy1 - 5):       # a row of bulbs along the top and the bottom
        n = 9
        for k in range(n):
            x = round(ix0 + 10 + (ix1 - ix0 - 20) * k / (n - 1))
            d.ellipse([x - 2, y - 2, x + 2, y + 2], fill=gfx.rc("gold", 0.45))
            d.ellipse([x - 1, y - 1, x + 1, y + 1], fill=gfx.rc("gold", 0.97))
    cx = (x0 + x1) // 2
    gfx.shiny_text(img, (cx, iy0 + 27), "QUORV", 29, face_="serif", width=3)
    gfx.outlined_text(img, (cx, iy1 - 19), "THE MENU", 14, fill=(255, 255, 255), outline=gfx.rc("red", 0.02), width=2,
                      drop=False)


def panel_art():
    """The panel in true colour, panel coordinates, without the label letters."""
    img = gfx.canvas(PANEL_W, PANEL_H)
    face = frame(img)
    cx = (face[0] + face[2]) // 2
    d = ImageDraw.Draw(img)

    # the announcer: one switch of two keys in a housing, the track between them
    housing(img, box_in_panel(VOICE_HOUSING), "THE ANNOUNCER", icon_speaker)
    bon, boff = box_in_panel(BOXES[VOICE_ON]), box_in_panel(BOXES[VOICE_OFF])
    rail(img, bon, boff)
    for b in (bon, boff):
        key_face(img, b)
    sign(img, box_in_panel(SIGN))

    # help and a new game
    button(img, box_in_panel(BOXES[HELP]), ACTION, "HELP", "HOW TO PLAY")
    button(img, box_in_panel(BOXES[NEW_GAME]), ACTION, "NEW GAME", "BACK TO THE SET-UP")

    # how the computer plays: three keys from the weakest to the strongest
    hb = box_in_panel(SKILL_HOUSING)
    housing(img, hb, "HOW THE COMPUTER PLAYS", icon_computer)
    left, mid, right = (box_in_panel(BOXES[c]) for c in (SKILL_LEFT, SKILL_MIDDLE, SKILL_RIGHT))
    rail(img, left, right)
    for b in (left, mid, right):
        key_face(img, b)
    sy = hb[3] - 10
    sx0, sx1 = left[0] + 56, right[2] - 64
    for x in range(sx0, sx1 - 8):
        t = 0.45 + 0.5 * (x - sx0) / (sx1 - sx0)
        d.line([(x, sy - 1), (x, sy + 1)], fill=gfx.rc("purple", t))
    d.polygon([(sx1 - 9, sy - 5), (sx1, sy), (sx1 - 9, sy + 5)], fill=gfx.rc("purple", 0.95))
    gfx.outlined_text(img, (left[0] + 26, sy), "WEAKER", 9, fill=gfx.rc("purple", 0.75), outline=gfx.INK, width=2,
                      drop=False)
    gfx.outlined_text(img, (right[2] - 30, sy), "STRONGER", 9, fill=gfx.rc("purple", 1.0), outline=gfx.INK, width=2,
                      drop=False)

    # back to the game, and quitting
    button(img, box_in_panel(BOXES[BACK]), MAIN, "BACK TO THE GAME", size=22, bright=True)
    button(img, box_in_panel(BOXES[QUIT]), QUIET, "QUIT", "THE PROGRAM", size=20, quiet=True)
    gfx.outlined_text(img, (cx, 408 - PANEL_AT[1]), "F1 SILENCES THE ANNOUNCER  \u2022  ESCAPE LEAVES AT ONCE", 10,
           fill=NOTE, outline=gfx.INK, width=2, drop=False)
    return img


def hit_map():
    """210: each entry's key colour over its whole button box."""
    data = np.zeros((PANEL_H, PANEL_W), dtype=np.uint8)
    for colour, box in BOXES.items():
        x0, y0, x1, y1 = box_in_panel(box)
        data[y0:y1 + 1, x0:x1 + 1] = P.KEY[colour]
    return P.indexed(data)


def build(a):
    labels = a.layout["menu_labels"]
    if tuple(a.layout["menu_panel"]) != PANEL_AT:
        raise SystemExit("asset builder: the menu panel is not where the game draws it")

    stage = backdrop()
    a.bitmap(L.MENU_BACKDROP, P.quantize(stage), WHO)
    ground = gfx.Scene(np.asarray(a.get(L.MENU_BACKDROP), dtype=np.uint8), WHO)
    data = np.array(ground.over(panel_art(), *PANEL_AT), dtype=np.uint8)

    fill = P.nearest(LETTER_RGB)
    outline = P.nearest(OUTLINE_RGB)
    shadow = P.nearest((8, 2, 16))
    if outline == fill or shadow == fill:
        raise SystemExit("asset builder: the menu letters need colours of their own")
    # the letters' colour is theirs alone in the panel, so a fill stays in its letter
    spare = [n for n in P.ART if n != fill]
    alt = spare[int(np.argmin([sum((a_ - b_) ** 2 for a_, b_ in zip(P.PALETTE[n], LETTER_RGB)) for n in spare]))]
    data[data == fill] = alt

    labelled = []   # (seeds, letter masks) of every label
    rows = [[(VOICE_WORDS[0], labels["voice"][0], VOICE_ON, VOICE_SIZE),
             (VOICE_WORDS[1], labels["voice"][1], VOICE_OFF, VOICE_SIZE)],
            [(words, seeds, colour, SKILL_SIZE[words[0]]) for words, seeds, colour in
             ((SKILL_WORDS[0], labels["skill"][0], SKILL_RIGHT),
              (SKILL_WORDS[1], labels["skill"][1], SKILL_LEFT),
              (SKILL_WORDS[2], labels["skill"][2], SKILL_MIDDLE))]]
    for row in rows:
        placed = place_row([(words, seeds, BOXES[colour], font) for words, seeds, colour, font in row])
        for (words, seeds, _, _), letters in zip(row, placed):
            masks = lay_letters(data, letters, fill, outline, shadow)
            labelled.append((words, seeds, masks))

    # each seed floods exactly its own letter, and no two seeds one letter
    for words, seeds, masks in labelled:
        for (sx, sy), mask in zip(seeds, masks):
            x, y = sx - PANEL_AT[0], sy - PANEL_AT[1]
            area = flood(data, x, y)
            if data[y, x] != fill or not np.array_equal(area, mask):
                raise SystemExit(f"asset builder: the seed ({sx}, {sy}) of {words} does not fill its letter")

    a.bitmap(L.MENU_PANEL, P.indexed(data), WHO)
    a.bitmap(L.MENU_PANEL_MAP, hit_map(), WHO)
