# SPDX-License-Identifier: MIT
"""Pictures of a turn: the keyboard with its hit map, hover keys and pop, the
menu button, the light bar with its stop button and arrow, the seat column,
and the win dialog.  Key and seat geometry come from the game's own tables
(layout.json, written by tools/layoutdump)."""

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import art_common
import gfx
import layout as L
import palette as P

WHO = "turn"

KEYBOARD_AT = L.KEYBOARD_AT
KEYBOARD_SIZE = L.KEYBOARD_SIZE   # the keyboard 53, its hit map 2 and the solved panel 151
MENU_BUTTON_AT = L.MENU_BUTTON_AT
MENU_BUTTON_SIZE = L.MENU_BUTTON_SIZE
MENU_MAP_AT = L.MENU_MAP_AT
MENU_MAP_SIZE = L.MENU_MAP_SIZE      # the button's whole face

BAR_AT = L.UNLIT_BAR_AT
BAR_SIZE = L.UNLIT_BAR_SIZE
LAMP_W, LAMP_H = 21, 105
STRIP_AT = L.ARROW_STRIP_AT
STRIP_SIZE = L.ARROW_STRIP_SIZE
STOP_AT = L.STOP_AT

PANEL_W, PANEL_H = 103, 20

DIALOG_AT = L.WIN_DIALOG_AT
DIALOG_SIZE = L.WIN_DIALOG_SIZE
DIALOG_MAP_AT = L.WIN_DIALOG_MAP_AT
DIALOG_MAP_SIZE = L.WIN_DIALOG_MAP_SIZE     # the buttons' faces, whole
BANNER_AT = L.WINNER_BANNERS_AT
# The two buttons in the dialog, side by side at one height, inside the hit
# map's area (55, 193)-(424, 276) of the dialog, placed so that each label
# stands in the middle of its face with every seed clear of its letters; their faces hold the label
# seeds, (260, 225) and (237, 245) for play on, (514, 246) (542, 233) (504,
# 259) (519, 254) (531, 256) for new game, in screen terms.
CONTINUE_PLATE = (64, 199, 190, 268)
NEW_GAME_PLATE = (298, 199, 424, 268)
PLAY_ON_SEEDS = [(260, 225), (237, 245)]
NEW_GAME_SEEDS = [(514, 246), (542, 233), (504, 259), (519, 254), (531, 256)]

SPECIAL = {1: "FREE LETTER", 2: "LOSE A TURN", 3: "DOUBLE", 6: "GRAB BONUS", 10: "BOUNCE", 11: "BANDIT",
           12: "BOUNCE", 17: "LOSE A TURN", 18: "BONUS"}
SPECIAL_COLOUR = {1: (40, 200, 230), 2: (84, 84, 96), 3: (250, 200, 40), 6: (30, 170, 70), 10: (250, 130, 20),
                  11: (220, 30, 40), 12: (250, 130, 20), 17: (84, 84, 96), 18: (60, 210, 90)}
# The money lamps by size: blue for the small amounts, purple, then the big ones.
VALUE_COLOUR = {100: (50, 100, 235), 200: (50, 100, 235), 400: (150, 60, 220), 500: (150, 60, 220),
                600: (150, 60, 220), 800: (60, 130, 245), 1000: (60, 130, 245), 2000: (180, 70, 235),
                4000: (200, 80, 240)}


def q(img, masked=False):
    return P.quantize(img, masked=masked)


_GROUND = []


def on_ground(img, at):
    """An RGBA picture as it stands on the game screen (asset 1) at `at`:
    where it is clear, the screen shows through, so that pictures drawn
    opaque have no dark corners."""
    if not _GROUND:
        _GROUND.append(art_common.game_screen().convert("RGBA"))
    x, y = at
    base = _GROUND[0].crop((x, y, x + img.width, y + img.height))
    base.alpha_composite(img)
    return base


CAP_W = 19          # every key cap this wide, where its blank rectangle is as wide


def cap_box(blank):
    """The cap inside a key's blank rectangle (x1, y1, x2, y2, inclusive):
    CAP_W across where the rectangle allows, its whole width where it is
    narrower, centred; as tall as the rectangle."""
    x1, y1, x2, y2 = blank
    w = min(CAP_W, x2 - x1 + 1)
    cx0 = x1 + (x2 - x1 + 1 - w) // 2
    return cx0, y1, cx0 + w - 1, y2


def key_cap(w, h, letter, lit=False):
    """A key cap w x h standing in its tray: a dark outline, a raised face
    (ivory, or gold when lit) with the letter, and a deeper skirt along its
    bottom edge, so that it reads as a key pressed into the panel."""
    img = gfx.canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=3, fill=(40, 30, 70))
    if lit:
        top, bottom, skirt, ink = (255, 252, 214), (255, 190, 50), (170, 90, 0), (110, 20, 0)
    else:
        top, bottom, skirt, ink = (255, 253, 244), (206, 206, 224), (120, 120, 156), (22, 22, 74)
    d.rounded_rectangle([1, 1, w - 2, h - 2], radius=2, fill=skirt)
    gfx.vgrad(img, (1, 1, w - 2, h - 5), top, bottom, radius=2)
    d.line([(2, 1), (w - 3, 1)], fill=(255, 255, 255))
    size = 14 if letter not in "MW" else 13
    gfx.text(img, (w // 2, (h - 3) // 2), letter, size, fill=ink, shadow=None)
    return img


# The pop as the game flies it: frame k (1..8) is drawn masked at (pop x +
# pop_dx[k], pop_y[row][k]), alone on the screen for 60 ms, and wiped with the
# keyboard's snapshot pop_snap before the next; so each frame carries its own
# trail.  Every frame of every key must stay inside the snapshot.  (The three
# tables come from the game's own, in the layout.)
POP_K = 4                           # the pop is drawn this many times larger and shrunk

GOLD_TOP, GOLD_BOTTOM, GOLD_SKIRT = (255, 252, 214), (255, 190, 50), (170, 90, 0)
CAP_LINE = (40, 30, 70)


def pop_cap(w, h, k=POP_K, hot=0.0):
    """The flying key, k times larger than w x h: the lit key cap of the
    keyboard (its dark line, its deep gold skirt, its gold face with the white
    lip along the top) lifted off the tray, a white star on its face where the
    letter sat.  `hot` 0..1 whitens the face as the key flares."""
    W, H = w * k, h * k
    img = gfx.canvas(W, H)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, W - 1, H - 1], radius=3 * k, fill=CAP_LINE)
    d.rounded_rectangle([k, k, W - 1 - k, H - 1 - k], radius=2 * k, fill=GOLD_SKIRT)
    top = gfx.mix(GOLD_TOP, (255, 255, 255), hot)
    bottom = gfx.mix(GOLD_BOTTOM, (255, 246, 190), hot)
    gfx.vgrad(img, (k, k, W - 1 - k, H - 1 - 4 * k), top, bottom, radius=2 * k)
    d = ImageDraw.Draw(img)
    d.rectangle([2 * k, k, W - 1 - 2 * k, 2 * k - 1], fill=(255, 255, 255))
    cx, cy = W / 2, (H - 3 * k) / 2 + k / 2
    r = 0.34 * min(w, h - 3) * k
    gfx.star(d, cx, cy, r + 1.2 * k, (r + 1.2 * k) * 0.5, points=5, fill=(200, 100, 0))
    gfx.star(d, cx, cy, r, r * 0.5, points=5, fill=(255, 255, 250))
    return img


