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
"""

import functools
from collections import deque

import numpy as np
from PIL import Image, ImageDraw

import art_common
import art_screens as S
import gfx
import palette as P

WHO = "menu"

PANEL_AT = (86, 22)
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
LETTER_RGB = (222, 218, 246)      # a label not chosen: pale lavender, clear on every face
OUTLINE_RGB = (20, 8, 36)
# the voice pair and the three skills each in one size and face
LABEL_SIZE = {VOICE_ON: (25, "cond"), VOICE_OFF: (25, "cond"),
              SKILL_LEFT: (19, "cond"), SKILL_MIDDLE: (19, "cond"), SKILL_RIGHT: (19, "cond")}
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


def place_line(word, seeds, box, base_y, size, face, min_top, max_shift=3, margin=6):
    """Letters of one line, each with its seed inside it, or None: a list of
    (mask, x, y) in screen coordinates.  The line keeps one baseline and the
    font's own spacing give or take a little tracking, each letter moved by
    at most max_shift pixels from it, inside its button and below min_top;
    the fewest moves win, then the line nearest the middle of its button."""
    if not could_fit(word, seeds, size, face, max_shift):
        return None
    gl = [glyph(ch, size, face) for ch in word]
    cores = [erode(g[0]) for g in gl]
    bx0, by0, bx1, by1 = box
    box_cx = (bx0 + bx1) / 2
    best = None
    for dy in range(-14, 15):
        base = base_y + dy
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
        for track in range(-2, 5):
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
    return best[1]


def could_fit(word, seeds, size, face, max_shift, tracks=(-2, 4)):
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


def place_label(words, seeds, box, sizes):
    """All lines of a label in its button, in one size: seeds go to the
    letters in order, and each line stands clear below the one above."""
    if sum(len(w) for w in words) != len(seeds):
        raise SystemExit(f"asset builder: the menu label {words} does not have one letter per seed {seeds}")
    for size, face in sizes:
        letters, at, min_top = [], 0, -1
        for word in words:
            line_seeds = seeds[at:at + len(word)]
            at += len(word)
            base_guess = int(sum(s[1] for s in line_seeds) / len(line_seeds)) + size // 3
            line = place_line(word, line_seeds, box, base_guess, size, face, min_top)
            if line is None:
                break
            letters += line
            min_top = max(y + m.shape[0] for m, x, y in line) + MIN_GAP + 2 * OUTLINE
        else:
            return letters
    raise SystemExit(f"asset builder: the menu label {words} cannot hold its seeds {seeds}")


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


def section_tag(img, centre, text, width):
    cx, cy = centre
    box = (cx - width // 2, cy - 10, cx + width // 2, cy + 10)
    S.fill_grad(img, box, "red", 0.55, 0.2, 8)
    ImageDraw.Draw(img).rounded_rectangle(box, radius=8, outline=S.rc("gold", 0.8), width=1)
    S.text(img, (cx, cy + 1), text, 11, fill=(255, 245, 210), outline=S.rc("red", 0.02), width=2, drop=False)


def button(img, box, name, label=None, sub=None, size=None):
    """A show button in the panel (panel coordinates); without a label the
    game's crisp letters go on it later."""
    x0, y0, x1, y1 = box
    S.shadow(img, box, 12, offset=(2, 3), blur=3)
    inner, r2 = S.gold_rim(img, box, 12, 3)
    S.face(img, inner, r2, name)
    if label:
        cx, cy = (inner[0] + inner[2]) // 2, (inner[1] + inner[3]) // 2
        if sub:
            cy -= 7
        if size is None:
            size = gfx.fit_text(label, inner[2] - inner[0] - 24, 24)
        S.text(img, (cx, cy), label, size, fill=(255, 255, 255), outline=S.rc(name, 0.05), width=2)
        if sub:
            S.text(img, (cx, cy + size // 2 + 9), sub, 10, fill=S.rc("gold", 0.9), outline=S.rc(name, 0.05),
                   width=2, drop=False)


def icon_speaker(img, cx, cy):
    d = ImageDraw.Draw(img)
    d.rectangle([cx - 12, cy - 5, cx - 6, cy + 5], fill=(255, 240, 200), outline=S.INK)
    d.polygon([(cx - 6, cy - 5), (cx + 2, cy - 12), (cx + 2, cy + 12), (cx - 6, cy + 5)], fill=(255, 240, 200),
              outline=S.INK)
    for r in (6, 11):
        d.arc([cx + 2 - r, cy - r, cx + 2 + r, cy + r], -50, 50, fill=(255, 220, 120), width=2)


def icon_computer(img, cx, cy):
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([cx - 13, cy - 11, cx + 13, cy + 7], radius=3, fill=S.rc("teal", 0.75), outline=S.INK,
                        width=2)
    d.rectangle([cx - 9, cy - 7, cx + 9, cy + 3], fill=S.rc("teal", 0.2))
    d.ellipse([cx - 6, cy - 5, cx - 2, cy - 1], fill=(120, 255, 255))
    d.ellipse([cx + 2, cy - 5, cx + 6, cy - 1], fill=(120, 255, 255))
    d.rectangle([cx - 4, cy + 7, cx + 4, cy + 11], fill=S.rc("grey", 0.6))
    d.rectangle([cx - 10, cy + 11, cx + 10, cy + 13], fill=S.rc("grey", 0.7), outline=S.INK)


def panel_art():
    """The panel in true colour, panel coordinates, without the label letters."""
    img = gfx.canvas(PANEL_W, PANEL_H)
    box = (2, 2, PANEL_W - 8, PANEL_H - 8)
    S.shadow(img, box, 20, offset=(4, 5), blur=5)
    inner, r2 = S.gold_rim(img, box, 20, 6)
    S.fill_grad(img, inner, "purple", 0.32, 0.03, r2)
    # the title plate breaks the top row of bulbs, clear of them on both sides
    cx = PANEL_W // 2 - 3
    tb = (cx - 100, 13, cx + 100, 37)
    S.bulbs(img, (inner[0] + 8, inner[1] + 8, inner[2] - 8, inner[3] - 8), 18, radius=2,
            skip=(tb[0] - 12, 0, tb[2] + 12, tb[3]))

    # the title across the top
    S.fill_grad(img, tb, "red", 0.5, 0.15, 10)
    ImageDraw.Draw(img).rounded_rectangle(tb, radius=10, outline=S.rc("gold", 0.85), width=2)
    S.shiny_text(img, (cx, 26), "THE  MENU", 18, width=2)

    # the announcer
    bon, boff = box_in_panel(BOXES[VOICE_ON]), box_in_panel(BOXES[VOICE_OFF])
    button(img, bon, "green")
    button(img, boff, "red")
    vx = (boff[2] + PANEL_W - 14) // 2
    icon_speaker(img, vx, 58)
    S.text(img, (vx, 80), "THE ANNOUNCER", 13, fill=S.rc("gold", 0.97), outline=S.INK, width=2, drop=False)
    S.text(img, (vx, 96), "CALLS EVERY TURN", 10, fill=(255, 255, 255), face_="bold", outline=S.INK, width=2,
           drop=False)

    # help and new game
    button(img, box_in_panel(BOXES[HELP]), "blue", "HELP", "HOW TO PLAY")
    button(img, box_in_panel(BOXES[NEW_GAME]), "orange", "NEW GAME", "BACK TO THE SET-UP")

    # how the computer plays
    left, mid, right = (box_in_panel(BOXES[c]) for c in (SKILL_LEFT, SKILL_MIDDLE, SKILL_RIGHT))
    section_tag(img, (cx, 208 - PANEL_AT[1]), "HOW THE COMPUTER PLAYS", 220)
    icon_computer(img, cx - 134, 208 - PANEL_AT[1])
    icon_computer(img, cx + 134, 208 - PANEL_AT[1])
    for b in (left, mid, right):
        button(img, b, "teal")
    # a scale under the three: from pure guessing to the full method
    sy = 297 - PANEL_AT[1]
    sx0, sx1 = left[0] + 56, right[2] - 66
    d = ImageDraw.Draw(img)
    for x in range(sx0, sx1 - 8):
        t = 0.25 + 0.75 * (x - sx0) / (sx1 - sx0)
        d.line([(x, sy - 2), (x, sy + 2)], fill=S.rc("gold", t))
    d.polygon([(sx1 - 10, sy - 6), (sx1, sy), (sx1 - 10, sy + 6)], fill=S.rc("gold", 1.0))
    S.text(img, (left[0] + 28, sy), "WEAKER", 9, fill=S.rc("gold", 0.6), face_="bold", outline=S.INK, width=2,
           drop=False)
    S.text(img, (right[2] - 32, sy), "STRONGER", 9, fill=S.rc("gold", 1.0), face_="bold", outline=S.INK,
           width=2, drop=False)

    # back to the game and quit
    button(img, box_in_panel(BOXES[BACK]), "green", "BACK TO THE GAME", size=22)
    button(img, box_in_panel(BOXES[QUIT]), "red", "QUIT", "THE PROGRAM", size=24)
    S.text(img, (cx, 395 - PANEL_AT[1]), "GOLD LETTERS SHOW THE CHOICE IN PLAY", 11, fill=S.rc("gold", 0.97),
           face_="bold", outline=S.INK, width=2, drop=False)
    S.text(img, (cx, 410 - PANEL_AT[1]), "F1 SILENCES THE ANNOUNCER  \u2022  ESCAPE LEAVES AT ONCE", 10,
           fill=(235, 225, 255), face_="bold", outline=S.INK, width=2, drop=False)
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
    a.bitmap(211, P.quantize(stage), WHO)
    ground = S.Scene(np.asarray(a.get(211), dtype=np.uint8))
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
    for words, seeds, colour in ((VOICE_WORDS[0], labels["voice"][0], VOICE_ON),
                                 (VOICE_WORDS[1], labels["voice"][1], VOICE_OFF),
                                 (SKILL_WORDS[0], labels["skill"][0], SKILL_RIGHT),
                                 (SKILL_WORDS[1], labels["skill"][1], SKILL_LEFT),
                                 (SKILL_WORDS[2], labels["skill"][2], SKILL_MIDDLE)):
        # one size per row of buttons: the largest their seeds allow in
        # every button of the row, with room round the letters
        letters = place_label(words, seeds, BOXES[colour], [LABEL_SIZE[colour]])
        masks = lay_letters(data, letters, fill, outline, shadow)
        labelled.append((words, seeds, masks))

    # each seed floods exactly its own letter, and no two seeds one letter
    for words, seeds, masks in labelled:
        for (sx, sy), mask in zip(seeds, masks):
            x, y = sx - PANEL_AT[0], sy - PANEL_AT[1]
            area = flood(data, x, y)
            if data[y, x] != fill or not np.array_equal(area, mask):
                raise SystemExit(f"asset builder: the seed ({sx}, {sy}) of {words} does not fill its letter")

    a.bitmap(209, P.indexed(data), WHO)
    a.bitmap(210, hit_map(), WHO)
