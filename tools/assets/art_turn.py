"""Pictures of a turn: the keyboard with its hit map, hover keys and pop, the
menu button, the light bar with its stop button and arrow, the seat column,
and the win dialog.  Key and seat geometry come from the game's own tables
(layout.json, written by tools/layoutdump)."""

import numpy as np
from PIL import Image, ImageDraw

import gfx
import palette as P

WHO = "turn"

KEYBOARD_AT = (25, 332)
KEYBOARD_SIZE = (311, 110)
MENU_BUTTON_AT = (549, 391)
MENU_BUTTON_SIZE = (80, 64)
MENU_MAP_AT = (562, 405)
MENU_MAP_SIZE = (54, 36)

BAR_AT = (164, 20)
BAR_SIZE = (444, 106)
LAMP_W, LAMP_H = 20, 104
STRIP_AT = (159, 128)
STRIP_SIZE = (450, 20)
STOP_AT = (535, 206)
STOP_SIZE = 96

PANEL_W, PANEL_H = 103, 45

DIALOG_AT = (160, 13)
DIALOG_SIZE = (466, 299)
DIALOG_MAP_AT = (215, 206)
DIALOG_MAP_SIZE = (370, 80)
BANNER_AT = (332, 58)
CONTINUE_PLATE = (58, 198, 180, 266)     # in the dialog; holds the continue seeds
NEW_GAME_PLATE = (296, 204, 420, 276)    # holds the new-game seeds

SPECIAL = {1: "FREE LETTER", 2: "LOSE A TURN", 3: "DOUBLE", 6: "GRAB BONUS", 10: "BOUNCE", 11: "BANDIT",
           12: "BOUNCE", 17: "LOSE A TURN", 18: "BONUS"}
SPECIAL_COLOUR = {1: (40, 200, 230), 2: (40, 40, 50), 3: (230, 60, 200), 6: (40, 200, 80), 10: (250, 140, 20),
                  11: (200, 20, 30), 12: (250, 140, 20), 17: (40, 40, 50), 18: (250, 220, 40)}


def q(img, masked=False):
    return P.quantize(img, masked=masked)


