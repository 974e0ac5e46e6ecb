"""Pictures of the puzzle board: the tiles face up (24..49) and face down
(50), the empty board (69), the sparkle (142..146), the miss mark (152), the
solved panel and its star (151, 158), the interlude (207) and the end-of-turn
picture (220).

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
  y 430, so at most 12 high to stay on the panel that wipes it.
- interlude 207: opaque, 466x299 at (160, 13).
- end-of-turn picture 220: masked over the board at (155, 180), 351x101.
"""

import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import gfx
import palette as P

WHO = "board"

TILE_W, TILE_H = 31, 27
PITCH_X, PITCH_Y = 32, 37
BOARD_AT = (155, 180)
BOARD_SIZE = (351, 101)
KEYBOARD_AT = (25, 332)
KEYBOARD_AREA = (320, 116)   # the keyboard's own size, which replaces it
INTERLUDE_AT = (160, 13)
INTERLUDE_SIZE = (466, 299)
MISS_SIZE = 70
STAR_SIZE = (13, 12)

SS = 4   # supersampling of shapes

BOARD_TOP = (16, 12, 40)
BOARD_BOTTOM = (6, 4, 18)
WELL = (36, 34, 86)
GOLD = (255, 205, 60)


def q(img, masked=False):
    return P.quantize(img, masked=masked)


def smooth(w, h, draw_fn):
    """Draw at SS times the size and shrink: soft edges for small shapes."""
    big = gfx.canvas(w * SS, h * SS)
    draw_fn(big, ImageDraw.Draw(big), SS)
    return big.resize((w, h), Image.LANCZOS)


def backdrop(a, at, size):
    """The game screen (asset 1) under an opaque picture placed at `at`."""
    x, y = at
    w, h = size
    import art_common
    return art_common.game_ground().crop((x, y, x + w, y + h))


# --------------------------------------------------------------------------
# The board and its tiles

def board_picture():
    """The empty board: a dark scoreboard with 33 recessed wells."""
    w, h = BOARD_SIZE
    img = gfx.canvas(w, h, BOARD_BOTTOM + (255,))
    gfx.vgrad(img, (0, 0, w - 1, h - 1), BOARD_TOP, BOARD_BOTTOM)
    # faint gold lines between the rows
    d = ImageDraw.Draw(img)
    for row in range(1, 3):
        y = PITCH_Y * row - 5
        d.line([(2, y), (w - 3, y)], fill=(120, 90, 30, 255))

    def wells(big, bd, s):
        for row in range(3):
            for col in range(11):
                x, y = PITCH_X * col * s, PITCH_Y * row * s
                bd.rounded_rectangle([x, y, x + TILE_W * s - 1, y + TILE_H * s - 1], radius=4 * s,
                                     fill=(4, 4, 16, 255))
                bd.rounded_rectangle([x + 1 * s, y + 2 * s, x + TILE_W * s - 1, y + TILE_H * s - 1], radius=4 * s,
                                     fill=WELL + (255,))
    img.alpha_composite(smooth(w, h, wells))
    return img


def cell_base(board):
    """What lies under a tile: one well of the board (all wells are alike)."""
    return board.crop((0, 0, TILE_W, TILE_H))


