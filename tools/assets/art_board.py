# SPDX-License-Identifier: MIT
"""Pictures of the puzzle board: the tiles face up (24..49) and face down
(50), the empty board (69), the sparkle (142..146), the miss mark (152), the
solved panel and its star (151, 158) and the interlude (207).  The end-of-turn
picture (220) is a panel over the board like the features' (art_features).

Places and limits (what the game draws where, and what takes it away again):
- board 69: 351x101 at (155, 180); the board snapshot is exactly this area.
- tiles: 31x27 at (155 + 32 col, 180 + 37 row); opaque, so their corners are
  the board's own well colour.
- sparkle: drawn masked at a tile's place and wiped by the board snapshot, so
  at most 31x27 (it must not reach past x 505 or y 280 from the last cell).
- miss mark: masked at (296, 195), wiped by the board snapshot: at most
  210x86; 70x70 puts its centre on the board's centre.
- solved panel 151: opaque over the keyboard area, 320x116 at (25, 332), the
  size of the keyboard that the next puzzle draws over it.
- star 158: masked on the solved panel at the twinkle places, the lowest at
  y 430, so at most 18 high to stay on the panel that wipes it (15 here).
- interlude 207: opaque, 466x299 at (160, 13).
"""

import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from art_common import BOARD_BOTTOM, FACE_X, board_ground, game_ground
import gfx
import layout as L
import palette as P

WHO = "board"

TILE_W, TILE_H = L.TILES_SIZE
FACE_W = TILE_W - FACE_X
PITCH_X, PITCH_Y = L.TILE_PITCH
BOARD_AT = L.BOARD_AT
BOARD_SIZE = L.BOARD_SIZE
KEYBOARD_AREA = L.SOLVED_PANEL_SIZE   # the keyboard's own size, which replaces it
INTERLUDE_AT = L.INTERLUDE_AT
INTERLUDE_SIZE = L.INTERLUDE_SIZE
MISS_SIZE = L.MISS_MARK_SIZE[0]
STAR_SIZE = L.STAR_SIZE

SS = 4   # supersampling of shapes

WELL = (36, 34, 86)
GOLD = (255, 205, 60)


def q(img, masked=False):
    return P.quantize(img, masked=masked)


def smooth(w, h, draw_fn):
    """Draw at SS times the size and shrink: soft edges for small shapes."""
    big = gfx.canvas(w * SS, h * SS)
    draw_fn(big, ImageDraw.Draw(big), SS)
    return big.resize((w, h), Image.LANCZOS)


# --------------------------------------------------------------------------
# The board and its tiles

def board_picture():
    """The empty board: a dark scoreboard with 33 recessed wells, each the
    tile's face, FACE_X in from the left of its cell; the board's left
    margin is as wide as the gaps between tiles."""
    w, h = BOARD_SIZE
    img = gfx.canvas(w, h, BOARD_BOTTOM + (255,))
    board_ground(img, 0, w - 1)
    # faint gold lines between the rows
    d = ImageDraw.Draw(img)
    for row in range(1, 3):
        y = PITCH_Y * row - 5
        d.line([(2, y), (w - 3, y)], fill=(120, 90, 30, 255))

    def wells(big, bd, s):
        for row in range(3):
            for col in range(11):
                x, y = (PITCH_X * col + FACE_X) * s, PITCH_Y * row * s
                bd.rounded_rectangle([x, y, x + FACE_W * s - 1, y + TILE_H * s - 1], radius=4 * s,
                                     fill=(4, 4, 16, 255))
                bd.rounded_rectangle([x + 1 * s, y + 2 * s, x + FACE_W * s - 1, y + TILE_H * s - 1], radius=4 * s,
                                     fill=WELL + (255,))
    img.alpha_composite(smooth(w, h, wells))
    return img


def cell_base(board):
    """What lies under a tile: one well of the board with the gap left of it
    (all cells are alike)."""
    return board.crop((0, 0, TILE_W, TILE_H))


