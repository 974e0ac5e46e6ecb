"""Pictures of the puzzle board: the tiles face up (24..49) and face down
(50), the empty board (69), the sparkle (142..146), the miss mark (152), the
solved panel and its star (151, 158), the interlude (207) and the end-of-turn
picture (220)."""

import numpy as np
from PIL import ImageDraw

import gfx
import palette as P

WHO = "board"

TILE_W, TILE_H = 31, 27          # tiles on the 32x37 pitch; the third row ends at the snapshot's edge
BOARD_SIZE = (351, 101)
KEYBOARD_AREA = (311, 110)


def q(img, masked=False):
    return P.quantize(img, masked=masked)


def tile(letter=None):
    img = gfx.canvas(TILE_W, TILE_H)
    if letter:
        gfx.panel(img, (0, 0, TILE_W - 1, TILE_H - 1), (255, 255, 255), (215, 215, 225), edge=(120, 120, 140),
                  edge_width=1, radius=3, shadow=False)
        gfx.text(img, (TILE_W // 2, TILE_H // 2 + 1), letter, 20, fill=(20, 20, 60), shadow=None)
    else:
        gfx.panel(img, (0, 0, TILE_W - 1, TILE_H - 1), (60, 200, 120), (10, 110, 60), edge=(200, 255, 210),
                  edge_width=1, radius=3, shadow=False)
    return img


def board():
    img = gfx.canvas(*BOARD_SIZE, (30, 18, 4, 255))
    d = ImageDraw.Draw(img)
    for row in range(3):
        for col in range(11):
            x, y = 32 * col, 37 * row
            d.rounded_rectangle([x + 1, y + 1, x + TILE_W - 2, y + TILE_H - 2], radius=3, fill=(16, 60, 40))
    return q(img)


def sparkle(frame):
    img = gfx.canvas(TILE_W, TILE_H)
    d = ImageDraw.Draw(img)
    r = 5 + frame * 2.5
    gfx.star(d, TILE_W / 2, TILE_H / 2, r, r * 0.35, points=4, fill=(255, 255, 180, 255))
    gfx.star(d, TILE_W / 2, TILE_H / 2, r * 0.5, r * 0.2, points=4, fill=(255, 255, 255, 255), rotation=0.78)
    return q(img, masked=True)


def miss_mark():
    img = gfx.canvas(60, 60)
    d = ImageDraw.Draw(img)
    d.line([(8, 8), (52, 52)], fill=(120, 0, 0, 255), width=14)
    d.line([(52, 8), (8, 52)], fill=(120, 0, 0, 255), width=14)
    d.line([(8, 8), (52, 52)], fill=(240, 30, 40, 255), width=9)
    d.line([(52, 8), (8, 52)], fill=(240, 30, 40, 255), width=9)
    return q(img, masked=True)


def solved_panel():
    w, h = KEYBOARD_AREA
    img = gfx.canvas(w, h)
    gfx.panel(img, (0, 0, w - 6, h - 6), (40, 120, 60), (10, 50, 20), edge=(255, 230, 120), edge_width=3, radius=10,
              shadow=False)
    gfx.text(img, (w // 2 - 3, 40), "SOLVED!", 34, fill=(255, 240, 120), outline=(40, 20, 0))
    gfx.text(img, (w // 2 - 3, 78), "click to go on to the next puzzle", 12, fill=(255, 255, 255), face="sans")
    return q(img)


def star_sprite():
    img = gfx.canvas(15, 15)
    gfx.star(ImageDraw.Draw(img), 7, 7, 7, 3, points=5, fill=(255, 255, 160, 255))
    return q(img, masked=True)


def banner(text, sub, colour):
    w, h = BOARD_SIZE
    img = gfx.canvas(w, h)
    gfx.panel(img, (20, 14, w - 24, h - 18), colour, gfx.mix(colour, (0, 0, 0), 0.5), edge=(255, 240, 160),
              edge_width=3, radius=12)
    gfx.text(img, (w // 2 - 2, h // 2 - 10), text, 30, fill=(255, 255, 255), outline=(0, 0, 0))
    if sub:
        gfx.text(img, (w // 2 - 2, h // 2 + 18), sub, 13, fill=(255, 240, 200), face="sans")
    return q(img, masked=True)


def interlude():
    w, h = 466, 299
    img = gfx.canvas(w, h)
    gfx.panel(img, (0, 0, w - 6, h - 6), (60, 20, 110), (20, 6, 50), edge=(255, 210, 80), edge_width=4, radius=18)
    gfx.bulbs(img, (10, 10, w - 16, h - 16), spacing=16, radius=3, on=(255, 240, 160))
    gfx.text(img, (w // 2 - 3, 110), "INTERMISSION", 40, fill=(255, 220, 80), outline=(80, 20, 0))
    gfx.text(img, (w // 2 - 3, 170), "the next round of puzzles", 18, fill=(255, 255, 255), face="sans")
    gfx.text(img, (w // 2 - 3, 200), "starts in a moment", 18, fill=(255, 255, 255), face="sans")
    return q(img)


def build(a):
    for n in range(26):
        a.bitmap(24 + n, q(tile(chr(65 + n))), WHO)
    a.bitmap(50, q(tile()), WHO)
    a.bitmap(69, board(), WHO)
    for frame in range(5):
        a.bitmap(142 + frame, sparkle(frame), WHO)
    a.bitmap(152, miss_mark(), WHO)
    a.bitmap(151, solved_panel(), WHO)
    a.bitmap(158, star_sprite(), WHO)
    a.bitmap(207, interlude(), WHO)
    a.bitmap(220, banner("LOSE A TURN", "the next player spins", (40, 40, 60)), WHO)
