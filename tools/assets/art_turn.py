"""Pictures of a turn: the keyboard with its hit map, hover keys and pop, the
menu button, the light bar with its stop button and arrow, the seat column,
and the win dialog.  Key and seat geometry come from the game's own tables
(layout.json, written by tools/layoutdump)."""

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import gfx
import palette as P

WHO = "turn"

KEYBOARD_AT = (25, 332)
KEYBOARD_SIZE = (311, 110)
MENU_BUTTON_AT = (549, 391)
MENU_BUTTON_SIZE = (80, 64)
MENU_MAP_AT = (562, 405)
MENU_MAP_SIZE = (64, 46)      # the button's whole face

BAR_AT = (164, 20)
BAR_SIZE = (444, 106)
LAMP_W, LAMP_H = 20, 104
STRIP_AT = (159, 128)
STRIP_SIZE = (450, 20)
STOP_AT = (535, 206)
STOP_SIZE = 96

PANEL_W, PANEL_H = 103, 20

DIALOG_AT = (160, 13)
DIALOG_SIZE = (466, 299)
DIALOG_MAP_AT = (215, 206)
DIALOG_MAP_SIZE = (370, 80)
BANNER_AT = (332, 58)
CONTINUE_PLATE = (58, 198, 180, 266)     # in the dialog; holds the continue seeds
NEW_GAME_PLATE = (296, 204, 420, 276)    # holds the new-game seeds

SPECIAL = {1: "FREE LETTER", 2: "LOSE A TURN", 3: "DOUBLE", 6: "GRAB BONUS", 10: "BOUNCE", 11: "BANDIT",
           12: "BOUNCE", 17: "LOSE A TURN", 18: "BONUS"}
SPECIAL_COLOUR = {1: (40, 200, 230), 2: (40, 40, 50), 3: (245, 175, 20), 6: (40, 200, 80), 10: (250, 140, 20),
                  11: (200, 20, 30), 12: (250, 140, 20), 17: (40, 40, 50), 18: (150, 255, 60)}


def q(img, masked=False):
    return P.quantize(img, masked=masked)


_GROUND = []


