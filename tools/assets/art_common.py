"""Pictures every part of the game shares: the key-colour strip (107), the
pointer (153), the two fonts (51, 52), the common background of the pre-game
and set-up screens (70) and the game screen (1)."""

import numpy as np
from PIL import Image, ImageDraw

import gfx
import palette as P

WHO = "common"

STAGE_TOP = (10, 8, 46)
STAGE_BOTTOM = (40, 6, 70)
GOLD = (255, 205, 60)


def key_strip():
    """48x2: column c-1 of row 0 holds key colour c; the rest is not read."""
    data = np.full((2, 48), 2, dtype=np.uint8)
    for c in range(1, 45):
        data[0, c - 1] = P.KEY[c]
    return P.indexed(data)


def pointer():
    """An arrow pointer with its tip at (0, 0): gold face, dark rim."""
    shape = [(0, 0), (0, 17), (4, 13), (7, 20), (10, 19), (7, 12), (12, 12)]
    img = gfx.canvas(14, 22)
    d = ImageDraw.Draw(img)
    d.polygon(shape, fill=(255, 220, 80, 255), outline=(30, 10, 0, 255))
    d.line([(1, 2), (1, 14)], fill=(255, 255, 220, 255))
    return P.quantize(img, masked=True)


def grid_font(glyphs, w, h, first=32, columns=16):
    """A font grid picture for dat: glyphs is a list of (w x h) index arrays,
    the first for character `first`."""
    rows = (len(glyphs) + columns - 1) // columns
    data = np.full((1 + rows * (h + 1), 1 + columns * (w + 1)), P.GRID, dtype=np.uint8)
    for n, g in enumerate(glyphs):
        r, c = divmod(n, columns)
        y0, x0 = 1 + r * (h + 1), 1 + c * (w + 1)
        data[y0:y0 + h, x0:x0 + w] = g
    return P.indexed(data)


def rendered_glyph(ch, w, h, size, face, index, dx=0, dy=0):
    """A character rendered crisp (no smoothing) in one palette index."""
    img = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(img)
    d.text((w / 2 + dx, h / 2 + dy), ch, font=gfx.font(size, face), fill=255, anchor="mm")
    a = np.asarray(img) >= 110
    return np.where(a, index, 0).astype(np.uint8)


def puzzle_font():
    """Font 51: 8-pixel cells, each letter in its key colour (hidd17..hidd42),
    with the cell's pixel (4, 2) always painted; space and the rest empty."""
    glyphs = []
    for code in range(32, 91):
        g = np.zeros((8, 8), dtype=np.uint8)
        ch = chr(code)
        if "A" <= ch <= "Z":
            colour = P.KEY[17 + code - ord("A")]
            g = rendered_glyph(ch, 8, 8, 9, "mono", colour)
            g[1:4, 3:6] = colour       # the sample point (4, 2) and around it
        glyphs.append(g)
    return grid_font(glyphs, 8, 8)


def text_font():
    """Font 52: a bold fixed-pitch font (8x13 cells) for money and credits."""
    glyphs = []
    for code in range(32, 127):
        ch = chr(code)
        g = np.zeros((13, 8), dtype=np.uint8)
        if ch != " ":
            g = rendered_glyph(ch, 8, 13, 12, "mono", 2, dy=0)
        glyphs.append(g)
    return grid_font(glyphs, 8, 13)


def stage(w=640, h=480, centre=(320, 160)):
    """A TV studio backdrop: a dark stage with a glow and spotlight rays."""
    img = gfx.radial(w, h, centre, (70, 30, 140), STAGE_TOP, radius=520)
    gfx.rays(img, centre, 18, (255, 220, 160), alpha=18, spread=0.05)
    floor = gfx.canvas(w, h)
    gfx.vgrad(floor, (0, int(h * 0.72), w - 1, h - 1), (40, 10, 60, 0), (90, 20, 90, 220))
    img.alpha_composite(floor)
    return img


def background():
    """Asset 70: the backdrop of the pre-game and set-up screens."""
    img = stage()
    gfx.bulbs(img, (8, 8, 631, 471), spacing=18, radius=3, on=(255, 230, 140))
    return P.quantize(img)


