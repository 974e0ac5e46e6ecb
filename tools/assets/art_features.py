# SPDX-License-Identifier: MIT
"""Pictures of the light bar's features: the bandit scene (175) with its
moving part (176), the bounce, double, grab-bonus and bonus panels (178, 190,
191, 192), the free letter's panel (181) and, in the same style, the lost
turn's (220).

Places and limits (what the game draws where, and what takes it away again):
- the six panels: masked over the board at (155, 180), wiped by the board
  snapshot, so inside the board's 351x101.
- the bonus amount is written by the game in black (font 52, 14 pixels a
  digit and 16 rows, "%-5d") at (315, 241) on the screen, the grab bonus at (305, 233), with its
  minus sign: the panels hold a light money plate under those places.
- the bandit scene: masked at (265, 18) over the saved area (160, 13)-(625,
  311); its moving part, the bandit's head, masked at (361, 73) and (361, 68)
  on every frame over a fresh copy of the scene, so the scene is opaque
  wherever the head goes.  The head stands in the middle of its picture, as
  wide as it takes to put him under the middle of the scene's title.
"""

import numpy as np
from PIL import Image, ImageDraw

import art_common
import gfx
import layout as L
import palette as P

WHO = "features"

BOARD_AT = L.BOARD_AT
BOARD_W, BOARD_H = L.BOARD_SIZE
BONUS_TEXT = L.BONUS_AMOUNT_AT
GRAB_TEXT = L.GRAB_AMOUNT_AT
# font 52's digits (a minus is narrower than a digit)
CELL_W, CELL_H = art_common.DIGIT_W, art_common.DIGIT_H