def sparkle(d, x, y, r, k=POP_K, core=(255, 255, 255), rim=(255, 214, 70)):
    """A four-pointed twinkle of radius r (in pixels of the shrunk picture)."""
    gfx.star(d, x * k, y * k, r * k, max(1.0, r * 0.36) * k, points=4, fill=rim, rotation=0)
    gfx.star(d, x * k, y * k, r * 0.66 * k, max(0.7, r * 0.24) * k, points=4, fill=core, rotation=0)


def flash(d, x, y, r, k=POP_K):
    """The pop's burst of light: an eight-pointed star, orange to white."""
    for f, c in ((1.0, (255, 140, 20)), (0.74, (255, 220, 80)), (0.46, (255, 255, 235))):
        gfx.star(d, x * k, y * k, r * f * k, r * f * 0.34 * k, points=8, fill=c, rotation=0.2)
    d.ellipse([(x - r * 0.2) * k, (y - r * 0.2) * k, (x + r * 0.2) * k, (y + r * 0.2) * k], fill=(255, 255, 255))


def comet(d, head, tail, half, k=POP_K):
    """The key's trail from its middle `head` back to `tail`: half wide at
    the head, narrowing ever faster to a point, orange round a gold band round
    a white-hot core, with a thin streak of light along each side."""
    (hx, hy), (tx, ty) = head, tail
    length = max(1e-6, ((tx - hx) ** 2 + (ty - hy) ** 2) ** 0.5)
    ux, uy = (tx - hx) / length, (ty - hy) / length
    nx, ny = -uy, ux
    for f, reach, c in ((1.0, 1.0, (255, 150, 30)), (0.72, 0.95, (255, 222, 90)), (0.42, 0.9, (255, 255, 232))):
        w, ln = half * f, length * reach
        side = [(t, w * (1 - t) ** 0.45) for t in np.linspace(0, 1, 14)]
        pts = [((hx + ux * ln * t + nx * r) * k, (hy + uy * ln * t + ny * r) * k) for t, r in side]
        pts += [((hx + ux * ln * t - nx * r) * k, (hy + uy * ln * t - ny * r) * k) for t, r in reversed(side)]
        d.polygon(pts, fill=c)
    # glitter shed along the way
    for t, across, r in ((0.62, 1.05, 2.2), (0.9, -0.7, 1.8), (1.12, 0.35, 1.5)):
        sparkle(d, hx + ux * length * t + nx * half * across, hy + uy * length * t + ny * half * across, r, k)


TRAY_PAD = 3        # the tray's black floor beyond the blank rectangles of its row


# The heading stands in the panel's lower right corner, beside the short
# third row, where no key's pop ever flies (the pops rise up to the left over
# the rows and the strip above them); the lower left corner carries the
# flying key's star in a plate of its own, so that the third row sits between two
# matching plates, and the strip above the first row a line of lamps.
HEADING_PLATES = ((6, 86, 55, 110), (264, 86, 313, 110))


def keyboard_heading(pic, w):
    d = ImageDraw.Draw(pic)
    for x in range(16, w - 15, 12):
        d.ellipse([x - 3, 6, x + 3, 12], fill=(70, 40, 0))
        d.ellipse([x - 2, 7, x + 2, 11], fill=(255, 214, 90))
        d.point((x - 1, 8), fill=(255, 255, 235))
    for n, (x0, y0, x1, y1) in enumerate(HEADING_PLATES):
        d.rounded_rectangle([x0, y0, x1, y1], radius=5, fill=(70, 40, 0))
        d.rounded_rectangle([x0 + 1, y0 + 1, x1 - 1, y1 - 1], radius=4, fill=(240, 190, 70))
        gfx.vgrad(pic, (x0 + 2, y0 + 2, x1 - 2, y1 - 2), (34, 22, 84), (12, 8, 38), radius=3)
        d = ImageDraw.Draw(pic)
        cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
        if n == 0:
            # the star the flying key carries
            gfx.star(d, cx, cy, 9, 4, fill=(255, 220, 80), outline=(70, 30, 0))
            d.point((cx - 1, cy - 3), fill=(255, 255, 235))
        else:
            for line, y in (("PICK A", cy - 5), ("LETTER", cy + 6)):
                gfx.text(pic, (cx, y), line, 11, fill=(255, 225, 110), face="cond", outline=(40, 10, 0),
                         outline_width=1, shadow=None)