def frame(img, box, title=None, radius=12, bulbs=True):
    """A dark inset area with a gold rim and marquee lights."""
    x0, y0, x1, y1 = box
    gfx.panel(img, box, (30, 14, 70), (14, 6, 40), edge=(200, 150, 40), edge_width=3, radius=radius)
    if bulbs:
        gfx.bulbs(img, (x0 + 6, y0 + 6, x1 - 6, y1 - 6), spacing=16, radius=2, on=(255, 235, 160))
    if title:
        gfx.text(img, ((x0 + x1) // 2, y0 - 1), title, 11, fill=(255, 230, 120), face="bold", anchor="mm",
                 outline=(40, 10, 0), outline_width=2)


def game_screen():
    """Asset 1: the studio with its seat column, light-bar frame, board frame,
    keyboard frame, stop-button bay, pot display and menu-button bay."""
    img = stage(centre=(330, 230))
    d = ImageDraw.Draw(img)
    # seat column
    gfx.panel(img, (2, 6, 157, 324), (24, 10, 60), (12, 4, 34), edge=(170, 120, 40), edge_width=3, radius=10)
    # each seat: a gold frame round its name plate (drawn by the seats) and its bank box
    for seat in range(6):
        y = 19 + 50 * seat
        d.rounded_rectangle([23, y - 3, 131, y + 43], radius=6, fill=(200, 150, 40))
        d.rectangle([26, y + 20, 128, y + 40], fill=P.KEY_RGB[44])
    # light bar frame and arrow strip bay
    frame(img, (156, 10, 615, 152), bulbs=False)
    gfx.bulbs(img, (160, 14, 611, 148), spacing=15, radius=2, on=(255, 240, 170), off=(120, 70, 20))
    # the board frame
    gfx.panel(img, (145, 170, 515, 291), (60, 40, 10), (30, 18, 4), edge=(255, 210, 80), edge_width=4, radius=8)
    gfx.bulbs(img, (147, 172, 513, 289), spacing=12, radius=2, on=(255, 250, 200))
    # the keyboard frame
    frame(img, (16, 326, 346, 468), bulbs=False)
    gfx.text(img, (181, 339), "PICK A LETTER", 12, fill=(255, 230, 120), outline=(40, 10, 0))
    # stop-button bay
    gfx.panel(img, (527, 160, 637, 308), (40, 10, 60), (18, 4, 30), edge=(200, 150, 40), edge_width=3, radius=12)
    gfx.text(img, (582, 178), "SPIN", 15, fill=(255, 235, 140), outline=(60, 20, 0))
    # the logo between board and pot
    gfx.text(img, (440, 330), "QUORV", 40, fill=(255, 215, 70), face="serif", outline=(90, 30, 0), outline_width=3)
    gfx.text(img, (440, 362), "THE  LETTER  GAME  SHOW", 10, fill=(230, 200, 255), shadow=(0, 0, 0))
    # pot display and menu bay
    gfx.panel(img, (434, 384, 547, 436), (90, 20, 30), (40, 6, 14), edge=(255, 200, 70), edge_width=3, radius=8)
    gfx.text(img, (495, 396), "POT", 12, fill=(255, 240, 180), outline=(60, 0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle([442, 406, 547, 430], fill=(200, 150, 40))
    d.rectangle([444, 408, 546, 428], fill=P.KEY_RGB[44])
    gfx.panel(img, (550, 384, 636, 462), (40, 10, 60), (18, 4, 30), edge=(200, 150, 40), edge_width=2, radius=10)
    return P.quantize(img)


def icon_picture(assets):
    """The window icon: a gold Q tile."""
    img = gfx.canvas(96, 96)
    gfx.panel(img, (4, 4, 90, 90), (120, 40, 180), (40, 10, 80), edge=(255, 210, 80), edge_width=6, radius=18,
              shadow=False)
    gfx.text(img, (47, 45), "Q", 70, fill=(255, 220, 80), face="serif", outline=(80, 20, 0), outline_width=3)
    return img


def build(a):
    a.bitmap(107, key_strip(), WHO)
    a.bitmap(153, pointer(), WHO)
    a.font(51, puzzle_font(), WHO)
    a.font(52, text_font(), WHO)
    a.bitmap(70, background(), WHO)
    a.bitmap(1, game_screen(), WHO)