def tile_face(base, letter=None):
    """A tile on its well: face up (ivory with the letter) or face down."""
    img = base.copy()

    def shape(big, bd, s):
        W, H = TILE_W * s, TILE_H * s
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

    img.alpha_composite(smooth(TILE_W, TILE_H, shape))
    if letter:
        size = 21 if letter not in "MW" else 19
        gfx.text(img, (TILE_W // 2, TILE_H // 2 + 1), letter, size, fill=(12, 12, 24), face="bold", shadow=None)
    return img


# --------------------------------------------------------------------------
# Sparkle, miss mark

def sparkle(frame):
    """Frame 0..4 of the burst over a turning tile: a flash that grows into a
    gold star with rays, then breaks into twinkles."""
    w, h = TILE_W, TILE_H

    def burst(big, bd, s):
        cx, cy = (w / 2) * s, (h / 2) * s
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
    """A big red cross with a white rim and a dark outline."""
    n = MISS_SIZE

    def cross(big, bd, s):
        m, e = 9 * s, (n - 9) * s
        for width, colour in ((19, (40, 0, 0, 255)), (16, (255, 255, 255, 255)), (11, (225, 20, 40, 255))):
            for p1, p2 in (((m, m), (e, e)), ((e, m), (m, e))):
                bd.line([p1, p2], fill=colour, width=width * s)
                for (px, py) in (p1, p2):
                    rr = width * s / 2
                    bd.ellipse([px - rr, py - rr, px + rr, py + rr], fill=colour)

    return q(smooth(n, n, cross), masked=True)


# --------------------------------------------------------------------------
# Solved screen

def solved_panel(a):
    w, h = KEYBOARD_AREA
    img = backdrop(a, KEYBOARD_AT, KEYBOARD_AREA)
    gfx.panel(img, (0, 0, w - 6, h - 6), (150, 30, 170), (50, 6, 80), edge=(255, 215, 90), edge_width=3, radius=10,
              shadow=False)
    # a sunburst behind the words
    rays = gfx.canvas(w, h)
    gfx.rays(rays, ((w - 6) // 2, 44), 20, (255, 220, 120), alpha=34, spread=0.07)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle([3, 3, w - 9, h - 9], radius=8, fill=255)
    clipped = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    clipped.paste(rays, (0, 0), mask)
    img.alpha_composite(clipped)
    gfx.bulbs(img, (9, 9, w - 15, h - 15), spacing=14, radius=2, on=(255, 240, 170))
    gfx.text(img, ((w - 6) // 2, 44), "SOLVED!", 36, fill=(255, 222, 70), face="bold", outline=(90, 30, 0),
             outline_width=3, shadow=(30, 0, 40))
    gfx.text(img, ((w - 6) // 2, 80), "click to play the next puzzle", 12, fill=(255, 255, 255), face="bold",
             shadow=(40, 0, 50))
    return q(img)


def star_sprite():
    w, h = STAR_SIZE

    def shape(big, bd, s):
        gfx.star(bd, w * s / 2, h * s / 2 + 0.5 * s, 6.3 * s, 2.6 * s, points=5, fill=(255, 170, 0, 255))
        gfx.star(bd, w * s / 2, h * s / 2 + 0.5 * s, 4.6 * s, 1.9 * s, points=5, fill=(255, 250, 170, 255))

    return q(smooth(w, h, shape), masked=True)


# --------------------------------------------------------------------------
# Interlude, end of turn

def interlude(a):
    w, h = INTERLUDE_SIZE
    img = backdrop(a, INTERLUDE_AT, INTERLUDE_SIZE)
    gfx.panel(img, (0, 0, w - 1, h - 1), (70, 20, 120), (18, 4, 44), edge=(255, 210, 80), edge_width=4, radius=18,
              shadow=False)
    inner = gfx.canvas(w, h)
    gfx.rays(inner, (w // 2, 118), 24, (255, 220, 150), alpha=26, spread=0.06)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle([5, 5, w - 6, h - 6], radius=14, fill=255)
    clipped = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    clipped.paste(inner, (0, 0), mask)
    img.alpha_composite(clipped)
    gfx.bulbs(img, (14, 14, w - 15, h - 15), spacing=18, radius=3, on=(255, 240, 160), off=(140, 80, 30))
    gfx.text(img, (w // 2, 70), "INTERMISSION", 44, fill=(255, 220, 80), face="bold", outline=(90, 25, 0),
             outline_width=3, shadow=(20, 0, 30))
    # a little board of tiles spelling the message
    base = cell_base(board_picture())
    word = "NEW ROUND"
    x0 = w // 2 - (len(word) * PITCH_X - 1) // 2
    for k, ch in enumerate(word):
        if ch != " ":
            img.alpha_composite(tile_face(base, ch), (x0 + k * PITCH_X, 118))
    gfx.text(img, (w // 2, 190), "All forty puzzles have been played.", 16, fill=(255, 255, 255), face="bold",
             shadow=(20, 0, 30))
    gfx.text(img, (w // 2, 216), "A new round starts in a moment.", 16, fill=(255, 255, 255), face="bold",
             shadow=(20, 0, 30))
    gfx.text(img, (w // 2, 254), "STAY TUNED", 20, fill=(255, 200, 90), face="bold", outline=(70, 20, 0),
             outline_width=2, shadow=None)
    return q(img)


def banner(text, sub, colour):
    w, h = BOARD_SIZE
    img = gfx.canvas(w, h)
    gfx.panel(img, (20, 14, w - 24, h - 18), colour, gfx.mix(colour, (0, 0, 0), 0.5), edge=(255, 240, 160),
              edge_width=3, radius=12)
    gfx.text(img, (w // 2 - 2, h // 2 - 10), text, 30, fill=(255, 255, 255), outline=(0, 0, 0))
    if sub:
        gfx.text(img, (w // 2 - 2, h // 2 + 18), sub, 13, fill=(255, 240, 200), face="sans")
    return q(img, masked=True)


def build(a):
    board = board_picture()
    base = cell_base(board)
    for n in range(26):
        a.bitmap(24 + n, q(tile_face(base, chr(65 + n))), WHO)
    a.bitmap(50, q(tile_face(base)), WHO)
    a.bitmap(69, q(board), WHO)
    for frame in range(5):
        a.bitmap(142 + frame, sparkle(frame), WHO)
    a.bitmap(152, miss_mark(), WHO)
    a.bitmap(151, solved_panel(a), WHO)
    a.bitmap(158, star_sprite(), WHO)
    a.bitmap(207, interlude(a), WHO)
    a.bitmap(220, banner("LOSE A TURN", "the next player spins", (150, 20, 40)), WHO)