def keyboard(a):
    """The keyboard 53: a console with three recessed trays, one per row of
    keys, whose floor is colour 0, the very black a used key is blanked with.
    A key's cap stands in the tray inside its blank rectangle; once the key is
    used the rectangle is filled with colour 0 and the cap is simply gone,
    leaving the tray's floor.  The hit map 2 paints each blank rectangle in
    its key colour."""
    keys = a.layout["keys"]
    kx, ky = KEYBOARD_AT
    w, h = KEYBOARD_SIZE
    pic = gfx.canvas(w, h)
    gfx.panel(pic, (0, 0, w - 1, h - 1), (40, 34, 100), (12, 10, 40), edge=(240, 190, 70), edge_width=3, radius=10,
              shadow=False)
    ImageDraw.Draw(pic).rounded_rectangle([3, 3, w - 4, h - 4], radius=8, outline=(70, 40, 0))
    keyboard_heading(pic, w)
    d = ImageDraw.Draw(pic)
    hit = np.zeros((h, w), dtype=np.uint8)
    floor = np.zeros((h, w), dtype=bool)
    rows = {}
    for key in keys:
        rows.setdefault(key["row"], []).append([v - o for v, o in zip(key["blank"], (kx, ky, kx, ky))])
    for row in rows.values():
        x0 = min(r[0] for r in row) - TRAY_PAD
        x1 = max(r[2] for r in row) + TRAY_PAD
        y0 = min(r[1] for r in row)
        y1 = max(r[3] for r in row)
        # the tray: a lip in shadow along its top, lit along its bottom, as a
        # recess is lit from above
        d.rounded_rectangle([x0 - 2, y0 - 2, x1 + 2, y1 + 2], radius=4, fill=(4, 2, 16))
        gfx.vgrad(pic, (x0 - 1, y0 - 1, x1 + 1, y1 + 2), (30, 26, 60), (190, 190, 226), radius=3)
        floor[y0:y1 + 1, x0:x1 + 1] = True
    for key in keys:
        x1, y1, x2, y2 = [v - o for v, o in zip(key["blank"], (kx, ky, kx, ky))]
        hit[y1:y2 + 1, x1:x2 + 1] = P.KEY[key["hidd"]]
        floor[y1:y2 + 1, x1:x2 + 1] = True

    black = gfx.canvas(w, h)
    black.putalpha(Image.fromarray(np.where(floor, 255, 0).astype(np.uint8)))
    pic.alpha_composite(black)
    for key in keys:
        c0, c1, c2, c3 = [v - o for v, o in zip(cap_box(key["blank"]), (kx, ky, kx, ky))]
        pic.alpha_composite(key_cap(c2 - c0 + 1, c3 - c1 + 1, key["letter"]), (c0, c1))
    pic = on_ground(pic, KEYBOARD_AT)

    def with_caps(lit_key=None):
        if lit_key is None:
            return pic
        img = pic.copy()
        c0, c1, c2, c3 = [v - o for v, o in zip(cap_box(lit_key["blank"]), (kx, ky, kx, ky))]
        img.alpha_composite(key_cap(c2 - c0 + 1, c3 - c1 + 1, lit_key["letter"], lit=True), (c0, c1))
        return img

    def indexed(img):
        # the tray floor left bare is colour 0 itself, not merely the art's darkest grey
        data = np.array(q(img))
        bare = np.all(np.asarray(img)[:, :, :3] == 0, axis=2) & floor
        data[bare] = 0
        return data

    board = indexed(with_caps())
    for key in keys:
        # the lit key: the keyboard round the key with the lit cap on it,
        # from its own place to the far corner of the key
        x1, y1, x2, y2 = key["blank"]
        kw, kh = x2 - x1 + 1, y2 - y1 + 1
        hx, hy = key["hover_at"]
        lit = indexed(with_caps(key))
        lit = lit[hy - ky:max(y2, hy + kh - 1) - ky + 1, hx - kx:max(x2, hx + kw - 1) - kx + 1]
        a.bitmap(key["hover"], P.indexed(lit), WHO)
    a.bitmap(L.KEYBOARD, P.indexed(board), WHO)
    a.bitmap(L.KEYBOARD_MAP, P.indexed(hit), WHO)

    pop_frames(a)


# The flight, frame by frame, in pixels from the middle of the key: where the
# key's middle is, how large the key is (its size on the keyboard, 19 x 24,
# times `grow`), its tilt in degrees, how hot it glows, where its trail ends,
# and the flashes and twinkles round it.  The key leaps out of its slot in a
# burst of light, grows as it rises up to the left towards the viewer with a
# comet's trail back down to its slot, hangs at the top of its flight, flares
# and pops into a ring of twinkles.
POP_FLIGHT = {
    1: dict(flash=[(7, 7, 11)], twinkles=[(17, 2, 3), (3, 18, 2)]),
    2: dict(key=(0, 3), grow=1.0, tilt=0, flash=[(6, 8, 13)], twinkles=[(17, -4, 3)]),
    3: dict(key=(-3, 1), grow=1.1, tilt=5, trail=(12, 14), twinkles=[(12, -8, 3), (-9, 16, 2)]),
    4: dict(key=(-13, -10), grow=1.22, tilt=9, trail=(10, 11), twinkles=[(4, -17, 4), (-12, 10, 2), (14, -4, 2)]),
    5: dict(key=(-22, -21), grow=1.36, tilt=12, trail=(8, 9),
            twinkles=[(-4, -31, 4), (3, -13, 3), (-19, 1, 2), (10, -2, 2)]),
    6: dict(key=(-22, -17), grow=1.36, tilt=6, hot=0.55, flash=[(-14, -9, 24)], twinkles=[(-2, -31, 3)]),
    7: dict(flash=[(-22, -18, 16)], ring=(-22, -18, 15, 4)),
    8: dict(twinkles=[(-21, -17, 4)], ring=(-21, -17, 18, 6)),
}
POP_HALO = (255, 238, 130)          # the glow round the flying key


def pop_frames(a):
    """The eight frames of the pop (objects 140, 141, 134..139 in flight
    order).  One picture set serves every key, so the key carries no letter.
    Each frame is drawn at the largest size the snapshot allows its place for
    every key, and cut to what it holds."""
    k = POP_K
    keys = a.layout["keys"]
    order = a.layout["pop_frames"]
    pop_dx, pop_y, pop_snap = a.layout["pop_dx"], a.layout["pop_y"], a.layout["pop_snap"]
    # the key's middle from the first frame's place, on the average key
    mid_x = sum((key["blank"][0] + key["blank"][2]) / 2 - key["pop_x"] for key in keys) / len(keys)
    mid_y = sum((key["blank"][1] + key["blank"][3]) / 2 - pop_y[key["row"]][1] for key in keys) / len(keys)
    sx, sy, sw, sh = pop_snap
    for f in range(1, 9):
        room_w = sx + sw - max(key["pop_x"] for key in keys) - pop_dx[f]
        room_h = sy + sh - max(pop_y[key["row"]][f] for key in keys)
        # the key's middle in this frame's picture
        ox, oy = mid_x - pop_dx[f] + 0.5, mid_y - (pop_y[1][f] - pop_y[1][1]) + 0.5
        plan = POP_FLIGHT[f]
        back = gfx.canvas(room_w * k, room_h * k)
        front = gfx.canvas(room_w * k, room_h * k)
        capl = gfx.canvas(room_w * k, room_h * k)
        db, df = ImageDraw.Draw(back), ImageDraw.Draw(front)
        least = [room_w, room_h]    # how near the picture's top left corner anything reaches

        def reach(x, y, r):
            least[0], least[1] = min(least[0], x - r), min(least[1], y - r)

        for fx, fy, r in plan.get("flash", []):
            flash(db, ox + fx, oy + fy, r)
            reach(ox + fx, oy + fy, r)
        if "key" in plan:
            cx, cy = ox + plan["key"][0], oy + plan["key"][1]
            cw, ch = int(round(19 * plan["grow"])), int(round(24 * plan["grow"]))
            if "trail" in plan:
                comet(db, (cx, cy), (ox + plan["trail"][0], oy + plan["trail"][1]), cw * 0.7)
            cap = pop_cap(cw, ch, hot=plan.get("hot", 0.0))
            cap = cap.rotate(plan["tilt"], resample=Image.BICUBIC, expand=True)
            capl.alpha_composite(cap, (int(round(cx * k - cap.width / 2)), int(round(cy * k - cap.height / 2))))
            reach(cx, cy, 0)
            least[0] = min(least[0], cx - cap.width / k / 2 - 1)
            least[1] = min(least[1], cy - cap.height / k / 2 - 1)
        for tx, ty, r in plan.get("twinkles", []):
            sparkle(df, ox + tx, oy + ty, r)
            reach(ox + tx, oy + ty, r)
        if "ring" in plan:
            rx, ry, rr, r = plan["ring"]
            for n in range(8):
                ang = n * np.pi / 4 + 0.3
                size = r if n % 2 == 0 else r * 0.6
                sparkle(df, ox + rx + rr * np.cos(ang), oy + ry + rr * np.sin(ang), size)
                reach(ox + rx + rr * np.cos(ang), oy + ry + rr * np.sin(ang), size)
        if least[0] < 0 or least[1] < 0:
            raise SystemExit(f"asset builder: pop frame {f} runs {-min(least):.1f} px off its picture's top left")
        size = (room_w, room_h)
        img = back.resize(size, Image.BOX)
        capl = capl.resize(size, Image.BOX)
        solid = np.asarray(capl)[:, :, 3] >= 128
        halo = np.asarray(Image.fromarray(solid.astype(np.uint8) * 255).filter(ImageFilter.MaxFilter(3))) > 0
        glow = np.zeros((room_h, room_w, 4), dtype=np.uint8)
        glow[halo & ~solid] = POP_HALO + (255,)
        img.alpha_composite(Image.fromarray(glow, "RGBA"))
        img.alpha_composite(capl)
        img.alpha_composite(front.resize(size, Image.BOX))
        box = img.getchannel("A").point(lambda v: 255 if v >= 128 else 0).getbbox()
        img = img.crop((0, 0, box[2], box[3]))
        a.bitmap(order[f], q(img, masked=True), WHO)


