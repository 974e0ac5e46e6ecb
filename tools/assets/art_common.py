# SPDX-License-Identifier: MIT
"""Pictures every part of the game shares: the key-colour strip (107), the
pointer (153), the two fonts (51, 52), the common background of the pre-game
and set-up screens (70) and the ground of the game screen (asset 1, finished
in art_turn)."""

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import gfx
import layout as L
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


def grid_font_widths(glyphs, h, first=32, per_row=16):
    """A font grid picture for dat with glyphs of their own widths: glyphs is
    a list of (h x w) index arrays, the first for character `first`; each
    box is as wide as its glyph."""
    rows = [glyphs[i:i + per_row] for i in range(0, len(glyphs), per_row)]
    width = 1 + max(sum(g.shape[1] + 1 for g in row) for row in rows)
    data = np.full((1 + len(rows) * (h + 1), width), P.GRID, dtype=np.uint8)
    for r, row in enumerate(rows):
        x = 1
        for g in row:
            data[1 + r * (h + 1):1 + r * (h + 1) + h, x:x + g.shape[1]] = g
            x += g.shape[1] + 1
    return P.indexed(data)


TEXT_H = 16          # font 52's cell height
DIGIT_H = 16         # a digit's rows: a money box's rows below the text's top, less one of air
MONEY_SILL = 2       # cream rows the ground adds under each money box, so the digits sit in its middle
DIGIT_INK = 12       # a digit's ink across
DIGIT_W = 14         # a digit's advance: seven of them fill a money box
MINUS_W = 10