def key_face(w, h, letter, lit=False):
    img = gfx.canvas(w, h)
    top = (255, 250, 200) if lit else (250, 248, 240)
    bottom = (255, 190, 40) if lit else (190, 190, 205)
    gfx.panel(img, (0, 0, w - 1, h - 1), top, bottom, edge=(255, 140, 0) if lit else (60, 60, 110), edge_width=2,
              radius=5, shadow=False)
    gfx.text(img, (w // 2, h // 2), letter, 16, fill=(20, 20, 70) if not lit else (120, 20, 0), shadow=None)
    return img


def keyboard(a):
    keys = a.layout["keys"]
    kx, ky = KEYBOARD_AT
    pic = gfx.canvas(*KEYBOARD_SIZE)
    gfx.panel(pic, (0, 0, KEYBOARD_SIZE[0] - 6, KEYBOARD_SIZE[1] - 6), (30, 30, 90), (12, 12, 40),
              edge=(255, 210, 80), edge_width=3, radius=10, shadow=False)
    hit = np.zeros((KEYBOARD_SIZE[1], KEYBOARD_SIZE[0]), dtype=np.uint8)
    for key in keys:
        x1, y1, x2, y2 = key["blank"]
        w, h = x2 - x1 + 1, y2 - y1 + 1
        pic.alpha_composite(key_face(w, h, key["letter"]), (x1 - kx, y1 - ky))
        hit[y1 - ky:y2 - ky + 1, x1 - kx:x2 - kx + 1] = P.KEY[key["hidd"]]
    for key in keys:
        # the lit key: the keyboard around the key with the lit face on it,
        # from its own place to the far corner of the key
        x1, y1, x2, y2 = key["blank"]
        w, h = x2 - x1 + 1, y2 - y1 + 1
        hx, hy = key["hover_at"]
        lit = pic.copy()
        lit.alpha_composite(key_face(w, h, key["letter"], lit=True), (x1 - kx, y1 - ky))
        lit = lit.crop((hx - kx, hy - ky, max(x2, hx + w - 1) - kx + 1, max(y2, hy + h - 1) - ky + 1))
        a.bitmap(key["hover"], q(lit), WHO)
    a.bitmap(53, q(pic), WHO)
    a.bitmap(2, P.indexed(hit), WHO)

    # the pop: a burst that grows and fades over eight frames (134..141 hold frames 3..8, 1, 2)
    order = a.layout["pop_frames"]
    for k in range(1, 9):
        img = gfx.canvas(56, 44)
        d = ImageDraw.Draw(img)
        r = 4 + k * 2.5
        fade = 1.0 - (k - 1) / 9
        col = gfx.mix((255, 255, 255), (255, 170, 0), k / 8)
        gfx.star(d, 28, 22, r, r * 0.45, points=8, fill=col + (int(255 * fade),))
        d.ellipse([28 - r / 3, 22 - r / 3, 28 + r / 3, 22 + r / 3], fill=(255, 255, 230, 255))
        a.bitmap(order[k], q(img, masked=True), WHO)


def menu_button(a):
    w, h = MENU_BUTTON_SIZE
    a.bitmap(212, q(gfx.button(w, h, "MENU", (80, 40, 160), size=16)), WHO)
    a.bitmap(213, q(gfx.button(w, h, "MENU", (80, 40, 160), lit=True, size=16), masked=True), WHO)
    a.bitmap(208, P.blank(*MENU_MAP_SIZE, P.KEY[2]), WHO)


def lamp(pos, value, lit):
    img = gfx.canvas(LAMP_W, LAMP_H)
    d = ImageDraw.Draw(img)
    base = SPECIAL_COLOUR.get(pos, (40, 90, 220) if pos % 2 else (150, 40, 200))
    face = base if lit else gfx.mix(base, (0, 0, 0), 0.6)
    gfx.vgrad(img, (0, 0, LAMP_W - 1, LAMP_H - 1), gfx.mix(face, (255, 255, 255), 0.3 if lit else 0.05),
              gfx.mix(face, (0, 0, 0), 0.3), radius=4)
    bulb = (255, 255, 210) if lit else (90, 80, 60)
    d.ellipse([3, 3, LAMP_W - 4, 16], fill=bulb)
    if lit:
        d.ellipse([6, 5, 10, 9], fill=(255, 255, 255))
    label = SPECIAL.get(pos, str(value))
    txt = gfx.canvas(84, LAMP_W)
    size = gfx.fit_text(label, 80, 13, "cond")
    gfx.text(txt, (42, LAMP_W // 2), label, size, fill=(255, 255, 255) if lit else (170, 170, 190), face="cond",
             shadow=(0, 0, 0) if lit else None)
    img.alpha_composite(txt.rotate(90, expand=True), (0, 19))
    return img


def light_bar(a):
    positions = a.layout["positions"]
    bar = gfx.canvas(*BAR_SIZE)
    gfx.vgrad(bar, (0, 0, BAR_SIZE[0] - 1, BAR_SIZE[1] - 1), (20, 10, 30), (6, 2, 10))
    for pos in range(1, 22):
        p = positions[pos]
        x = p["picture_x"] - BAR_AT[0]
        unlit = lamp(pos, p["value"], False)
        bar.alpha_composite(unlit, (x, 1))
        a.bitmap(p["picture"], q(lamp(pos, p["value"], True)), WHO)
    a.bitmap(54, q(bar), WHO)

    strip = gfx.canvas(*STRIP_SIZE)
    gfx.vgrad(strip, (0, 0, STRIP_SIZE[0] - 1, STRIP_SIZE[1] - 1), (24, 8, 40), (10, 2, 20))
    a.bitmap(150, q(strip), WHO)
    arrow = gfx.canvas(26, 18)
    d = ImageDraw.Draw(arrow)
    d.polygon([(13, 0), (25, 17), (1, 17)], fill=(255, 220, 60), outline=(120, 40, 0))
    a.bitmap(148, q(arrow, masked=True), WHO)

    def stop(label, base, lit=False, hollow=False):
        s = STOP_SIZE
        img = gfx.canvas(s, s)
        d = ImageDraw.Draw(img)
        d.ellipse([2, 2, s - 3, s - 3], fill=(255, 220, 120) if lit else (200, 150, 50))
        inner = gfx.canvas(s, s)
        gfx.vgrad(inner, (8, 8, s - 9, s - 9), gfx.mix(base, (255, 255, 255), 0.45 if lit else 0.2),
                  gfx.mix(base, (0, 0, 0), 0.4), radius=(s - 16) // 2)
        img.alpha_composite(inner)
        gfx.text(img, (s // 2, s // 2), label, 22 if len(label) < 5 else 16, fill=(255, 255, 255),
                 outline=(60, 0, 0) if not hollow else (30, 30, 30))
        return img

    a.bitmap(67, q(stop("STOP", (220, 20, 30))), WHO)
    a.bitmap(100, q(stop("STOP", (255, 60, 60), lit=True)), WHO)
    a.bitmap(189, q(stop("AUTO", (90, 90, 110), hollow=True)), WHO)
    hm = np.zeros((STOP_SIZE, STOP_SIZE), dtype=np.uint8)
    yy, xx = np.mgrid[0:STOP_SIZE, 0:STOP_SIZE]
    c = (STOP_SIZE - 1) / 2
    hm[(xx - c) ** 2 + (yy - c) ** 2 <= (STOP_SIZE / 2 - 8) ** 2] = P.KEY[1]
    a.bitmap(68, P.indexed(hm), WHO)


def seats(a):
    for seat in range(1, 7):
        for current, asset in ((False, 54 + seat), (True, 60 + seat)):
            img = gfx.canvas(PANEL_W, PANEL_H)
            top = (255, 200, 60) if current else (70, 40, 140)
            bottom = (200, 100, 0) if current else (30, 16, 70)
            gfx.panel(img, (0, 0, PANEL_W - 1, PANEL_H - 1), top, bottom,
                      edge=(255, 255, 200) if current else (150, 110, 220), edge_width=2, radius=6, shadow=False)
            gfx.text(img, (PANEL_W // 2, 10), f"PLAYER {seat}", 12, fill=(60, 20, 0) if current else (255, 255, 255),
                     shadow=None if current else (0, 0, 0))
            ImageDraw.Draw(img).rectangle([0, 20, PANEL_W - 1, 40], fill=(250, 246, 218))
            a.bitmap(asset, q(img), WHO)
    marker = gfx.canvas(18, 28)
    d = ImageDraw.Draw(marker)
    d.rounded_rectangle([0, 8, 17, 22], radius=2, fill=P.KEY_RGB[1])
    d.rectangle([3, 11, 14, 19], fill=(10, 30, 40))
    d.rectangle([6, 23, 11, 26], fill=P.KEY_RGB[1])
    pm = q(marker, masked=True)
    data = np.array(pm)
    computer = np.all(np.asarray(marker)[:, :, :3] == P.KEY_RGB[1], axis=2) & (np.asarray(marker)[:, :, 3] > 128)
    data[computer] = P.KEY[1]
    data[17, 3] = P.KEY[1]       # the marker's sample point
    a.bitmap(106, P.indexed(data), WHO)

    arrow = gfx.canvas(20, 26)
    ImageDraw.Draw(arrow).polygon([(19, 13), (2, 1), (2, 25)], fill=(255, 220, 60), outline=(120, 40, 0))
    a.bitmap(147, q(arrow, masked=True), WHO)
    column = gfx.canvas(22, 300)
    gfx.vgrad(column, (0, 0, 21, 299), (24, 10, 60), (12, 4, 34))
    a.bitmap(149, q(column), WHO)


def win_dialog(a):
    w, h = DIALOG_SIZE
    img = gfx.canvas(w, h)
    gfx.panel(img, (0, 0, w - 6, h - 6), (120, 20, 60), (40, 4, 30), edge=(255, 210, 80), edge_width=4, radius=18)
    gfx.bulbs(img, (10, 10, w - 16, h - 16), spacing=16, radius=3, on=(255, 240, 160))
    gfx.text(img, (w // 2 - 3, 120), "WE HAVE A WINNER!", 26, fill=(255, 255, 255), outline=(80, 0, 40))
    gfx.text(img, (w // 2 - 3, 160), "play on without a limit, or start a new game", 13, fill=(255, 230, 200),
             face="sans")
    d = ImageDraw.Draw(img)
    plate = (250, 230, 120)
    for box, label in ((CONTINUE_PLATE, "PLAY ON"), (NEW_GAME_PLATE, "NEW GAME")):
        x0, y0, x1, y1 = box
        d.rounded_rectangle([x0 - 3, y0 - 3, x1 + 3, y1 + 3], radius=12, fill=(120, 60, 0))
        d.rounded_rectangle(box, radius=10, fill=plate)
    pic = q(img)
    data = np.array(pic)
    # the plates must be one flat colour each so that a flood fill lights them whole
    flat = P.nearest(plate)
    for box in (CONTINUE_PLATE, NEW_GAME_PLATE):
        x0, y0, x1, y1 = box
        region = data[y0 + 4:y1 - 3, x0 + 4:x1 - 3]
        region[:] = flat
    labelled = P.indexed(data).convert("RGBA")
    for box, label in ((CONTINUE_PLATE, "PLAY ON"), (NEW_GAME_PLATE, "NEW GAME")):
        x0, y0, x1, y1 = box
        gfx.text(labelled, ((x0 + x1) // 2, y1 - 10), label, 13, fill=(80, 20, 0), shadow=None)
    final = np.array(q(labelled))
    for box in (CONTINUE_PLATE, NEW_GAME_PLATE):
        x0, y0, x1, y1 = box
        # keep the plate above the label flat (the label sits at the bottom)
        final[y0 + 4:y1 - 19, x0 + 4:x1 - 3] = flat
    a.bitmap(165, P.indexed(final), WHO)

    hm = np.zeros((DIALOG_MAP_SIZE[1], DIALOG_MAP_SIZE[0]), dtype=np.uint8)
    for box, colour in ((CONTINUE_PLATE, 1), (NEW_GAME_PLATE, 2)):
        x0, y0, x1, y1 = box
        mx0 = x0 + DIALOG_AT[0] - DIALOG_MAP_AT[0]
        my0 = y0 + DIALOG_AT[1] - DIALOG_MAP_AT[1]
        mx1 = x1 + DIALOG_AT[0] - DIALOG_MAP_AT[0]
        my1 = y1 + DIALOG_AT[1] - DIALOG_MAP_AT[1]
        hm[max(0, my0):my1 + 1, max(0, mx0):mx1 + 1] = P.KEY[colour]
    a.bitmap(166, P.indexed(hm), WHO)

    for seat in range(1, 7):
        b = gfx.canvas(260, 46)
        gfx.panel(b, (0, 0, 254, 40), (255, 220, 80), (220, 120, 0), edge=(255, 255, 220), edge_width=3, radius=10,
                  shadow=False)
        gfx.text(b, (127, 20), f"PLAYER {seat} WINS!", 22, fill=(120, 0, 20), shadow=None)
        a.bitmap(166 + seat, q(b, masked=True), WHO)


def build(a):
    keyboard(a)
    menu_button(a)
    light_bar(a)
    seats(a)
    win_dialog(a)