MENU_FACE = "blue"


def spaced_label(img, label, cx, cy, room, start, face, fill, outline, gap=1, stroke=2):
    """A short label set letter by letter at whole pixels, each letter's ink
    `gap` pixels from the next (hinting at small sizes leaves uneven gaps
    between the letters of a whole word), outlined, centred on (cx, cy) and
    at most `room` wide with its outline."""
    measure = ImageDraw.Draw(Image.new("RGBA", (1, 1)))
    for size in range(start, 7, -1):
        f = gfx.font(size, face)
        boxes = [measure.textbbox((0, 0), c, font=f, anchor="ls") for c in label]
        width = sum(b[2] - b[0] for b in boxes) + gap * (len(label) - 1)
        if width + 2 * stroke <= room:
            break
    top = min(b[1] for b in boxes)
    base = cy - top // 2 - (-top) % 2
    places, x = [], cx - width // 2
    for b in boxes:
        places.append(x - b[0])
        x += b[2] - b[0] + gap
    d = ImageDraw.Draw(img)
    # every outline first, then every letter, so that no outline bites a letter beside it
    for c, px in zip(label, places):
        d.text((px, base), c, font=f, anchor="ls", fill=outline, stroke_width=stroke, stroke_fill=outline)
    for c, px in zip(label, places):
        d.text((px, base), c, font=f, anchor="ls", fill=fill)


def menu_button(a):
    """212 and 213 at (549, 391): a show button like the title's, its gold
    rim and glossy face lying exactly on the hit map 208 at (562, 405), so
    the whole face answers; lit, the rim and the face brighten, and nothing
    round them changes.  Both are opaque over the same picture (the lit one
    is drawn masked by the keyboard poll and opaque by the spin)."""
    w, h = MENU_BUTTON_SIZE
    fx0, fy0 = MENU_MAP_AT[0] - MENU_BUTTON_AT[0], MENU_MAP_AT[1] - MENU_BUTTON_AT[1]
    box = (fx0, fy0, fx0 + MENU_MAP_SIZE[0] - 1, fy0 + MENU_MAP_SIZE[1] - 1)
    if box[2] + 2 >= w or box[3] + 3 >= h:
        raise SystemExit("asset builder: the menu button's face and shadow run out of its picture")
    radius = 10
    for n, lit in ((212, False), (213, True)):
        img = gfx.canvas(w, h)
        # the same shadow under both: lit, only the face, rim included, changes
        gfx.drop_shadow(img, box, radius, offset=(2, 3), blur=2)
        inner, r2 = gfx.gold_rim(img, box, radius, 3, bright=lit)
        if lit:
            # the rim's outer line changes too, so that the lit face is the whole hit map
            ImageDraw.Draw(img).rounded_rectangle(box, radius=radius, outline=gfx.rc("gold", 0.25))
        gfx.button_face(img, inner, r2, MENU_FACE, lit=lit)
        x0, y0, x1, y1 = inner
        # the label with a clear margin of face each side of it
        spaced_label(img, "MENU", (x0 + x1 + 1) // 2, (y0 + y1 + 1) // 2, x1 - x0 - 10, 18, "cond",
                     (255, 252, 215) if lit else (255, 255, 255), gfx.rc(MENU_FACE, 0.05))
        a.bitmap(n, q(on_ground(img, MENU_BUTTON_AT)), WHO)
    a.bitmap(L.MENU_MAP, P.blank(*MENU_MAP_SIZE, P.KEY[2]), WHO)


def lamp_label(label, w, h, size, ink):
    """A lamp's label written upwards, bold and condensed, drawn four times
    larger and shrunk so that its strokes stay even."""
    k = 4
    f = gfx.font(size * k, "cond")
    big = Image.new("RGBA", (h * k, w * k), (0, 0, 0, 0))
    ImageDraw.Draw(big).text((h * k / 2, w * k / 2 + k / 2), label, font=f, fill=ink + (255,), anchor="mm")
    return big.resize((h, w), Image.LANCZOS).rotate(90, expand=True)