def on_ground(img, at):
    """An RGBA picture as it stands on the game screen (asset 1) at `at`:
    where it is clear, the screen shows through, so that pictures drawn
    opaque have no dark corners."""
    if not _GROUND:
        import art_common
        _GROUND.append(art_common.game_screen().convert("RGBA"))
    x, y = at
    base = _GROUND[0].crop((x, y, x + img.width, y + img.height))
    base.alpha_composite(img)
    return base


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
    gfx.panel(pic, (0, 0, KEYBOARD_SIZE[0] - 6, KEYBOARD_SIZE[1] - 6), (34, 34, 100), (12, 12, 40),
              edge=(255, 210, 80), edge_width=3, radius=10, shadow=False)
    # the title in the band above the first row (keys start 18 below the top)
    gfx.text(pic, ((KEYBOARD_SIZE[0] - 6) // 2, 9), "PICK  A  LETTER", 11, fill=(255, 225, 110),
             outline=(40, 10, 0), outline_width=1, shadow=None)
    hit = np.zeros((KEYBOARD_SIZE[1], KEYBOARD_SIZE[0]), dtype=np.uint8)
    for key in keys:
        x1, y1, x2, y2 = key["blank"]
        w, h = x2 - x1 + 1, y2 - y1 + 1
        pic.alpha_composite(key_face(w, h, key["letter"]), (x1 - kx, y1 - ky))
        hit[y1 - ky:y2 - ky + 1, x1 - kx:x2 - kx + 1] = P.KEY[key["hidd"]]
    pic = on_ground(pic, KEYBOARD_AT)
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
    """212 and 213 at (549, 391): the button's face, rim included, lies
    exactly on the hit map 208 at (562, 405), so the whole face answers."""
    w, h = MENU_BUTTON_SIZE
    fx0, fy0 = MENU_MAP_AT[0] - MENU_BUTTON_AT[0], MENU_MAP_AT[1] - MENU_BUTTON_AT[1]
    face = (fx0, fy0, fx0 + MENU_MAP_SIZE[0] - 1, fy0 + MENU_MAP_SIZE[1] - 1)
    if face[2] >= w or face[3] >= h:
        raise SystemExit("asset builder: the menu button's face runs out of its picture")
    base = (80, 40, 160)
    for n, lit in ((212, False), (213, True)):
        img = gfx.canvas(w, h)
        x0, y0, x1, y1 = face
        d = ImageDraw.Draw(img)
        # the same shadow under both: lit, only the face itself changes
        d.rounded_rectangle([x0 + 2, y0 + 3, x1 + 2, y1 + 3], radius=10, fill=(0, 0, 0, 150))
        d.rounded_rectangle(face, radius=10, fill=(255, 250, 200) if lit else (200, 150, 40))
        gfx.vgrad(img, (x0 + 3, y0 + 3, x1 - 3, y1 - 3), gfx.mix(base, (255, 255, 255), 0.55 if lit else 0.25),
                  gfx.mix(base, (0, 0, 0), 0.15 if lit else 0.45), radius=7)
        gloss = gfx.canvas(w, h)
        ImageDraw.Draw(gloss).rounded_rectangle([x0 + 5, y0 + 4, x1 - 5, (y0 + y1) // 2], radius=6,
                                                fill=(255, 255, 255, 60 if lit else 40))
        img.alpha_composite(gloss)
        gfx.text(img, ((x0 + x1) // 2 + 1, (y0 + y1) // 2 + 1), "MENU", 16,
                 fill=(255, 255, 210) if lit else (255, 255, 255), outline=(40, 20, 0) if lit else (30, 10, 60),
                 outline_width=2)
        # the lit button is drawn masked by the keyboard poll and opaque by the spin: it is whole either way
        a.bitmap(n, q(on_ground(img, MENU_BUTTON_AT)), WHO)
    a.bitmap(208, P.blank(*MENU_MAP_SIZE, P.KEY[2]), WHO)


def lamp(pos, value, lit):
    """One position of the bar: a coloured lamp with its value or name
    written upwards; lit, it glows white-hot with the colour as its rim."""
    img = gfx.canvas(LAMP_W, LAMP_H)
    d = ImageDraw.Draw(img)
    base = SPECIAL_COLOUR.get(pos, (40, 90, 220) if pos % 2 else (150, 40, 200))
    if lit:
        d.rounded_rectangle([0, 0, LAMP_W - 1, LAMP_H - 1], radius=4, fill=gfx.mix(base, (255, 255, 255), 0.35))
        gfx.vgrad(img, (2, 2, LAMP_W - 3, LAMP_H - 3), (255, 255, 235), gfx.mix((255, 230, 120), base, 0.25),
                  radius=3)
        d.ellipse([3, 3, LAMP_W - 4, 16], fill=(255, 255, 255))
        d.ellipse([5, 5, LAMP_W - 6, 14], fill=(255, 250, 170))
        ink, shadow = gfx.mix(base, (0, 0, 0), 0.45), None
    else:
        face = gfx.mix(base, (0, 0, 0), 0.4 if pos in SPECIAL else 0.55)
        gfx.vgrad(img, (0, 0, LAMP_W - 1, LAMP_H - 1), gfx.mix(face, (255, 255, 255), 0.08),
                  gfx.mix(face, (0, 0, 0), 0.35), radius=4)
        d.ellipse([3, 3, LAMP_W - 4, 16], fill=(70, 60, 50))
        d.ellipse([6, 5, 9, 8], fill=(120, 110, 90))
        ink, shadow = (185, 185, 205), None
    label = SPECIAL.get(pos, str(value))
    txt = gfx.canvas(84, LAMP_W)
    size = gfx.fit_text(label, 80, 13, "cond")
    gfx.text(txt, (42, LAMP_W // 2), label, size, fill=ink, face="cond", shadow=shadow)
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

    a.bitmap(67, q(on_ground(stop("STOP", (220, 20, 30)), STOP_AT)), WHO)
    a.bitmap(100, q(on_ground(stop("STOP", (255, 60, 60), lit=True), STOP_AT)), WHO)
    a.bitmap(189, q(on_ground(stop("AUTO", (90, 90, 110), hollow=True), STOP_AT)), WHO)
    hm = np.zeros((STOP_SIZE, STOP_SIZE), dtype=np.uint8)
    yy, xx = np.mgrid[0:STOP_SIZE, 0:STOP_SIZE]
    c = (STOP_SIZE - 1) / 2
    hm[(xx - c) ** 2 + (yy - c) ** 2 <= (STOP_SIZE / 2 - 8) ** 2] = P.KEY[1]
    a.bitmap(68, P.indexed(hm), WHO)


def seats(a):
    """Name plates 55..60 (66 for the seat playing, 61..66), 103x20 each: the
    bank box below them, (26, 39 + 50 (n - 1)) .. (128, 59 + ...), is the
    money's own and is never covered.  The marker 106 is a little computer."""
    for seat in range(1, 7):
        for current, asset in ((False, 54 + seat), (True, 60 + seat)):
            img = gfx.canvas(PANEL_W, PANEL_H)
            if current:
                gfx.panel(img, (0, 0, PANEL_W - 1, PANEL_H - 1), (255, 236, 120), (235, 140, 10),
                          edge=(255, 255, 220), edge_width=2, radius=5, shadow=False)
                gfx.text(img, (PANEL_W // 2, PANEL_H // 2), f"PLAYER {seat}", 12, fill=(90, 20, 0), shadow=None)
            else:
                gfx.panel(img, (0, 0, PANEL_W - 1, PANEL_H - 1), (96, 58, 176), (40, 20, 96),
                          edge=(160, 120, 230), edge_width=2, radius=5, shadow=False)
                gfx.text(img, (PANEL_W // 2, PANEL_H // 2), f"PLAYER {seat}", 12, fill=(235, 230, 255),
                         shadow=(20, 0, 40))
            a.bitmap(asset, q(on_ground(img, (26, 19 + 50 * (seat - 1)))), WHO)

    # the marker: a small screen on a stand, its frame in the computer colour
    marker = gfx.canvas(18, 28)
    d = ImageDraw.Draw(marker)
    d.rounded_rectangle([0, 6, 17, 21], radius=3, fill=P.KEY_RGB[1])
    d.rectangle([4, 9, 13, 16], fill=(8, 24, 40))
    d.rectangle([6, 11, 7, 12], fill=(120, 255, 160))
    d.rectangle([10, 11, 11, 12], fill=(120, 255, 160))
    d.line([(6, 14), (11, 14)], fill=(120, 255, 160))
    d.rectangle([7, 22, 10, 24], fill=P.KEY_RGB[1])
    d.rectangle([3, 25, 14, 26], fill=P.KEY_RGB[1])
    pm = q(marker, masked=True)
    data = np.array(pm)
    computer = np.all(np.asarray(marker)[:, :, :3] == P.KEY_RGB[1], axis=2) & (np.asarray(marker)[:, :, 3] > 128)
    data[computer] = P.KEY[1]
    data[17, 3] = P.KEY[1]       # the marker's sample point, on the frame
    a.bitmap(106, P.indexed(data), WHO)

    arrow = gfx.canvas(20, 26)
    ImageDraw.Draw(arrow).polygon([(19, 13), (2, 1), (2, 25)], fill=(255, 220, 60), outline=(120, 40, 0))
    a.bitmap(147, q(arrow, masked=True), WHO)
    column = gfx.canvas(22, 300)
    gfx.vgrad(column, (0, 0, 21, 299), (24, 10, 60), (12, 4, 34))
    a.bitmap(149, q(column), WHO)


def trophy(w, h):
    """A gold cup with a star, for the win dialog."""
    def paint(img, k):
        d = ImageDraw.Draw(img)
        cx = w * k // 2
        gold, dark, light = (250, 200, 40), (150, 90, 0), (255, 245, 170)
        # handles
        for side in (-1, 1):
            box = [cx + side * 30 * k - 22 * k, 28 * k, cx + side * 30 * k + 22 * k, 76 * k]
            d.ellipse(box, outline=dark, width=9 * k)
            d.ellipse(box, outline=gold, width=6 * k)
        # bowl
        d.pieslice([cx - 40 * k, -10 * k, cx + 40 * k, 100 * k], 0, 180, fill=dark)
        d.pieslice([cx - 37 * k, -7 * k, cx + 37 * k, 96 * k], 0, 180, fill=gold)
        d.rectangle([cx - 40 * k, 18 * k, cx + 40 * k, 45 * k], fill=gold)
        d.rectangle([cx - 40 * k, 16 * k, cx + 40 * k, 22 * k], fill=light)
        d.ellipse([cx - 26 * k, 52 * k, cx - 14 * k, 78 * k], fill=light)
        # stem and base
        d.polygon([(cx - 7 * k, 96 * k), (cx + 7 * k, 96 * k), (cx + 13 * k, 118 * k), (cx - 13 * k, 118 * k)],
                  fill=gold, outline=dark)
        d.rounded_rectangle([cx - 30 * k, 118 * k, cx + 30 * k, 132 * k], radius=4 * k, fill=(120, 60, 20),
                            outline=dark, width=2 * k)
        d.rounded_rectangle([cx - 20 * k, 121 * k, cx + 20 * k, 129 * k], radius=2 * k, fill=gold)
        gfx.star(d, cx, 48 * k, 17 * k, 7 * k, points=5, fill=(255, 255, 255))
        gfx.star(d, cx, 48 * k, 13 * k, 5 * k, points=5, fill=(255, 120, 40))
    return gfx.supersample(paint, w, h)


def win_dialog(a):
    """165: the dialog, with a trophy, a slot where the winner's banner
    (167..172, at (332, 58) on the screen) goes, and two plates: play on and
    new game.  Each plate is one flat colour apart from its lettering, so
    that a flood fill from the label seeds lights the whole plate; 166 is the
    hit map painted from the same plate boxes."""
    w, h = DIALOG_SIZE
    img = gfx.canvas(w, h)
    gfx.panel(img, (0, 0, w - 6, h - 6), (130, 24, 70), (42, 4, 34), edge=(255, 210, 80), edge_width=4, radius=18)
    gfx.bulbs(img, (10, 10, w - 16, h - 16), spacing=16, radius=3, on=(255, 240, 160))
    glow = gfx.canvas(w, h)
    ImageDraw.Draw(glow).ellipse([22, 24, 168, 170], fill=(255, 200, 90, 150))
    img.alpha_composite(glow.filter(ImageFilter.GaussianBlur(16)))
    img.alpha_composite(trophy(120, 136), (35, 30))

    # the banner slot
    bx0, by0 = BANNER_AT[0] - DIALOG_AT[0], BANNER_AT[1] - DIALOG_AT[1]
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([bx0 - 3, by0 - 3, bx0 + 257, by0 + 43], radius=12, fill=(60, 0, 20))
    d.rounded_rectangle([bx0, by0, bx0 + 254, by0 + 40], radius=10, fill=(90, 10, 40))
    gfx.text(img, (bx0 + 127, by0 + 20), "* * *", 18, fill=(200, 120, 150), shadow=None)
    mid = bx0 + 127
    gfx.text(img, (mid, 122), "WE HAVE A WINNER!", gfx.fit_text("WE HAVE A WINNER!", 262, 24), fill=(255, 240, 150),
             outline=(90, 0, 40))
    gfx.text(img, (mid, 152), "The target is reached.", 13, fill=(255, 225, 235), face="sans")
    gfx.text(img, (mid, 170), "Play on with no target, or start anew.", 13, fill=(255, 225, 235), face="sans")

    plate = (255, 236, 150)
    for box in (CONTINUE_PLATE, NEW_GAME_PLATE):
        x0, y0, x1, y1 = box
        sh = gfx.canvas(w, h)
        ImageDraw.Draw(sh).rounded_rectangle([x0 + 2, y0 + 4, x1 + 6, y1 + 8], radius=12, fill=(0, 0, 0, 140))
        img.alpha_composite(sh)
        d.rounded_rectangle([x0 - 4, y0 - 4, x1 + 4, y1 + 4], radius=13, fill=(255, 250, 210))
        d.rounded_rectangle([x0 - 2, y0 - 2, x1 + 2, y1 + 2], radius=12, fill=(150, 70, 0))
        d.rounded_rectangle(box, radius=10, fill=plate)
    data = np.array(q(on_ground(img, DIALOG_AT)))

    # flat plates, then the lettering laid on them
    flat = P.nearest(plate)
    for box, label, sub in ((CONTINUE_PLATE, "PLAY ON", "no target"), (NEW_GAME_PLATE, "NEW GAME", "from the start")):
        x0, y0, x1, y1 = box
        pw, ph = x1 - x0 + 1, y1 - y0 + 1
        mask = gfx.canvas(pw, ph)
        ImageDraw.Draw(mask).rounded_rectangle([0, 0, pw - 1, ph - 1], radius=10, fill=(255, 255, 255, 255))
        inside = np.asarray(mask)[:, :, 3] > 200
        region = data[y0:y1 + 1, x0:x1 + 1]
        region[inside] = flat
        letters = gfx.canvas(pw, ph, plate + (255,))
        gfx.text(letters, (pw // 2, ph - 22), label, 17, fill=(110, 20, 10), shadow=None)
        gfx.text(letters, (pw // 2, ph - 8), sub, 11, fill=(150, 80, 30), face="sans", shadow=None)
        lettered = np.array(q(letters))
        ink = (lettered != flat) & inside
        ink[: ph - 31, :] = False     # the upper part of the plate stays flat: the seeds lie there
        region[ink] = lettered[ink]
    a.bitmap(165, P.indexed(data), WHO)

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
        b = gfx.canvas(255, 41)
        gfx.panel(b, (0, 0, 254, 40), (255, 230, 100), (230, 120, 0), edge=(255, 255, 220), edge_width=3, radius=10,
                  shadow=False)
        gfx.text(b, (127, 20), f"PLAYER {seat} WINS!", 22, fill=(130, 0, 30), shadow=(255, 250, 200))
        a.bitmap(166 + seat, q(b, masked=True), WHO)


def build(a):
    keyboard(a)
    menu_button(a)
    light_bar(a)
    seats(a)
    win_dialog(a)