BANDIT_AT = L.BANDIT_AT
BANDIT_W, BANDIT_H = 360, 292   # to the saved area's right edge and the stop bay's foot: no piece of either shows
HEAD_AT = L.BANDIT_HEAD_AT   # and 5 higher on every other frame
# the head in the middle of its picture, and so over the middle of the scene
# with the bandit's body under it
HEAD_W, HEAD_H = 2 * (BANDIT_AT[0] + BANDIT_W // 2 - HEAD_AT[0]), 96
HEAD_BOB = 5

PLATE = P.KEY_RGB[44]        # the money boxes' own cream
# the inner edges of a panel's side bulbs, their halos included (its rim 4,
# the bulbs 7 in from it, a halo of 4)
BULB_X1, BULB_X2 = art_common.FACE_X + 4 + 7 + 4, BOARD_W - 1 - 4 - 7 - 4
# the middle of a panel's face, where its title and lines stand
SIGN_MID = (art_common.FACE_X + BOARD_W - 1) / 2


def q(img, masked=False):
    return P.quantize(img, masked=masked)


# the grab bonus's own green, the deep emerald of its lamp (the bonus's is
# the bright one), in rays from the amount
GRAB_T = (0.44, 0.04)        # the face from its top to its foot, on the green ramp
GRAB_RAYS = 24
GRAB_INK = gfx.rc("green", 0.0)


def ramp_rgb(name, t):
    """A ramp's colours at the places t (an array), between its entries."""
    start, count = gfx.RAMPS[name]
    x = np.clip(t, 0.0, 1.0) * (count - 1)
    n = np.clip(np.floor(x).astype(int), 0, count - 2)
    ramp = np.array(P.PALETTE[start:start + count], dtype=float)
    f = (x - n)[..., None]
    return ramp[n] * (1 - f) + ramp[n + 1] * f


def shade(img, inner, radius, name, t_at, k=3):
    """Fill a rounded box with a ramp's colours at t_at(x, y) (arrays of
    picture coordinates), drawn k times as large and shrunk, so that the
    edges between its bands fall on the ramp's entries between."""
    x0, y0, x1, y1 = inner
    ys, xs = np.mgrid[0:(y1 - y0 + 1) * k, 0:(x1 - x0 + 1) * k]
    t = t_at((xs + 0.5) / k + x0, (ys + 0.5) / k + y0)
    face = Image.fromarray(np.uint8(np.round(ramp_rgb(name, t)))).resize((x1 - x0 + 1, y1 - y0 + 1), Image.BOX)
    img.paste(face.convert("RGBA"), (x0, y0), gfx.rmask(face.size, (0, 0, face.width - 1, face.height - 1), radius))


def spotlight(img, inner, radius, name, centre, bright, dark, reach):
    """A face lit from `centre`: the ramp at `bright` there, down to `dark`
    at `reach` (across, down) from it and beyond."""
    def t_at(px, py):
        r = np.hypot((px - centre[0]) / reach[0], (py - centre[1]) / reach[1])
        return dark + (bright - dark) * (1 - np.clip(r, 0, 1) ** 1.5)
    # (a ramp's neighbouring entries differ too little to need the large drawing)
    shade(img, inner, radius, name, t_at, k=1)


def panel(name, title, sub=None, title_size=34, title_y=30, title_ramp="gold", face_t=(0.62, 0.1), face_fn=None,
          title_x=None):
    """A feature panel over the board: gold rim, a full ring of marquee
    bulbs, a face in the colour of the feature's lamp (a ramp, or a
    face painted by a function of its own), a shiny title and a line under it,
    clear of the bulbs."""
    img = gfx.canvas(BOARD_W, BOARD_H)
    # over the whole board from the first column of tiles, its corners no
    # rounder than a tile's, so that no piece of a tile shows round it
    box = (art_common.FACE_X, 0, BOARD_W - 1, BOARD_H - 1)
    inner, r2 = gfx.gold_rim(img, box, 4, 4, bright=True)
    r2 = 3
    if face_fn:
        face_fn(img, inner, r2)
    else:
        gfx.fill_grad(img, inner, name, face_t[0], face_t[1], r2)
    cx = (box[0] + box[2]) // 2 if title_x is None else title_x
    bulb_box = (inner[0] + 7, inner[1] + 6, inner[2] - 7, inner[3] - 6)
    gfx.spread_bulbs(img, bulb_box, 16, radius=2)
    gfx.shiny_text(img, (cx, title_y), title, title_size, name=title_ramp, width=3, drop=False)
    if sub:
        gfx.outlined_text(img, (cx, bulb_box[3] - 14), sub, 12, fill=(255, 255, 255), outline=gfx.rc(name, 0.02), width=2,
                          drop=False)
    return img


def plate_box(text_at, cells):
    """The light plate under an amount of up to `cells` characters written at
    text_at on the screen, in panel coordinates."""
    tx, ty = text_at[0] - BOARD_AT[0], text_at[1] - BOARD_AT[1]
    return (tx - 7, ty - 4, tx + cells * CELL_W + 6, ty + CELL_H + 3)


def money_plate(img, text_at, cells, name, before=None, after=None, ink=None, size=11, gap=8):
    """A light plate under the place where the game writes an amount of up to
    `cells` characters, with a line of words on either side of it if asked."""
    box = plate_box(text_at, cells)
    ink = ink or gfx.rc(name, 0.02)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((box[0] - 3, box[1] - 3, box[2] + 3, box[3] + 3), radius=8, fill=gfx.rc("gold", 0.1))
    d.rounded_rectangle((box[0] - 2, box[1] - 2, box[2] + 2, box[3] + 2), radius=7, fill=gfx.rc("gold", 0.95))
    d.rounded_rectangle(box, radius=5, fill=PLATE)
    mid = (box[1] + box[3]) // 2 + 1
    for words, x, anchor in ((before, box[0] - gap, "rm"), (after, box[2] + gap, "lm")):
        if words:
            gfx.outlined_text(img, (x, mid), words, size, fill=(255, 255, 255), outline=ink, width=2, anchor=anchor,
                              drop=False)
    return box


def double_panel():
    img = panel("gold", "DOUBLE!", "THE POT DOUBLES", title_size=36, title_y=36, title_ramp="red", face_t=(0.7, 0.2))
    for x in (48, BOARD_W - 50):
        d = ImageDraw.Draw(img)
        d.ellipse([x - 21, 27, x + 21, 69], fill=gfx.rc("gold", 0.1))
        d.ellipse([x - 19, 29, x + 19, 67], fill=gfx.rc("gold", 0.95))
        d.ellipse([x - 15, 33, x + 15, 63], fill=gfx.rc("red", 0.45))
        gfx.outlined_text(img, (x, 48), "x2", 19, fill=(255, 255, 255), outline=gfx.rc("red", 0.02), width=2,
                          drop=False)
    return img


def balanced_words(img, box, before, after, size=11, gap=8, ink=None):
    """Words either side of a plate, the line as a whole centred on the
    sign's middle: the plate stands where the game writes the amount, right
    of the middle, so the gap on its right takes up the difference."""
    d = ImageDraw.Draw(img)
    f = gfx.font(size, "bold")
    wl = d.textlength(before, font=f)
    left = box[0] - 3 - gap - wl
    right = int(round(2 * SIGN_MID - left))
    assert BULB_X1 <= left and right <= BULB_X2, f"{WHO}: the words round the plate run into the bulbs"
    mid = (box[1] + box[3]) // 2 + 1
    for words, x, anchor in ((before, box[0] - 3 - gap, "rm"), (after, right, "rm")):
        gfx.outlined_text(img, (x, mid), words, size, fill=(255, 255, 255), outline=ink, width=2, anchor=anchor,
                          drop=False)


def bonus_panel():
    """192: the bonus.  The game writes the amount on the plate, right of the
    sign's middle; the words round it balance the line on the middle."""
    img = panel("green", "BONUS!", title_size=32, title_y=30)
    box = money_plate(img, BONUS_TEXT, 5, "green")
    balanced_words(img, box, "THE POT GETS", "IN CASH!", ink=gfx.rc("green", 0.02))
    return img


def grab_face(centre):
    """The grab bonus's face: its lamp's emerald, darker to the foot, in
    rays from the amount's plate with a glow round it."""
    def t_at(px, py):
        dx, dy = px - centre[0], (py - centre[1]) * 1.6
        ray = np.floor((np.arctan2(dy, dx) / (2 * np.pi) + 0.5) * GRAB_RAYS + 0.5) % 2
        down = (py - py.min()) / (py.max() - py.min())
        return (GRAB_T[0] + (GRAB_T[1] - GRAB_T[0]) * down - 0.11 * ray
                + 0.2 * np.clip(1 - np.hypot(dx, dy) / 170, 0, 1) ** 2)
    return lambda img, inner, radius: shade(img, inner, radius, "green", t_at)


def legend(img, box, rows):
    """A key sunk into the face, unlit: a dark inset with its rows in a
    quiet pale green, each a sign as font 52 draws it and a word."""
    x0, y0, x1, y1 = box
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((x0, y0, x1, y1 + 1), radius=5, fill=gfx.rc("green", 0.55))       # the lower lip, lit
    d.rounded_rectangle((x0, y0, x1, y1), radius=5, fill=GRAB_INK)                        # the sunk edge
    d.rounded_rectangle((x0 + 1, y0 + 2, x1 - 1, y1 - 1), radius=4, fill=gfx.rc("green", 0.1))
    ink = gfx.rc("green", 0.72)
    f = gfx.font(10, "bold")
    word_w = max(d.textlength(word, font=f) for _, word in rows)
    bx = int(round((x0 + x1 - word_w - 9) / 2)) + 3     # the sign, 9 left of its word, the pair in the middle
    mid, pitch = (y0 + y1) / 2 + 1, 12
    for n, (sign, word) in enumerate(rows):
        cy = int(round(mid + pitch * (n - (len(rows) - 1) / 2)))
        d.rectangle((bx - 3, cy - 1, bx + 3, cy), fill=ink)
        if sign == "+":
            d.rectangle((bx - 1, cy - 3, bx, cy + 2), fill=ink)
        gfx.outlined_text(img, (bx + 9, cy), word, 10, fill=ink, outline=None, anchor="lm", drop=False)


def grab_panel():
    """191: the grab bonus.  The game writes the amount signed, a loss with
    its minus, and pays it into the bank of the seat to play: the key left of
    the plate says which sign is which, quietly, so that the amount is the
    one bold thing; right of it, where the money goes.  The plate stands
    right of the sign's middle, so the key and the words are set to balance
    the line on the middle."""
    box = plate_box(GRAB_TEXT, 6)
    mx, my = (box[0] + box[2]) // 2, (box[1] + box[3]) // 2 + 1
    img = panel("green", "GRAB BONUS!", title_size=26, title_y=30, face_fn=grab_face((mx, my)))
    money_plate(img, GRAB_TEXT, 6, "green")
    d = ImageDraw.Draw(img)
    words_w = max(d.textlength("BANK", font=gfx.font(15, "bold")), d.textlength("TO YOUR", font=gfx.font(11, "bold")))
    right = box[2] + 3 + 10 + words_w
    rx = (box[2] + 3 + 10 + right) // 2
    gfx.outlined_text(img, (rx, my - 7), "TO YOUR", 11, fill=(255, 255, 255), outline=GRAB_INK, width=2, drop=False)
    gfx.shiny_text(img, (rx, my + 7), "BANK", 15, width=2, outline=GRAB_INK, drop=False)
    left = int(round(2 * SIGN_MID - right))
    assert BULB_X1 <= left and right <= BULB_X2, f"{WHO}: the key or the words run into the bulbs"
    legend(img, (left, my - 13, box[0] - 3 - 10, my + 12), (("+", "WON"), ("-", "LOST")))
    return img


def bounce_panel():
    img = panel("orange", "BOUNCE!", "WHERE WILL IT LAND?", title_size=36, title_y=36)
    d = ImageDraw.Draw(img)
    # a ball hopping along dotted arcs at both ends
    for side in (-1, 1):
        x0 = BOARD_W // 2 + side * 150
        for hop in range(3):
            for t in range(1, 7):
                px = x0 - side * (hop * 13 + t * 13 / 7)
                py = 72 - 30 * (1 - (2 * t / 7 - 1) ** 2) * (1 - hop * 0.3)
                d.ellipse([px - 2, py - 2, px + 2, py + 2], fill=gfx.rc("gold", 0.1))
                d.ellipse([px - 1, py - 1, px + 1, py + 1], fill=gfx.rc("gold", 1.0))
        bx, by = x0 - side * 46, 66
        d.ellipse([bx - 8, by - 8, bx + 8, by + 8], fill=gfx.rc("gold", 0.1))
        d.ellipse([bx - 7, by - 7, bx + 7, by + 7], fill=(255, 255, 255))
        d.ellipse([bx - 4, by - 5, bx + 1, by - 1], fill=gfx.rc("gold", 0.95))
    return img


# ---------------------------------------------------------------------------
# The bandit.

INK = (18, 6, 12)


def bandit_head():
    """176: the bandit's head, his hat, his mask and his grin."""
    k = 4

    def paint(img, k):
        d = ImageDraw.Draw(img)
        cx = HEAD_W * k // 2
        skin, shade = (250, 200, 150), (215, 150, 105)
        # ears and face
        for side in (-1, 1):
            d.ellipse([cx + side * 38 * k - 9 * k, 48 * k, cx + side * 38 * k + 9 * k, 68 * k], fill=INK)
            d.ellipse([cx + side * 38 * k - 7 * k, 50 * k, cx + side * 38 * k + 7 * k, 66 * k], fill=shade)
        d.ellipse([cx - 38 * k, 22 * k, cx + 38 * k, 94 * k], fill=INK)
        d.ellipse([cx - 35 * k, 25 * k, cx + 35 * k, 91 * k], fill=skin)
        # stubble round the jaw, its top edge curved with the face
        jaw = Image.new("L", img.size, 0)
        ImageDraw.Draw(jaw).ellipse([cx - 35 * k, 25 * k, cx + 35 * k, 91 * k], fill=255)
        stubble = Image.new("L", img.size, 0)
        ImageDraw.Draw(stubble).ellipse([cx - 40 * k, 58 * k, cx + 40 * k, 104 * k], fill=255)
        img.paste((222, 172, 134, 255), (0, 0), Image.fromarray(np.minimum(np.asarray(jaw), np.asarray(stubble))))
        # the mask across the eyes
        d.rounded_rectangle([cx - 40 * k, 44 * k, cx + 40 * k, 62 * k], radius=8 * k, fill=INK)
        for side in (-1, 1):
            ex = cx + side * 16 * k
            d.ellipse([ex - 9 * k, 47 * k, ex + 9 * k, 59 * k], fill=(255, 255, 255))
            d.ellipse([ex - 3 * k + side * 3 * k, 49 * k, ex + 4 * k + side * 3 * k, 57 * k], fill=INK)
            d.ellipse([ex - 1 * k + side * 3 * k, 50 * k, ex + 1 * k + side * 3 * k, 52 * k],
                      fill=(255, 255, 255))
        # the mask's knot tails on one side
        d.polygon([(cx + 38 * k, 50 * k), (cx + 52 * k, 42 * k), (cx + 50 * k, 54 * k)], fill=INK)
        d.polygon([(cx + 38 * k, 55 * k), (cx + 53 * k, 60 * k), (cx + 44 * k, 66 * k)], fill=INK)
        # nose and grin
        d.ellipse([cx - 6 * k, 60 * k, cx + 6 * k, 70 * k], fill=shade)
        d.chord([cx - 18 * k, 66 * k, cx + 18 * k, 86 * k], 0, 180, fill=INK)
        d.chord([cx - 15 * k, 68 * k, cx + 15 * k, 83 * k], 0, 180, fill=(255, 255, 255))
        d.rectangle([cx - 15 * k, 68 * k, cx + 15 * k, 71 * k], fill=INK)
        # the hat: a black bowler with a red band
        d.ellipse([cx - 46 * k, 26 * k, cx + 46 * k, 40 * k], fill=INK)
        d.ellipse([cx - 44 * k, 28 * k, cx + 44 * k, 38 * k], fill=(40, 36, 48))
        d.chord([cx - 30 * k, 0, cx + 30 * k, 60 * k], 180, 360, fill=INK)
        d.chord([cx - 28 * k, 2 * k, cx + 28 * k, 58 * k], 180, 360, fill=(46, 40, 56))
        d.rectangle([cx - 28 * k, 22 * k, cx + 28 * k, 29 * k], fill=(190, 20, 40))
        d.ellipse([cx - 16 * k, 6 * k, cx - 4 * k, 14 * k], fill=(90, 86, 104))

    return q(gfx.supersample(paint, HEAD_W, HEAD_H, scale=k), masked=True)


def bandit_scene():
    """175: the bandit running off with the pot, on an alarm-red panel."""
    w, h = BANDIT_W, BANDIT_H
    img = gfx.canvas(w, h)
    box = (2, 2, w - 3, h - 3)
    inner, r2 = gfx.gold_rim(img, box, 20, 5, bright=True)
    spotlight(img, inner, r2, "red", (w // 2, 128), 0.6, 0.06, (190, 150))
    cx = w // 2
    gfx.spread_bulbs(img, (inner[0] + 8, inner[1] + 8, inner[2] - 8, inner[3] - 8), 17, radius=2,
                     skip=(cx - 130, h - 46, cx + 130, h))
    gfx.shiny_text(img, (cx, 31), "BANDIT!", 34, width=3, drop=False)

    hx, hy = HEAD_AT[0] - BANDIT_AT[0], HEAD_AT[1] - BANDIT_AT[1]
    bc = hx + HEAD_W // 2          # the bandit stands under his head
    sack_cx = bc + 100

    def body(img, k):
        d = ImageDraw.Draw(img)
        top = (hy + HEAD_H - 14) * k
        bottom = top + 74 * k
        # his shadow on the floor of the spotlight
        d.ellipse([(bc - 66) * k, bottom - 7 * k, (bc + 66) * k, bottom + 9 * k], fill=(40, 0, 8, 150))
        # striped jersey, its stripes inside its rounded outline
        shape = [(bc - 44) * k, top, (bc + 44) * k, bottom]
        d.rounded_rectangle(shape, radius=18 * k, fill=INK)
        stripes = Image.new("RGBA", img.size, (0, 0, 0, 0))
        sd = ImageDraw.Draw(stripes)
        for n in range(8):
            y0 = top + (n * 10) * k
            sd.rectangle([(bc - 44) * k, y0, (bc + 44) * k, y0 + 10 * k],
                         fill=(245, 245, 250) if n % 2 == 0 else (30, 28, 40))
        inside = Image.new("L", img.size, 0)
        ImageDraw.Draw(inside).rounded_rectangle([v + (3 * k if i < 2 else -3 * k) for i, v in enumerate(shape)],
                                                 radius=15 * k, fill=255)
        img.paste(stripes, (0, 0), inside)
        # the sack of the pot's money
        sx, sy = sack_cx * k, top - 14 * k
        d.ellipse([sx - 36 * k, sy - 8 * k, sx + 36 * k, sy + 62 * k], fill=INK)
        d.ellipse([sx - 33 * k, sy - 5 * k, sx + 33 * k, sy + 59 * k], fill=(190, 140, 70))
        d.polygon([(sx - 12 * k, sy - 4 * k), (sx + 12 * k, sy - 4 * k), (sx + 18 * k, sy - 20 * k),
                   (sx - 18 * k, sy - 20 * k)], fill=(170, 120, 60), outline=INK)
        d.rectangle([sx - 13 * k, sy - 8 * k, sx + 13 * k, sy - 3 * k], fill=INK)
        # the arm, a striped sleeve with an outline, from the shoulder to his
        # hand on the sack's neck
        a0, a1 = ((bc + 34) * k, top + 18 * k), (sx - 20 * k, sy + 2 * k)
        d.line([a0, a1], fill=INK, width=15 * k)
        d.line([a0, a1], fill=(245, 245, 250), width=10 * k)
        for t in (0.3, 0.65):
            mx, my = a0[0] + (a1[0] - a0[0]) * t, a0[1] + (a1[1] - a0[1]) * t
            d.line([(mx - 3 * k, my - 6 * k), (mx + 3 * k, my + 6 * k)], fill=(30, 28, 40), width=4 * k)
        d.ellipse([a1[0] - 8 * k, a1[1] - 7 * k, a1[0] + 8 * k, a1[1] + 7 * k], fill=INK)
        d.ellipse([a1[0] - 6 * k, a1[1] - 5 * k, a1[0] + 6 * k, a1[1] + 5 * k], fill=(250, 200, 150))
        # flying banknotes on the other side, as far out as the sack
        for bx, by, tilt in ((bc - 94, top // k - 24, 8), (bc - 110, top // k + 16, -6), (bc - 86, top // k + 50, 4)):
            pts = [((bx - 18) * k, (by - 8 + tilt // 2) * k), ((bx + 18) * k, (by - 8 - tilt // 2) * k),
                   ((bx + 18) * k, (by + 8 - tilt // 2) * k), ((bx - 18) * k, (by + 8 + tilt // 2) * k)]
            d.polygon(pts, fill=(120, 200, 110), outline=INK)
            d.ellipse([(bx - 5) * k, (by - 5) * k, (bx + 5) * k, (by + 5) * k], fill=(70, 150, 70))

    img.alpha_composite(gfx.supersample(body, w, h, scale=3))
    # the sack's words about its middle, clear of its outline
    sack_x, sack_y = sack_cx, hy + HEAD_H - 14 - 14 + 24
    gfx.outlined_text(img, (sack_x, sack_y), "$", 30, fill=gfx.rc("gold", 1.0), outline=(70, 40, 0), width=2,
                      drop=False)
    gfx.outlined_text(img, (sack_x, sack_y + 22), "THE POT", 10, fill=(255, 245, 200), outline=(70, 40, 0), width=2,
                      drop=False)
    gfx.outlined_text(img, (cx, h - 36), "THE BANDIT TAKES THE POT!", 18, fill=(255, 255, 255), outline=gfx.rc("red", 0.02),
                      width=2, drop=False)
    gfx.outlined_text(img, (cx, h - 17), "EVERY BANK IS SAFE", 12, fill=gfx.rc("gold", 0.95), outline=gfx.rc("red", 0.02),
                      width=2, drop=False)
    return q(img, masked=True)


def build(a):
    a.bitmap(L.BANDIT, bandit_scene(), WHO)
    a.bitmap(L.BANDIT_HEAD, bandit_head(), WHO)
    a.bitmap(L.BOUNCE_PANEL, q(bounce_panel(), masked=True), WHO)
    a.bitmap(L.DOUBLE_PANEL, q(double_panel(), masked=True), WHO)
    a.bitmap(L.GRAB_PANEL, q(grab_panel(), masked=True), WHO)
    a.bitmap(L.BONUS_PANEL, q(bonus_panel(), masked=True), WHO)
    a.bitmap(L.REVEAL_PANEL, q(panel("teal", "FREE LETTER!", "A LETTER TURNS OVER FOR FREE", title_size=34, title_y=36),
                               masked=True), WHO)
    a.bitmap(L.END_OF_TURN_PANEL, q(panel("grey", "LOSE A TURN!", "THE NEXT PLAYER SPINS", title_size=32, title_y=34,
                                          title_ramp="red", face_t=(0.42, 0.04)), masked=True), WHO)