def lamp(pos, value, lit):
    """One position of the bar, 21x105: a cell of the bar's chrome grid (its
    right column is the divider to the next cell) holding a round bulb and,
    under it, a tall lens of coloured glass with the value or the special's
    name written upwards.  Unlit, bulb and glass are dark and the name glows
    faintly in the glass's colour; lit, the bulb blazes white with a flare,
    the glass floods with an even white-hot light out to its colour, and
    the name stands in dark ink on it."""
    base = SPECIAL_COLOUR.get(pos, VALUE_COLOUR.get(value, (40, 90, 220)))
    w, h = LAMP_W, LAMP_H
    body = w - 1
    cx, bulb_cy, bulb_r = body / 2, 10.5, 8
    lens = (1, 22, body - 2, h - 3)

    def paint(img, k):
        d = ImageDraw.Draw(img)
        W, H = w * k, h * k
        # the cell: chrome grid round it, the divider at its right
        d.rectangle([0, 0, W - 1, H - 1], fill=(12, 8, 22))
        d.rectangle([0, 0, body * k - 1, H - 1], fill=(255, 236, 150) if lit else gfx.mix(base, (0, 0, 0), 0.84))
        # the bulb's chrome socket
        r = (bulb_r + 1.6) * k
        d.ellipse([cx * k - r, bulb_cy * k - r, cx * k + r, bulb_cy * k + r],
                  fill=(255, 244, 200) if lit else (96, 92, 112))
        r = (bulb_r + 0.6) * k
        d.ellipse([cx * k - r, bulb_cy * k - r, cx * k + r, bulb_cy * k + r], fill=(20, 14, 30))
        # the lens: a rounded pane in a dark rim
        x0, y0, x1, y1 = [v * k for v in lens]
        d.rounded_rectangle([x0 - k, y0 - k, x1 + k, y1 + k], radius=4 * k,
                            fill=(255, 246, 200) if lit else (6, 4, 12))
        if lit:
            d.rounded_rectangle([x0, y0, x1, y1], radius=3 * k, fill=gfx.mix(base, (255, 255, 255), 0.35))
        else:
            top, bottom = gfx.mix(base, (0, 0, 0), 0.5), gfx.mix(base, (0, 0, 0), 0.76)
            for yy in range(int(y0), int(y1) + 1):
                t = (yy - y0) / max(1, y1 - y0)
                d.line([(x0 + (k if yy < y0 + 3 * k or yy > y1 - 3 * k else 0), yy),
                        (x1 - (k if yy < y0 + 3 * k or yy > y1 - 3 * k else 0), yy)], fill=gfx.mix(top, bottom, t))
            # a sheen down the left of the glass
            d.rectangle([x0 + 2 * k, y0 + 4 * k, x0 + 3 * k, y1 - 4 * k], fill=gfx.mix(top, (255, 255, 255), 0.18))
        # the bulb
        r = bulb_r * k
        if lit:
            for s in range(10):
                t = s / 9
                rr = r * (1 - 0.75 * t)
                d.ellipse([cx * k - rr, bulb_cy * k - rr, cx * k + rr, bulb_cy * k + rr],
                          fill=gfx.mix(gfx.mix(base, (255, 240, 160), 0.5), (255, 255, 255), t))
        else:
            d.ellipse([cx * k - r, bulb_cy * k - r, cx * k + r, bulb_cy * k + r], fill=gfx.mix(base, (0, 0, 0), 0.55))
            rr = r * 0.62
            d.ellipse([cx * k - rr, bulb_cy * k - rr - r * 0.15, cx * k + rr, bulb_cy * k + rr - r * 0.15],
                      fill=gfx.mix(base, (0, 0, 0), 0.35))
            d.ellipse([(cx - 4) * k, (bulb_cy - 5) * k, (cx - 1.5) * k, (bulb_cy - 2.5) * k],
                      fill=gfx.mix(base, (255, 255, 255), 0.55))

    img = gfx.supersample(paint, w, h, scale=4)
    if lit:
        # the glass lit from behind: white-hot down its middle, its colour at the rim
        lx0, ly0, lx1, ly1 = lens
        yy, xx = np.mgrid[0:h, 0:w].astype(float)
        u = np.abs(xx - (lx0 + lx1) / 2) / ((lx1 - lx0) / 2 + 0.5)
        v = np.abs(yy - (ly0 + ly1) / 2) / ((ly1 - ly0) / 2 + 0.5)
        # an even white-hot field that warms to the glass's colour only near
        # its rim, so no bright streak runs down the lens through the name
        t = np.clip((np.maximum(u, v ** 3) - 0.55) / 0.45, 0, 1) ** 1.5
        hot, rim = np.array((255, 255, 238), float), np.array(gfx.mix(base, (255, 255, 255), 0.3), float)
        glow = hot[None, None, :] * (1 - t[:, :, None]) + rim[None, None, :] * t[:, :, None]
        inside = (xx >= lx0) & (xx <= lx1) & (yy >= ly0 + 1) & (yy <= ly1 - 1)
        px = np.array(img)
        px[inside, :3] = glow[inside].astype(np.uint8)
        img = Image.fromarray(px, "RGBA")
        # the flare of the blazing bulb
        fl = gfx.canvas(w, h)
        fd = ImageDraw.Draw(fl)
        c = (int(cx), int(bulb_cy))
        fd.line([(c[0] - 9, c[1]), (c[0] + 9, c[1])], fill=(255, 255, 255, 200))
        fd.line([(c[0], c[1] - 9), (c[0], c[1] + 9)], fill=(255, 255, 255, 200))
        fd.ellipse([c[0] - 2, c[1] - 2, c[0] + 2, c[1] + 2], fill=(255, 255, 255, 255))
        img.alpha_composite(fl)
    label = SPECIAL.get(pos, str(value))
    ink = gfx.mix(base, (0, 0, 0), 0.8) if lit else gfx.mix(base, (255, 255, 255), 0.5)
    lw, lh = lens[2] - lens[0] + 1, lens[3] - lens[1] + 1
    # the amounts in one size, every special's name in one smaller size that
    # the longest of them fits at
    size = 15 if label.isdigit() else min(gfx.fit_text(name, lh - 8, 14, "cond") for name in SPECIAL.values())
    txt = lamp_label(label, lw, lh, size, ink)
    img.alpha_composite(txt, (lens[0], lens[1]))
    return img


STOP_PIC = (96, 100)           # 67, 100, 189 and the hit map 68, at (535, 206)
STOP_CENTRE, STOP_R = (45, 44), 42   # the disc; its right edge stays left of x 626