def digit_glyph(ch, index, scale=4, threshold=0.42):
    """A digit of font 52: DejaVu Sans Condensed Bold scaled so that every
    digit stands DIGIT_H rows tall and the widest DIGIT_INK across, centred
    in its advance; crisp, in one palette index."""
    f = gfx.font(100 * scale, "cond")
    measure = ImageDraw.Draw(Image.new("L", (1, 1)))
    ref = measure.textbbox((0, 0), "0", font=f)
    sx = DIGIT_INK * scale / (ref[2] - ref[0])
    box = measure.textbbox((0, 0), ch, font=f)
    big = Image.new("L", (box[2] - box[0] + 4, ref[3] - ref[1] + 4), 0)
    ImageDraw.Draw(big).text((2 - box[0], 2 - ref[1]), ch, font=f, fill=255)
    big = big.crop((2, 2, big.width - 2, big.height - 2))
    gw = max(1, int(round(big.width * sx)))
    big = big.resize((gw, DIGIT_H * scale), Image.LANCZOS)
    cell = Image.new("L", (DIGIT_W * scale, TEXT_H * scale), 0)
    cell.paste(big, ((DIGIT_W * scale - gw) // 2, 0))
    ink = np.asarray(cell.resize((DIGIT_W, TEXT_H), Image.BOX)) / 255.0 >= threshold
    return np.where(ink, index, 0).astype(np.uint8)


# The words of font 52 (only the credit lines use them): DejaVu Sans Bold
# capitals, the show's typeface, at WORD_SIZE with its hinting and no
# smoothing, so that the stems stay whole two-pixel strokes; the cap line at
# row WORD_TOP, eleven rows tall, so that two lines 13 rows apart keep two
# rows of air between them.
WORD_SIZE, WORD_TOP = 15, 3


def word_glyph(ch, index):
    """A character of font 52's words, as wide as the face's own advance
    (rounded), widened only where its ink would run past it; crisp, in one
    palette index."""
    f = gfx.font(WORD_SIZE, "bold")
    adv = max(1, int(round(f.getlength(ch))))
    pad = 8
    img = Image.new("L", (adv + 2 * pad, TEXT_H), 0)
    d = ImageDraw.Draw(img)
    d.fontmode = "1"
    cap = d.textbbox((0, 0), "H", font=f)
    d.text((pad, WORD_TOP - cap[1]), ch, font=f, fill=255)
    a = np.asarray(img) >= 128
    cols = np.nonzero(a.any(axis=0))[0]
    x0, x1 = pad, pad + adv
    if len(cols):
        x0, x1 = min(x0, int(cols.min())), max(x1, int(cols.max()) + 1)
    return np.where(a[:, x0:x1], index, 0).astype(np.uint8)


def text_font():
    """Font 52, for money and the credits: big bold digits (DIGIT_H rows from
    the text's top, so that they fill a money box's rows below the place the
    game writes at, and DIGIT_W apart, so that seven fit across it) and
    DejaVu Sans Bold capitals for words (word_glyph; small letters are drawn
    as capitals).  One ink index: a mono font, drawn in the colour the game
    asks for."""
    ink = 2
    glyphs = []
    for code in range(32, 127):
        ch = chr(code)
        if ch.isdigit():
            g = digit_glyph(ch, ink)
        elif ch in "-+":
            g = np.zeros((TEXT_H, MINUS_W), dtype=np.uint8)
            g[7:10, 1:MINUS_W - 1] = ink
            if ch == "+":
                g[4:13, 4:7] = ink
        else:
            g = word_glyph(ch.upper(), ink)
        glyphs.append(g)
    return grid_font_widths(glyphs, TEXT_H)


def stage(w=640, h=480, centre=(320, 160)):
    """A TV studio backdrop: a dark stage with a glow and spotlight rays."""
    img = gfx.radial(w, h, centre, (70, 30, 140), STAGE_TOP, radius=520)
    gfx.rays(img, centre, 18, (255, 220, 160), alpha=18, spread=0.05)
    floor = gfx.canvas(w, h)
    gfx.vgrad(floor, (0, int(h * 0.72), w - 1, h - 1), (40, 10, 60, 0), (90, 20, 90, 220))
    img.alpha_composite(floor)
    return img


SPOTS = (96, 208, 320, 432, 544)   # the lamps hanging from the truss


def lighting_rig(img):
    """A studio's lighting truss across the top, its lamps shining down in
    soft beams onto the stage."""
    w, h = img.size
    beams = gfx.canvas(w, h)
    bd = ImageDraw.Draw(beams)
    for k, x in enumerate(SPOTS):
        lean = (x - w / 2) * 0.35
        bd.polygon([(x - 9, 46), (x + 9, 46), (x - lean + 95, h - 40), (x - lean - 95, h - 40)],
                   fill=(170, 70, 240, 56))
        bd.ellipse([x - lean - 110, h - 78, x - lean + 110, h - 10], fill=(190, 100, 250, 60))
    img.alpha_composite(beams.filter(ImageFilter.GaussianBlur(10)))
    d = ImageDraw.Draw(img)
    # the truss: two tubes with a zigzag between them
    x0, x1, top, bottom = 28, w - 29, 20, 34
    for y in (top, bottom):
        d.rectangle([x0, y - 2, x1, y + 2], fill=(40, 36, 60))
        d.line([(x0, y - 1), (x1, y - 1)], fill=(170, 165, 200))
        d.line([(x0, y), (x1, y)], fill=(120, 115, 150))
    for x in range(x0, x1 - 13, 14):
        d.line([(x, top + 2), (x + 7, bottom - 2)], fill=(110, 105, 140), width=2)
        d.line([(x + 7, bottom - 2), (x + 14, top + 2)], fill=(110, 105, 140), width=2)
    # the lamps: a yoke, a can, a lens glowing at its mouth
    for x in SPOTS:
        lean = (x - w / 2) * 0.02
        d.rectangle([x - 2, bottom + 2, x + 2, bottom + 6], fill=(60, 56, 80))
        d.polygon([(x - 8, bottom + 5), (x + 8, bottom + 5), (x + 10 - lean, bottom + 20), (x - 10 - lean, bottom + 20)],
                  fill=(30, 26, 44), outline=(130, 125, 160))
        d.ellipse([x - 10 - lean, bottom + 16, x + 10 - lean, bottom + 24], fill=(255, 250, 220),
                  outline=(255, 220, 120))
        d.ellipse([x - 5 - lean, bottom + 18, x + 5 - lean, bottom + 22], fill=(255, 255, 255))


def background():
    """Asset 70: the backdrop of the pre-game and set-up screens, a stage
    under its lighting rig, framed by marquee bulbs."""
    img = stage()
    lighting_rig(img)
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


# The board's shading, which the ground carries on right of the board.
BOARD_TOP = (16, 12, 40)
BOARD_BOTTOM = (6, 4, 18)
FACE_X = 5   # a tile's face from the left of its picture; left of it, the gap to the next


def band(y):
    """The board's colour at row y: every row of tiles lies on the same
    shading, so that a tile drawn in any row fits the board round it."""
    t = (y % L.TILE_PITCH[1]) / (L.TILE_PITCH[1] - 1)
    return gfx.mix(BOARD_TOP, BOARD_BOTTOM, t)


def board_ground(img, x0, x1, y0=0):
    """The board's shading over columns x0..x1 of img, from img row 0 (board
    row y0)."""
    d = ImageDraw.Draw(img)
    for y in range(img.height):
        d.line([(x0, y), (x1, y)], fill=band(y0 + y) + (255,))


# The game screen's fixed places (what the game draws where) that its ground
# is designed round.
SEAT_COLUMN = (2, 6, 149, 318)       # seat plates 26..128, markers 6..23, the arrow lane 132..145
ARROW_LANE = (132, 13, 145, 312)
BAR_HOUSING = (152, 13, 619, 156)    # round the bar (164, 20)-(607, 125) and its strip (159, 128)-(608, 147)
BOARD_FRAME = (151, 167, 514, 293)   # round the board (155, 180)-(505, 280) and its right margin
STOP_BAY = (525, 164, 625, 309)      # round the stop button (535, 206), inside the win dialog's area
PILLAR_X = 626                       # a column of lights down the right edge, beside the win dialog
KEYBOARD_BAY = (17, 325, 352, 461)   # round the keyboard (25, 332)-(344, 453)
POT_PANEL = (432, 378, 556, 440)     # round the pot box (444, 408)-(546, 428)
BANK_BOX = (26, 39, 128, 59)         # seat 1's; the others 50 lower each


def marquee(img, x0, y0, x1, y1, spacing, radius=2, colour=(255, 236, 160)):
    """Bulbs along a straight line, all lit, evenly spread between the ends."""
    d = ImageDraw.Draw(img)
    length = max(abs(x1 - x0), abs(y1 - y0))
    n = max(1, int(round(length / spacing)))
    for k in range(n + 1):
        x = x0 + (x1 - x0) * k / n
        y = y0 + (y1 - y0) * k / n
        d.ellipse([x - radius - 1, y - radius - 1, x + radius + 1, y + radius + 1], fill=(120, 70, 10))
        d.ellipse([x - radius, y - radius, x + radius, y + radius], fill=colour)
        d.point((x - radius / 2, y - radius / 2), fill=(255, 255, 255))


def housing(img, box, radius=8, rim=4, face=((22, 12, 52), (10, 5, 26)), edge=(230, 175, 60)):
    """A gold-rimmed housing: dark outline, gold rim, a deep face."""
    x0, y0, x1, y1 = box
    d = ImageDraw.Draw(img)
    sh = gfx.canvas(*img.size)
    ImageDraw.Draw(sh).rounded_rectangle([x0 + 3, y0 + 4, x1 + 3, y1 + 4], radius=radius, fill=(0, 0, 0, 140))
    img.alpha_composite(sh.filter(ImageFilter.GaussianBlur(3)))
    d.rounded_rectangle(box, radius=radius, fill=(70, 40, 0))
    gfx.vgrad(img, (x0 + 1, y0 + 1, x1 - 1, y1 - 1), gfx.mix(edge, (255, 255, 255), 0.35), gfx.mix(edge, (0, 0, 0), 0.3),
              radius=radius - 1)
    gfx.vgrad(img, (x0 + rim, y0 + rim, x1 - rim, y1 - rim), face[0], face[1], radius=max(1, radius - rim))
    d.rounded_rectangle([x0 + rim - 1, y0 + rim - 1, x1 - rim + 1, y1 - rim + 1], radius=max(1, radius - rim + 1),
                        outline=(60, 30, 0))


_GROUND = []


def game_ground():
    """The game screen's ground, in true colour: the studio with its seat
    column, the light bar's housing, the board frame, the keyboard bay, the
    stop button's bay, the logo, the pot's panel and a column of lights down
    the right edge.  Asset 1 is this ground with the unlit bar, its empty
    strip and the menu button drawn in (art_turn), so that the screen reads
    whole from its first frame."""
    if _GROUND:
        return _GROUND[0].copy()
    img = stage(centre=(330, 230))
    # darker at the edges, so that the panels carry the light
    vig = gfx.canvas(640, 480)
    ImageDraw.Draw(vig).rectangle([0, 0, 639, 479], fill=(0, 0, 0, 90))
    hole = Image.new("L", (640, 480), 0)
    ImageDraw.Draw(hole).ellipse([60, 40, 580, 440], fill=255)
    vig.putalpha(Image.fromarray(np.minimum(np.asarray(vig.split()[3]),
                                            255 - np.asarray(hole.filter(ImageFilter.GaussianBlur(60))))))
    img.alpha_composite(vig)
    d = ImageDraw.Draw(img)

    # the column of lights down the right edge, from top to bottom
    x = PILLAR_X
    gfx.vgrad(img, (x, 0, 639, 479), (40, 16, 70), (16, 6, 34))
    d.line([(x, 0), (x, 479)], fill=(230, 175, 60))
    d.line([(x + 1, 0), (x + 1, 479)], fill=(90, 50, 10))
    marquee(img, x + 7, 8, x + 7, 471, 16)

    # the seat column: a plate and a bank box in a gold frame for each seat,
    # a slot for the computer marker, the lane of the turn arrow
    housing(img, SEAT_COLUMN, radius=10, rim=4)
    d = ImageDraw.Draw(img)
    for seat in range(6):
        y = 19 + 50 * seat
        d.rounded_rectangle([23, y - 3, 131, y + 45], radius=6, fill=(70, 40, 0))
        gfx.vgrad(img, (24, y - 2, 130, y + 44), (255, 222, 120), (170, 110, 20), radius=5)
        d.rectangle([25, y + 19, 129, y + 41 + MONEY_SILL], fill=(60, 30, 0))
        bx0, by0, bx1, by1 = BANK_BOX
        d.rectangle([bx0, by0 + 50 * seat, bx1, by1 + 50 * seat + MONEY_SILL], fill=P.KEY_RGB[44])

    # the light bar's housing: gold all round, bulbs on its rim, every one lit
    housing(img, BAR_HOUSING, radius=9, rim=5, face=((16, 8, 36), (8, 4, 20)))
    x0, y0, x1, y1 = BAR_HOUSING
    marquee(img, x0 + 12, y0 + 2, x1 - 12, y0 + 2, 14, radius=1)
    marquee(img, x0 + 12, y1 - 2, x1 - 12, y1 - 2, 14, radius=1)

    # the board: a gold frame with light strips above and below
    housing(img, BOARD_FRAME, radius=8, rim=4, face=((40, 26, 6), (24, 14, 2)))
    x0, y0, x1, y1 = BOARD_FRAME
    for y in (y0 + 7, y1 - 7):
        marquee(img, x0 + 10, y, x1 - 10, y, 12)
    # right of the board, a margin as wide as the one inside its left edge,
    # so that the tiles sit in the middle of the frame
    margin = gfx.canvas(FACE_X, L.BOARD_SIZE[1])
    board_ground(margin, 0, FACE_X - 1)
    img.alpha_composite(margin, (L.BOARD_AT[0] + L.BOARD_SIZE[0], L.BOARD_AT[1]))

    # the keyboard's bay
    housing(img, KEYBOARD_BAY, radius=12, rim=4)

    # the stop button's bay: what it is for, over the button
    housing(img, STOP_BAY, radius=12, rim=4)
    x0, y0, x1, y1 = STOP_BAY
    cx = (x0 + x1) // 2
    gfx.text(img, (cx, y0 + 15), "LIGHT BAR", 13, fill=(255, 235, 140), face="bold", outline=(60, 20, 0),
             outline_width=2, shadow=None)
    d = ImageDraw.Draw(img)
    d.polygon([(cx, y0 + 26), (cx - 6, y0 + 33), (cx + 6, y0 + 33)], fill=(255, 220, 90))

    # the logo between the board and the pot
    gfx.text(img, (490, 333), "QUORV", 42, fill=(255, 215, 70), face="serif", outline=(90, 30, 0), outline_width=3)
    gfx.text(img, (490, 364), "THE  LETTER  GAME  SHOW", 10, fill=(235, 215, 255), outline=(30, 0, 40),
             outline_width=2, shadow=None)

    # the pot: its label over the box the game writes the amount in
    housing(img, POT_PANEL, radius=10, rim=4, face=((120, 24, 40), (50, 6, 18)))
    x0, y0, x1, y1 = POT_PANEL
    gfx.text(img, ((x0 + x1) // 2, y0 + 15), "POT", 14, fill=(255, 240, 180), outline=(60, 0, 0), outline_width=2,
             shadow=None)
    d = ImageDraw.Draw(img)
    d.rectangle([442, 406, 548, 430 + MONEY_SILL], fill=(70, 40, 0))
    d.rectangle([443, 407, 547, 429 + MONEY_SILL], fill=(255, 215, 90))
    d.rectangle([444, 408, 546, 428 + MONEY_SILL], fill=P.KEY_RGB[44])
    img = img.convert("RGBA")
    _GROUND.append(img)
    return img.copy()


def game_screen():
    """The game screen's ground in the game palette (pictures drawn opaque on
    the game screen are made over it)."""
    return P.quantize(game_ground())


def icon_picture(assets):
    """The window icon: a gold Q tile."""
    img = gfx.canvas(96, 96)
    gfx.panel(img, (4, 4, 90, 90), (120, 40, 180), (40, 10, 80), edge=(255, 210, 80), edge_width=6, radius=18,
              shadow=False)
    gfx.text(img, (47, 45), "Q", 70, fill=(255, 220, 80), face="serif", outline=(80, 20, 0), outline_width=3)
    return img


def build(a):
    a.bitmap(L.KEY_STRIP, key_strip(), WHO)
    a.bitmap(L.POINTER, pointer(), WHO)
    a.font(L.PUZZLE_FONT, puzzle_font(), WHO)
    a.font(L.TEXT_FONT, text_font(), WHO)
    a.bitmap(L.BACKDROP, background(), WHO)