def tile_face(base, letter=None):
    """A tile on its well: face up (ivory with the letter) or face down (a
    lit blue panel with a gold diamond), FACE_W wide at FACE_X."""
    img = base.copy()

    def shape(big, bd, s):
        W, H = FACE_W * s, TILE_H * s
        r = 4 * s
        if letter:
            bd.rounded_rectangle([0, 0, W - 1, H - 1], radius=r, fill=(70, 70, 90, 255))
            face = gfx.canvas(W - 2 * s, H - 2 * s)
            gfx.vgrad(face, (0, 0, W - 2 * s - 1, H - 2 * s - 1), (255, 255, 252), (222, 222, 232), radius=r - s)
            big.alpha_composite(face, (s, s))
        else:
            bd.rounded_rectangle([0, 0, W - 1, H - 1], radius=r, fill=(200, 160, 50, 255))
            face = gfx.canvas(W - 2 * s, H - 2 * s)
            gfx.vgrad(face, (0, 0, W - 2 * s - 1, H - 2 * s - 1), (70, 130, 240), (18, 40, 140), radius=r - s)
            big.alpha_composite(face, (s, s))
            # the gloss of a lit panel
            gloss = gfx.canvas(W, H)
            ImageDraw.Draw(gloss).rounded_rectangle([3 * s, 2 * s, W - 4 * s, H // 2 - s], radius=3 * s,
                                                    fill=(255, 255, 255, 70))
            big.alpha_composite(gloss)
            # a small gold diamond in the middle
            cx, cy, k = W / 2, H / 2 + s, 3.2 * s
            bd.polygon([(cx, cy - k), (cx + k, cy), (cx, cy + k), (cx - k, cy)], fill=(255, 215, 90, 255))

    img.alpha_composite(smooth(FACE_W, TILE_H, shape), (FACE_X, 0))
    if letter:
        size = 21 if letter not in "MW" else 18
        gfx.text(img, (FACE_X + FACE_W // 2, TILE_H // 2 + 1), letter, size, fill=(12, 12, 24), face="bold",
                 shadow=None)
    return img


# --------------------------------------------------------------------------
# Sparkle, miss mark

def sparkle(frame):
    """Frame 0..4 of the burst over a turning tile: a flash that grows into a
    gold star with rays, then breaks into twinkles."""
    w, h = TILE_W, TILE_H

    def burst(big, bd, s):
        cx, cy = (FACE_X + FACE_W / 2) * s, (h / 2) * s
        if frame <= 2:
            r = (6 + frame * 3.8) * s
            # rays
            for k in range(8):
                a = k * math.pi / 4 + frame * 0.2
                rr = r * (1.0 if k % 2 == 0 else 0.7)
                bd.line([(cx, cy), (cx + rr * math.cos(a), cy + rr * math.sin(a))], fill=(255, 170, 0, 255),
                        width=int(2 * s))
            gfx.star(bd, cx, cy, r * 0.9, r * 0.3, points=4, fill=(255, 150, 0, 255))
            gfx.star(bd, cx, cy, r * 0.72, r * 0.22, points=4, fill=(255, 235, 90, 255))
            bd.ellipse([cx - r * 0.25, cy - r * 0.25, cx + r * 0.25, cy + r * 0.25], fill=(255, 255, 240, 255))
        else:
            spread = 7 if frame == 3 else 10
            size = 4.5 if frame == 3 else 3.2
            for k in range(6):
                a = k * math.pi / 3 + 0.5
                x = cx + spread * s * math.cos(a) * 1.2
                y = cy + spread * s * math.sin(a)
                gfx.star(bd, x, y, size * s, size * 0.35 * s, points=4, fill=(255, 160, 0, 255))
                gfx.star(bd, x, y, size * 0.7 * s, size * 0.25 * s, points=4, fill=(255, 240, 120, 255))
            if frame == 3:
                bd.ellipse([cx - 2 * s, cy - 2 * s, cx + 2 * s, cy + 2 * s], fill=(255, 255, 220, 255))

    return q(smooth(w, h, burst), masked=True)


def miss_mark():
    """The strike: a red neon X on a dark glass badge with a red rim, the
    largest that sits centred on the board from its fixed corner (70x70)."""
    n = MISS_SIZE

    def badge(big, bd, s):
        W = n * s
        bd.rounded_rectangle([0, 0, W - 1, W - 1], radius=15 * s, fill=(50, 0, 10, 255))
        bd.rounded_rectangle([s, s, W - 1 - s, W - 1 - s], radius=14 * s, fill=(255, 90, 100, 255))
        bd.rounded_rectangle([3 * s, 3 * s, W - 1 - 3 * s, W - 1 - 3 * s], radius=12 * s, fill=(200, 10, 30, 255))
        bd.rounded_rectangle([5 * s, 5 * s, W - 1 - 5 * s, W - 1 - 5 * s], radius=10 * s, fill=(60, 4, 16, 255))
        face = gfx.canvas(W - 12 * s, W - 12 * s)
        gfx.vgrad(face, (0, 0, face.width - 1, face.height - 1), (44, 8, 22), (16, 2, 8), radius=9 * s)
        big.alpha_composite(face, (6 * s, 6 * s))
        m, e = 18 * s, (n - 18) * s
        for width, colour in ((19, (90, 0, 14, 255)), (15, (225, 20, 40, 255)), (9, (255, 90, 100, 255)),
                              (4, (255, 225, 225, 255))):
            for p1, p2 in (((m, m), (e, e)), ((e, m), (m, e))):
                bd.line([p1, p2], fill=colour, width=width * s)
                for (px, py) in (p1, p2):
                    rr = width * s / 2
                    bd.ellipse([px - rr, py - rr, px + rr, py + rr], fill=colour)

    return q(smooth(n, n, badge), masked=True)


# --------------------------------------------------------------------------
# Solved screen

def solved_panel(a):
    """151, over the keyboard: a marquee sign to its edges, every bulb lit,
    a burst of light behind "SOLVED!" in gold, and the way on written on a
    ribbon under it.  The twinkling glints (158) fall across the sign."""
    w, h = KEYBOARD_AREA
    img = gfx.canvas(w, h, (0, 0, 0, 255))
    box = (0, 0, w - 1, h - 1)
    inner, r2 = gfx.gold_rim(img, box, 10, 4, bright=True)
    gfx.fill_grad(img, inner, "red", 0.42, 0.1, r2)
    # a burst of light behind the word
    cx, cy = w // 2, 46
    burst = gfx.canvas(w, h)
    gfx.rays(burst, (cx, cy), 22, gfx.rc("orange", 0.7), alpha=90, spread=0.06)
    glow = gfx.canvas(w, h)
    ImageDraw.Draw(glow).ellipse([cx - 120, cy - 44, cx + 120, cy + 44], fill=gfx.rc("orange", 0.75) + (120,))
    burst.alpha_composite(glow.filter(ImageFilter.GaussianBlur(18)))
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle(inner, radius=r2, fill=255)
    clipped = gfx.canvas(w, h)
    clipped.paste(burst, (0, 0), mask)
    img.alpha_composite(clipped)
    gfx.spread_bulbs(img, (inner[0] + 5, inner[1] + 5, inner[2] - 5, inner[3] - 5), 15, radius=2)
    gfx.shiny_text(img, (cx, cy), "SOLVED!", 46, face_="bold", width=3)
    # the ribbon
    rb = (40, 78, w - 41, 98)
    gfx.drop_shadow(img, rb, 6, offset=(2, 2), blur=2)
    rin, rr = gfx.gold_rim(img, rb, 6, 2)
    gfx.fill_grad(img, rin, "purple", 0.5, 0.2, rr)
    gfx.outlined_text(img, (cx, (rb[1] + rb[3]) // 2 + 1), "CLICK FOR THE NEXT PUZZLE", 12, fill=(255, 255, 255),
           outline=gfx.rc("purple", 0.02), width=2, drop=False)
    return q(img)


def star_sprite():
    """A glint, 15x15: long rays up, down and across, short ones between,
    white at the heart and gold towards the tips."""
    w, h = STAR_SIZE

    def shape(big, bd, s):
        cx, cy = w * s / 2, h * s / 2
        gfx.star(bd, cx, cy, 7.4 * s, 1.5 * s, points=4, fill=(255, 180, 20, 255), rotation=0)
        gfx.star(bd, cx, cy, 4.2 * s, 1.2 * s, points=4, fill=(255, 220, 90, 255), rotation=math.pi / 4)
        gfx.star(bd, cx, cy, 5.6 * s, 1.0 * s, points=4, fill=(255, 250, 200, 255), rotation=0)
        bd.ellipse([cx - 1.6 * s, cy - 1.6 * s, cx + 1.6 * s, cy + 1.6 * s], fill=(255, 255, 255, 255))

    return q(smooth(w, h, shape), masked=True)


# --------------------------------------------------------------------------
# Interlude, end of turn

def curtain(w, h, side):
    """A stage curtain drawn open to one side (side -1 left, +1 right): deep
    red velvet in folds, gathered by a gold tie-back, as an RGBA picture."""
    img = gfx.canvas(w, h)
    px = np.zeros((h, w, 4), dtype=np.uint8)
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    # the curtain's inner edge: wide at the top, pinched at the tie-back, flaring below
    tie = 0.58 * h
    above = np.clip(yy / tie, 0, 1)
    below = np.clip((yy - tie) / (h - tie), 0, 1)
    reach = np.where(yy < tie, 0.95 - 0.5 * above ** 1.4, 0.45 + 0.35 * below ** 0.8) * w
    across = xx if side < 0 else (w - 1 - xx)
    inside = across <= reach
    fold = 0.5 + 0.5 * np.cos(across / np.maximum(reach, 1) * 5.2 * np.pi)
    shade = 0.35 + 0.65 * fold ** 1.5
    shade *= 0.75 + 0.25 * (1 - yy / h)
    edge = np.clip((reach - across) / 3.0, 0, 1)
    red = np.array([235, 40, 60], float)
    dark = np.array([60, 0, 12], float)
    col = dark[None, None, :] * (1 - shade[:, :, None]) + red[None, None, :] * shade[:, :, None]
    px[:, :, :3] = col.astype(np.uint8)
    px[:, :, 3] = (inside * 255 * np.minimum(1, edge + 0.2)).astype(np.uint8)
    img = Image.fromarray(px, "RGBA")
    d = ImageDraw.Draw(img)
    ty = int(tie)
    tx = int(0.45 * w) if side < 0 else w - 1 - int(0.45 * w)
    x0, x1 = (0, tx) if side < 0 else (tx, w - 1)
    d.rounded_rectangle([x0, ty - 4, x1, ty + 4], radius=4, fill=(120, 70, 0, 255))
    d.rounded_rectangle([x0, ty - 3, x1, ty + 2], radius=3, fill=(255, 210, 80, 255))
    d.ellipse([tx - 7, ty - 7, tx + 7, ty + 7], fill=(120, 70, 0, 255))
    d.ellipse([tx - 5, ty - 5, tx + 5, ty + 5], fill=(255, 225, 110, 255))
    return img


def interlude(a):
    """207: the break after the fortieth puzzle, a stage with its curtains
    drawn open under a valance with gold fringe, a spotlight on the sign."""
    w, h = INTERLUDE_SIZE
    # the game screen's ground in its rounded corners, not black
    img = game_ground().convert("RGBA").crop((*INTERLUDE_AT, INTERLUDE_AT[0] + w, INTERLUDE_AT[1] + h))
    box = (0, 0, w - 1, h - 1)
    inner, r2 = gfx.gold_rim(img, box, 12, 5, bright=True)
    x0, y0, x1, y1 = inner
    stage = gfx.radial(w, h, (w // 2, 150), (110, 40, 170), (14, 4, 34), radius=300)
    # the stage floor: boards in perspective
    floor_y = h - 62
    gfx.vgrad(stage, (0, floor_y, w - 1, h - 1), (120, 70, 40), (50, 24, 10))
    d = ImageDraw.Draw(stage)
    for k in range(-12, 13):
        d.line([(w // 2 + k * 14, floor_y), (w // 2 + k * 60, h - 1)], fill=(70, 36, 14))
    d.line([(0, floor_y), (w - 1, floor_y)], fill=(200, 150, 60))
    # the spotlight from above, and its pool on the floor
    beam = gfx.canvas(w, h)
    ImageDraw.Draw(beam).polygon([(w // 2 - 40, 0), (w // 2 + 40, 0), (w // 2 + 170, floor_y + 20),
                                  (w // 2 - 170, floor_y + 20)], fill=(235, 190, 255, 46))
    ImageDraw.Draw(beam).ellipse([w // 2 - 170, floor_y + 4, w // 2 + 170, floor_y + 44], fill=(255, 220, 160, 80))
    stage.alpha_composite(beam.filter(ImageFilter.GaussianBlur(6)))
    stage.alpha_composite(curtain(120, h, -1), (0, 0))
    stage.alpha_composite(curtain(120, h, 1), (w - 120, 0))
    # the valance: a band of velvet in swags with a gold fringe
    val = gfx.canvas(w, 44)
    vd = ImageDraw.Draw(val)
    vd.rectangle([0, 0, w - 1, 22], fill=(150, 10, 30, 255))
    for k in range(6):
        cx = (k + 0.5) * w / 6
        vd.ellipse([cx - w / 12 - 4, 4, cx + w / 12 + 4, 40], fill=(150, 10, 30, 255))
        vd.arc([cx - w / 12 - 4, 4, cx + w / 12 + 4, 40], 20, 160, fill=(255, 210, 80, 255), width=3)
        vd.arc([cx - w / 12 + 6, 0, cx + w / 12 - 6, 30], 30, 150, fill=(90, 0, 16, 255), width=2)
    stage.alpha_composite(val, (0, 0))
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle(inner, radius=r2, fill=255)
    img.paste(stage, (0, 0), mask)

    cx = w // 2
    plate = (cx - 150, 58, cx + 150, 114)
    gfx.drop_shadow(img, plate, 12, offset=(3, 4), blur=4)
    pin, pr = gfx.gold_rim(img, plate, 12, 4)
    gfx.fill_grad(img, pin, "purple", 0.35, 0.05, pr)
    gfx.spread_bulbs(img, (pin[0] + 6, pin[1] + 6, pin[2] - 6, pin[3] - 6), 14, radius=2)
    gfx.shiny_text(img, (cx, (plate[1] + plate[3]) // 2 + 1), "INTERMISSION", 32, width=3)
    # a little board of tiles spelling the message
    base = cell_base(board_picture())
    word = "NEW ROUND"
    tx0 = cx - (len(word) * PITCH_X) // 2 - FACE_X // 2
    for k, ch in enumerate(word):
        if ch != " ":
            img.alpha_composite(tile_face(base, ch).crop((FACE_X - 2, 0, TILE_W, TILE_H)),
                                (tx0 + k * PITCH_X + FACE_X - 2, 128))
    gfx.outlined_text(img, (cx, 178), "ALL FORTY PUZZLES HAVE BEEN PLAYED", 13, fill=(255, 255, 255), outline=gfx.INK, width=2)
    gfx.outlined_text(img, (cx, 198), "THE NEXT ROUND STARTS IN A MOMENT", 13, fill=(255, 255, 255), outline=gfx.INK, width=2)
    sign = (cx - 86, 222, cx + 86, 252)
    gfx.drop_shadow(img, sign, 10, offset=(2, 3), blur=3)
    sin, sr = gfx.gold_rim(img, sign, 10, 3, bright=True)
    gfx.fill_grad(img, sin, "red", 0.6, 0.25, sr)
    gfx.outlined_text(img, (cx, (sign[1] + sign[3]) // 2 + 1), "STAY TUNED", 18, fill=(255, 250, 215), outline=gfx.rc("red", 0.02),
                      width=2, drop=False)
    return q(img)


def build(a):
    board = board_picture()
    base = cell_base(board)
    for n in range(26):
        a.bitmap(L.TILES + n, q(tile_face(base, chr(65 + n))), WHO)
    a.bitmap(L.FACE_DOWN, q(tile_face(base)), WHO)
    a.bitmap(L.BOARD, q(board), WHO)
    for frame in range(5):
        a.bitmap(L.SPARKLE + frame, sparkle(frame), WHO)
    a.bitmap(L.MISS_MARK, miss_mark(), WHO)
    a.bitmap(L.SOLVED_PANEL, solved_panel(a), WHO)
    a.bitmap(L.STAR, star_sprite(), WHO)
    a.bitmap(L.INTERLUDE, interlude(a), WHO)