def light_bar(a):
    """The bar 54 (444x106 at (164, 20)) with its 21 unlit lamps, the lit
    lamps 3..23, the arrow strip 150 and the arrow 148, the stop buttons."""
    positions = a.layout["positions"]
    bar = gfx.canvas(*BAR_SIZE, (12, 8, 22, 255))   # the grid the cells sit in
    for pos in range(1, 22):
        p = positions[pos]
        x = p["picture_x"] - BAR_AT[0]
        bar.alpha_composite(lamp(pos, p["value"], False), (x, 1))
        a.bitmap(p["picture"], q(lamp(pos, p["value"], True)), WHO)
    a.bitmap(L.UNLIT_BAR, q(bar), WHO)

    # the strip: a dark channel right under the bar and as wide as it; the
    # strip's few columns beyond the bar are the housing's own face
    strip = gfx.canvas(*STRIP_SIZE)
    cx0 = BAR_AT[0] - STRIP_AT[0]
    gfx.vgrad(strip, (cx0, 0, cx0 + BAR_SIZE[0] - 1, STRIP_SIZE[1] - 1), (30, 14, 46), (12, 4, 22), radius=4)
    sd = ImageDraw.Draw(strip)
    sd.line([(cx0 + 3, STRIP_SIZE[1] - 1), (cx0 + BAR_SIZE[0] - 4, STRIP_SIZE[1] - 1)], fill=(90, 60, 20))
    # a tick under every lamp, where the arrow stops
    for pos in range(1, 22):
        tx = positions[pos]["picture_x"] + LAMP_W // 2 - 1 - STRIP_AT[0]
        sd.polygon([(tx - 3, 14), (tx + 3, 14), (tx, 9)], fill=(120, 84, 30))
        sd.line([(tx - 3, 15), (tx + 3, 15)], fill=(60, 36, 10))
    a.bitmap(L.ARROW_STRIP, q(on_ground(strip, STRIP_AT)), WHO)
    arrow = gfx.canvas(26, 18)
    d = ImageDraw.Draw(arrow)
    d.polygon([(13, 0), (25, 17), (1, 17)], fill=(120, 40, 0))
    d.polygon([(13, 2), (23, 16), (3, 16)], fill=(255, 220, 60))
    d.polygon([(13, 4), (17, 10), (9, 10)], fill=(255, 250, 200))
    a.bitmap(L.BAR_ARROW, q(arrow, masked=True), WHO)

    def stop(label, caption, base, lit=False):
        w, h = STOP_PIC
        cx, cy = STOP_CENTRE
        r = STOP_R
        img = gfx.canvas(w, h)
        d = ImageDraw.Draw(img)
        if lit:
            d.ellipse([cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1], fill=(255, 250, 200))
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(60, 30, 0))
        rim = gfx.canvas(w, h)
        gfx.vgrad(rim, (cx - r + 1, cy - r + 1, cx + r - 1, cy + r - 1), (255, 232, 140), (150, 95, 20),
                  radius=r - 1)
        img.alpha_composite(rim)
        face = gfx.canvas(w, h)
        ri = r - 7
        gfx.vgrad(face, (cx - ri, cy - ri, cx + ri, cy + ri), gfx.mix(base, (255, 255, 255), 0.5 if lit else 0.25),
                  gfx.mix(base, (0, 0, 0), 0.35), radius=ri)
        img.alpha_composite(face)
        gloss = gfx.canvas(w, h)
        ImageDraw.Draw(gloss).ellipse([cx - ri + 8, cy - ri + 3, cx + ri - 8, cy - 4], fill=(255, 255, 255, 70))
        img.alpha_composite(gloss)
        gfx.text(img, (cx, cy), label, 22 if len(label) < 5 else 16, fill=(255, 255, 255),
                 outline=gfx.mix(base, (0, 0, 0), 0.7), outline_width=2)
        gfx.text(img, (cx, h - 6), caption, 10, fill=(255, 235, 150) if not lit else (255, 255, 220),
                 outline=(40, 10, 0), outline_width=2, shadow=None)
        return img

    a.bitmap(L.STOP, q(on_ground(stop("STOP", "CLICK HERE", (220, 20, 30)), STOP_AT)), WHO)
    a.bitmap(L.STOP_LIT, q(on_ground(stop("STOP", "CLICK HERE", (255, 60, 60), lit=True), STOP_AT)), WHO)
    a.bitmap(L.STOP_AUTO, q(on_ground(stop("AUTO", "STOPS ITSELF", (80, 90, 120)), STOP_AT)), WHO)
    hm = np.zeros((STOP_PIC[1], STOP_PIC[0]), dtype=np.uint8)
    yy, xx = np.mgrid[0:STOP_PIC[1], 0:STOP_PIC[0]]
    hm[(xx - STOP_CENTRE[0]) ** 2 + (yy - STOP_CENTRE[1]) ** 2 <= (STOP_R - 2) ** 2] = P.KEY[1]
    a.bitmap(L.STOP_MAP, P.indexed(hm), WHO)


def seats(a):
    """Name plates 55..60 (61..66 for the seat playing), 103x20 each: the
    bank box below them, (26, 39 + 50 (n - 1)) .. (128, 59 + ...), is the
    money's own and is never covered.  The game draws all six plates whatever
    the number of seats, so a plate at rest is an unlit podium sign that
    nobody's turn is announced on; the seat playing lights up gold, with the
    arrow beside it.  The marker 106 is a little computer."""
    for seat in range(1, 7):
        for current, asset in ((False, 54 + seat), (True, 60 + seat)):
            img = gfx.canvas(PANEL_W, PANEL_H)
            d = ImageDraw.Draw(img)
            d.rectangle([0, 0, PANEL_W - 1, PANEL_H - 1], fill=(50, 24, 0))
            if current:
                gfx.vgrad(img, (1, 1, PANEL_W - 2, PANEL_H - 2), (255, 246, 170), (240, 150, 10), radius=2)
                ImageDraw.Draw(img).line([(3, 2), (PANEL_W - 4, 2)], fill=(255, 255, 230))
                gfx.text(img, (PANEL_W // 2, PANEL_H // 2), f"PLAYER {seat}", 12, fill=(72, 12, 0), shadow=None)
            else:
                # unlit, the sign still reads across the studio: a white name on deep violet
                gfx.vgrad(img, (1, 1, PANEL_W - 2, PANEL_H - 2), (66, 40, 128), (22, 12, 54), radius=2)
                ImageDraw.Draw(img).line([(3, 1), (PANEL_W - 4, 1)], fill=(120, 96, 190))
                gfx.text(img, (PANEL_W // 2, PANEL_H // 2), f"PLAYER {seat}", 12, fill=(255, 250, 236),
                         outline=(14, 4, 34), outline_width=1, shadow=None)
            a.bitmap(asset, q(on_ground(img, (26, 19 + 50 * (seat - 1)))), WHO)

    # the marker: a small screen on a stand, its frame in the computer colour
    # (16 across, so that it stands clear of the plate beside it)
    marker = gfx.canvas(16, 28)
    d = ImageDraw.Draw(marker)
    d.rounded_rectangle([0, 6, 15, 21], radius=3, fill=P.KEY_RGB[1])
    d.rectangle([3, 9, 12, 16], fill=(8, 24, 40))
    d.rectangle([5, 11, 6, 12], fill=(120, 255, 160))
    d.rectangle([9, 11, 10, 12], fill=(120, 255, 160))
    d.line([(5, 14), (10, 14)], fill=(120, 255, 160))
    d.rectangle([6, 22, 9, 24], fill=P.KEY_RGB[1])
    d.rectangle([2, 25, 13, 26], fill=P.KEY_RGB[1])
    pm = q(marker, masked=True)
    data = np.array(pm)
    computer = np.all(np.asarray(marker)[:, :, :3] == P.KEY_RGB[1], axis=2) & (np.asarray(marker)[:, :, 3] > 128)
    data[computer] = P.KEY[1]
    data[17, 3] = P.KEY[1]       # the marker's sample point, on the frame
    a.bitmap(L.COMPUTER_MARKER, P.indexed(data), WHO)

    # the turn arrow points at the plate of the seat playing, from the lane
    # right of the plates; the empty lane 149 is the screen's own ground there
    arrow = gfx.canvas(ARROW_W, ARROW_H)
    d = ImageDraw.Draw(arrow)
    d.polygon([(0, 14), (11, 3), (11, 25)], fill=(120, 40, 0))
    d.polygon([(2, 14), (10, 6), (10, 22)], fill=(255, 220, 60))
    d.line([(4, 13), (9, 8)], fill=(255, 250, 200))
    a.bitmap(L.SEAT_ARROW, q(arrow, masked=True), WHO)
    a.bitmap(L.ARROW_COLUMN, q(ground_crop(ARROW_LANE_AT, ARROW_LANE_SIZE)), WHO)


ARROW_W, ARROW_H = 12, 28
ARROW_LANE_AT, ARROW_LANE_SIZE = L.ARROW_COLUMN_AT, L.ARROW_COLUMN_SIZE


def ground_crop(at, size):
    return on_ground(gfx.canvas(*size), at)


def finish_game_screen(a):
    """Asset 1: the ground with the seat plates at rest, the empty board, the
    keyboard, the unlit bar, its empty strip and the menu button already in
    place, as the game draws them once it is under way, so that the screen
    reads whole from the first frame the game shows."""
    screen = np.array(q(on_ground(gfx.canvas(640, 480), (0, 0))))
    placed = [(54 + seat, (26, 19 + 50 * (seat - 1))) for seat in range(1, 7)]
    placed += [(L.BOARD, L.BOARD_AT), (L.KEYBOARD, KEYBOARD_AT), (L.UNLIT_BAR, BAR_AT), (L.ARROW_STRIP, STRIP_AT), (L.MENU_BUTTON, MENU_BUTTON_AT)]
    for n, (x, y) in placed:
        pic = np.asarray(a.get(n))
        screen[y:y + pic.shape[0], x:x + pic.shape[1]] = pic
    a.bitmap(L.GAME_SCREEN, P.indexed(screen), WHO)


def _rounded(w, h, radius):
    """A w x h mask of a rounded rectangle."""
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).rounded_rectangle([0, 0, w - 1, h - 1], radius=radius, fill=255)
    return np.asarray(m) > 200


def trophy(w, h):
    """A gold cup with a star on it, whole inside w x h (150 x 160)."""
    def paint(img, k):
        d = ImageDraw.Draw(img)
        cx = w * k / 2
        gold, dark, light = (250, 200, 40), (120, 70, 0), (255, 246, 180)
        top, rim_h = 14 * k, 10 * k
        # handles
        for side in (-1, 1):
            box = [cx + side * 46 * k - 20 * k, top + 14 * k, cx + side * 46 * k + 20 * k, top + 66 * k]
            d.ellipse(box, outline=dark, width=10 * k)
            d.ellipse([box[0] + 2 * k, box[1] + 2 * k, box[2] - 2 * k, box[3] - 2 * k], outline=gold, width=6 * k)
        # the bowl: a rim, then a cup narrowing to the stem
        bowl = [(cx - 48 * k, top), (cx + 48 * k, top), (cx + 44 * k, top + 40 * k), (cx + 30 * k, top + 70 * k),
                (cx + 10 * k, top + 86 * k), (cx - 10 * k, top + 86 * k), (cx - 30 * k, top + 70 * k),
                (cx - 44 * k, top + 40 * k)]
        d.polygon(bowl, fill=dark)
        inner = [(x + (2 * k if x < cx else -2 * k), y + (2 * k if y > top else 2 * k)) for x, y in bowl]
        d.polygon(inner, fill=gold)
        d.rounded_rectangle([cx - 50 * k, top - 2 * k, cx + 50 * k, top + rim_h], radius=4 * k, fill=dark)
        d.rounded_rectangle([cx - 48 * k, top, cx + 48 * k, top + rim_h - 2 * k], radius=3 * k, fill=light)
        d.polygon([(cx - 34 * k, top + 16 * k), (cx - 26 * k, top + 16 * k), (cx - 16 * k, top + 66 * k),
                   (cx - 22 * k, top + 66 * k)], fill=light)
        # stem, knot and base
        d.rectangle([cx - 6 * k, top + 86 * k, cx + 6 * k, top + 104 * k], fill=gold, outline=dark, width=2 * k)
        d.ellipse([cx - 14 * k, top + 98 * k, cx + 14 * k, top + 110 * k], fill=gold, outline=dark, width=2 * k)
        d.polygon([(cx - 12 * k, top + 108 * k), (cx + 12 * k, top + 108 * k), (cx + 24 * k, top + 122 * k),
                   (cx - 24 * k, top + 122 * k)], fill=gold, outline=dark)
        d.rounded_rectangle([cx - 40 * k, top + 122 * k, cx + 40 * k, top + 140 * k], radius=4 * k,
                            fill=(110, 50, 20), outline=dark, width=2 * k)
        d.rounded_rectangle([cx - 28 * k, top + 127 * k, cx + 28 * k, top + 135 * k], radius=2 * k, fill=gold)
        gfx.star(d, cx, top + 42 * k, 19 * k, 8 * k, points=5, fill=(255, 255, 255))
        gfx.star(d, cx, top + 42 * k, 14 * k, 6 * k, points=5, fill=(255, 110, 40))
        # a few glints
        for gx, gy, r in ((cx - 56 * k, top + 4 * k, 7), (cx + 58 * k, top + 92 * k, 5), (cx + 40 * k, top - 8 * k, 4)):
            gfx.star(d, gx, gy, r * k, r * k / 4, points=4, fill=(255, 255, 230), rotation=0)
    return gfx.supersample(paint, w, h)


def win_dialog(a):
    """165: the dialog, opaque over all of its 466x299 (the area the game
    saves under it), so that nothing of the game screen shows at its edges:
    a trophy, a slot where the winner's banner (167..172, at (332, 58) on the
    screen) goes, and two plates side by side at one height, play on and new
    game, their labels on one baseline.  Each plate is one flat colour apart
    from its lettering, kept in its lower part, so that a flood fill from the
    label seeds lights the whole plate; 166 is the hit map painted from the
    same plate boxes."""
    w, h = DIALOG_SIZE
    img = gfx.canvas(w, h, (40, 4, 30, 255))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w - 1, h - 1], fill=(90, 50, 0))
    gfx.vgrad(img, (1, 1, w - 2, h - 2), (255, 226, 120), (170, 110, 20))
    gfx.vgrad(img, (5, 5, w - 6, h - 6), (130, 24, 70), (52, 4, 20))
    d.rectangle([5, 5, w - 6, h - 6], outline=(80, 40, 0))
    gfx.bulbs(img, (13, 13, w - 14, h - 14), spacing=16, radius=3, on=(255, 240, 160))
    # a spotlit disc with rays behind the trophy
    disc = gfx.canvas(w, h)
    dd = ImageDraw.Draw(disc)
    dd.ellipse([26, 22, 176, 172], fill=gfx.rc("red", 0.5) + (255,))
    gfx.rays(disc, (101, 97), 16, gfx.rc("red", 0.75), alpha=255, spread=0.07)
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).ellipse([30, 26, 172, 168], fill=255)
    ring = gfx.canvas(w, h)
    ImageDraw.Draw(ring).ellipse([26, 22, 176, 172], fill=gfx.rc("gold", 0.55) + (255,))
    ring.paste(disc, (0, 0), m)
    img.alpha_composite(ring)
    img.alpha_composite(trophy(150, 160), (26, 20))

    # the banner slot
    bx0, by0 = BANNER_AT[0] - DIALOG_AT[0], BANNER_AT[1] - DIALOG_AT[1]
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([bx0 - 3, by0 - 3, bx0 + 257, by0 + 43], radius=12, fill=(60, 0, 20))
    d.rounded_rectangle([bx0, by0, bx0 + 254, by0 + 40], radius=10, fill=(90, 10, 40))
    gfx.text(img, (bx0 + 127, by0 + 20), "* * *", 18, fill=(200, 120, 150), shadow=None)
    mid = bx0 + 127
    gfx.text(img, (mid + 4, 122), "WE HAVE A WINNER!", gfx.fit_text("WE HAVE A WINNER!", 232, 24), fill=(255, 240, 150),
             outline=(90, 0, 40))
    gfx.text(img, (mid, 152), "The target is reached.", 13, fill=(255, 225, 235), face="sans")
    gfx.text(img, (mid, 170), "Play on with no target, or start anew.", 13, fill=(255, 225, 235), face="sans")

    faces = {CONTINUE_PLATE: (20, 150, 64), NEW_GAME_PLATE: (36, 84, 200)}
    for box in (CONTINUE_PLATE, NEW_GAME_PLATE):
        # a glossy show button: a shadow, a gold bevel round a face of one
        # flat colour (so that the game's flood fill from the seeds lights the
        # whole face), a thin glint along its top
        x0, y0, x1, y1 = box
        sh = gfx.canvas(w, h)
        ImageDraw.Draw(sh).rounded_rectangle([x0 - 1, y0 + 1, x1 + 6, y1 + 8], radius=12, fill=(0, 0, 0, 150))
        img.alpha_composite(sh.filter(ImageFilter.GaussianBlur(2)))
        d = ImageDraw.Draw(img)
        d.rounded_rectangle([x0 - 5, y0 - 5, x1 + 5, y1 + 5], radius=14, fill=(70, 30, 0))
        gfx.vgrad(img, (x0 - 4, y0 - 4, x1 + 4, y1 + 4), (255, 246, 190), (190, 120, 20), radius=13)
        d.rounded_rectangle([x0 - 1, y0 - 1, x1 + 1, y1 + 1], radius=11, fill=gfx.mix(faces[box], (0, 0, 0), 0.6))
        d.rounded_rectangle(box, radius=10, fill=faces[box])
    data = np.array(q(img))

    def label_mask(pw, ph, label, sub, dy):
        """The lettering of a button, crisp: (ink, outline) masks."""
        m = Image.new("L", (pw, ph), 0)
        o = Image.new("L", (pw, ph), 0)
        for im, stroke in ((o, 2), (m, 0)):
            dd = ImageDraw.Draw(im)
            dd.fontmode = "1"
            dd.text((pw // 2, ph // 2 - 3 + dy), label, font=gfx.font(18), fill=255, anchor="mm",
                    stroke_width=stroke, stroke_fill=255)
            dd.text((pw // 2, ph // 2 + 17 + dy), sub, font=gfx.font(10), fill=255, anchor="mm",
                    stroke_width=stroke, stroke_fill=255)
        return np.asarray(m) > 0, np.asarray(o) > 0

    def clear_of(outline, seeds, box):
        x0, y0 = box[0], box[1]
        for sx, sy in seeds:
            px, py = sx - DIALOG_AT[0] - x0, sy - DIALOG_AT[1] - y0
            if outline[max(0, py - 1):py + 2, max(0, px - 1):px + 2].any():
                return False
        return True

    # the labels on one baseline, as near the buttons' middles as the seeds let them
    pw, ph = CONTINUE_PLATE[2] - CONTINUE_PLATE[0] + 1, CONTINUE_PLATE[3] - CONTINUE_PLATE[1] + 1
    for dy in sorted(range(-6, 7), key=abs):
        if all(clear_of(label_mask(pw, ph, label, sub, dy)[1], seeds, box)
               for box, label, sub, seeds in ((CONTINUE_PLATE, "PLAY ON", "NO TARGET", PLAY_ON_SEEDS),
                                              (NEW_GAME_PLATE, "NEW GAME", "FROM THE START", NEW_GAME_SEEDS))):
            break
    else:
        raise SystemExit("asset builder: the win dialog's labels cannot clear their seeds")
    for box, label, sub in ((CONTINUE_PLATE, "PLAY ON", "NO TARGET"), (NEW_GAME_PLATE, "NEW GAME", "FROM THE START")):
        x0, y0, x1, y1 = box
        ink, outline = label_mask(pw, ph, label, sub, dy)
        region = data[y0:y1 + 1, x0:x1 + 1]
        face = P.nearest(faces[box])
        inside = np.asarray(_rounded(pw, ph, 10))
        region[inside] = face
        # the glint: a short bright line near the top, clear of the face's edges
        region[3, 14:pw - 14] = P.nearest(gfx.mix(faces[box], (255, 255, 255), 0.55))
        region[outline & inside] = P.nearest(gfx.mix(faces[box], (0, 0, 0), 0.75))
        region[ink & inside] = P.nearest((255, 255, 240))
    a.bitmap(L.WIN_DIALOG, P.indexed(data), WHO)

    hm = np.zeros((DIALOG_MAP_SIZE[1], DIALOG_MAP_SIZE[0]), dtype=np.uint8)
    for box, colour in ((CONTINUE_PLATE, 1), (NEW_GAME_PLATE, 2)):
        x0, y0, x1, y1 = box
        mx0 = x0 + DIALOG_AT[0] - DIALOG_MAP_AT[0]
        my0 = y0 + DIALOG_AT[1] - DIALOG_MAP_AT[1]
        mx1 = x1 + DIALOG_AT[0] - DIALOG_MAP_AT[0]
        my1 = y1 + DIALOG_AT[1] - DIALOG_MAP_AT[1]
        hm[max(0, my0):my1 + 1, max(0, mx0):mx1 + 1] = P.KEY[colour]
    a.bitmap(L.WIN_DIALOG_MAP, P.indexed(hm), WHO)

    for seat in range(1, 7):
        b = gfx.canvas(255, 41)
        gfx.panel(b, (0, 0, 254, 40), (255, 230, 100), (230, 120, 0), edge=(255, 255, 220), edge_width=3, radius=10,
                  shadow=False)
        gfx.text(b, (127, 20), f"PLAYER {seat} WINS!", 22, fill=(130, 0, 30), shadow=(255, 250, 200))
        a.bitmap(L.WINNER_BANNERS + seat - 1, q(b, masked=True), WHO)


def build(a):
    keyboard(a)
    menu_button(a)
    light_bar(a)
    seats(a)
    win_dialog(a)


def build_game_screen(a):
    """The game screen (1) is put together from the pictures of this part and
    the board's, so it is a part of its own, built once they are made."""
    finish_game_screen(a)
