# SPDX-License-Identifier: MIT
"""Pictures of the screens before play and of the in-game menu: splash,
window choice, title with help and credits, the four set-up screens, the menu.

Every hit map here is painted from the same button places as the visible
buttons (the tables below), so the two cannot drift apart.

Pictures that the game draws opaque over another picture (the buttons and
headings over the backdrop 70, the lit buttons over the title bar, the help
pages over the help panel...) are drawn here over a copy of what lies beneath
them at their place, so no dark box shows around them.  Colours are taken from
the palette's own ramps, so gradients step through palette entries cleanly.
"""

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import art_turn
import gfx
import layout as L
import palette as P

WHO = "screens"

# ---------------------------------------------------------------------------
# Places and sizes (the game draws these pictures exactly there).

# Two-choice buttons (window choice and mode): 195x90, the right one 313 to the right.
CHOICE_W, CHOICE_H, CHOICE_GAP = 195, 90, 313
WINDOW_CHOICE = L.TWO_CHOICE_MAP_WINDOW_AT      # buttons 214..217 and hit map 188
MODE_CHOICE = L.TWO_CHOICE_MAP_MODE_AT          # buttons 184..187 and hit map 188

# Title buttons: lit pictures at these places; the hit map 91 is drawn at (0, 368).
TITLE_BUTTONS = [  # key colour, asset, x, y, label, ramp
    (2, L.PLAY_LIT, *L.PLAY_LIT_AT, "PLAY", "red"),
    (3, L.HELP_LIT, *L.HELP_LIT_AT, "HELP", "blue"),
    (4, L.CREDITS_LIT, *L.CREDITS_LIT_AT, "CREDITS", "purple"),
]
TITLE_W, TITLE_H = 203, 100
TITLE_MAP = (L.TITLE_MAP, *L.TITLE_MAP_AT)
TITLE_BAR = (L.TITLE_BAR, *L.TITLE_BAR_AT)
LOGO = (L.LOGO, *L.LOGO_AT)
LOGO_W, LOGO_H = 516, 200

# Help panel 194 at (85, 3); its topic map 195 and pages 196..202 sit in it.
HELP_PANEL_AT = L.HELP_PANEL_AT
HELP_TOPICS = [
    "HOW A TURN GOES", "THE LIGHT BAR", "SPECIAL LIGHTS", "THE KEYBOARD",
    "SEATS & COMPUTERS", "MONEY & TARGET", "MENU, F1 & ESCAPE",
]
HELP_PANEL_W, HELP_PANEL_H = 470, 355
HELP_MAP_OFF = L.HELP_MAP_OFFSET      # where 195 sits in the panel
HELP_PAGE_OFF = L.HELP_PAGE_OFFSET    # where the pages 196..202 sit in the panel
HELP_PAGE_W, HELP_PAGE_H = 446, 205
TOPIC_W, TOPIC_H, TOPIC_COLS, TOPIC_DX, TOPIC_DY = 203, 28, 2, 211, 32

# The help pages: plain paragraphs, or (tag, text) rows.
HELP_TEXT = [
    "Every turn starts with a spin of the light bar at the top of the screen. Press the big STOP button "
    "(or Space or Enter) to stop it: the amount under the light goes into the POT, shown at the bottom right, that everybody "
    "plays for. Then click a letter on the keyboard, or type it. If the letter is in the hidden phrase, every tile with it "
    "turns over, the whole pot goes into your bank and you spin again. If it is not, the turn passes to the "
    "next seat and the pot stays for whoever finds the next letter. When every letter shows, the puzzle is "
    "solved and the next one comes up.",
    "Twenty-one lights run along the top of the screen; one of them is lit at a time and the light runs "
    "left to right and round again. Most lights carry money: 100, 200, 400, 500, 600, 800, 1000, 2000 or "
    "4000. Where the bar stops, that amount goes into the pot, and an arrow below the bar marks the place. "
    "Nine lights are special: see SPECIAL LIGHTS. In MODE 1 you stop the bar yourself with the STOP button. "
    "In MODE 2 every spin is automatic: the button shows AUTO, the bar runs for a random while and stops by "
    "itself, and you only pick the letters. A computer seat's bar always stops by itself; the MENU button "
    "still answers while it runs.",
    [
        ("FREE LETTER", "a letter turns over for free, and you spin again."),
        ("LOSE A TURN", "5000 goes into the pot, but the turn passes."),
        ("DOUBLE", "the pot doubles (an empty pot stays empty)."),
        ("BONUS", "a surprise bonus of up to 14\u00a0900 goes into the pot."),
        ("GRAB BONUS", "up to 14\u00a0900 won or lost straight from your bank, more often won; "
                       "the pot stays, and a bank can go below zero."),
        ("BOUNCE", "two lights: the light hops to eight places and the last one counts, "
                   "but never another bounce."),
        ("BANDIT", "the bandit runs off with the whole pot; the banks are safe."),
    ],
    "The keyboard under the board holds the 26 letters in three rows: A to J, K to S and T to Z. Once the "
    "bar has stopped, click a letter to pick it, or type the letter on your own keyboard. A picked letter goes dark and cannot be picked again in "
    "this puzzle, found or not. A found letter pays the whole pot once, however many tiles it turns over. "
    "Only letters are picked; there is no guessing of the whole phrase: keep finding letters until every "
    "tile shows. While a computer seat plays, the pointer is hidden: the computer thinks for a moment, "
    "the arrow marks where its bar stopped, and its letter pops off the keyboard just like yours.",
    "Two to six seats play in turn, from the top of the column at the left. The bright panel and the arrow "
    "show whose turn it is, and the announcer calls the seat. Before the game you choose how many seats "
    "play and how many of them the computer plays: the computer takes the last seats, and at least one "
    "seat always stays human. A computer seat carries a marker on its panel and plays its whole turn by "
    "itself, spin and letter: nobody clicks for it. It tries the common letters first (E, A and T) and "
    "reads the board once enough tiles show. How well it plays is chosen in the menu: the easier "
    "computers read the board later, or never.",
    "Every stop adds its amount to the POT at the bottom right. A found letter pays the whole pot into the "
    "bank of the seat that found it (shown under its name) and the pot starts again from 0. A miss leaves "
    "the pot growing for the next seat, also into the next puzzle. Before play you choose the target: "
    "60\u00a0000, 200\u00a0000, 500\u00a0000 or NO LIMIT. The first bank to reach the target wins the "
    "game; then PLAY ON carries on without a target, or NEW GAME starts again.",
    "The MENU button at the bottom right (or M, when no letter is due) opens the menu, also while the bar runs (it runs on, silent) and "
    "on the solved screen. There: the announcer's voice ON or OFF; how the computer plays, RAW LUCK (it "
    "only guesses), SO SO or SMART; this help; a NEW GAME (back to the set-up, banks at 0, the puzzles go "
    "on); BACK TO THE GAME; or QUIT. The choices in play show in gold. Hold F1 during play to silence the "
    "announcer for the rest of the game; the menu turns the voice on again. Hold Escape at any moment to "
    "leave the game at once. Hold Tab or the right mouse button to run the waits four times as fast.",
]

# Set-up screens.
SEAT_W, SEAT_H = 46, 52        # a key of the seats and computer-seats rows (and its lit picture)
SEAT_PITCH = 48
ROW_H = SEAT_H + 18            # the keys and the little figures under them
SEATS_ROW = (L.SEATS_ROW, *L.SEATS_ROW_AT)        # row picture and its place; hit map 99 at the same place
COMPS_ROW = (L.COMPUTERS_ROW, *L.COMPUTERS_ROW_AT)  # hit map 101 at the same place
SEATS_LABEL = (L.SEATS_LABEL, *L.SEATS_LABEL_AT)
COMPS_LABEL = (L.COMPUTERS_LABEL, *L.COMPUTERS_LABEL_AT)
LABEL_W, LABEL_H = 456, 88
SEAT_LIT = {2: 92, 3: 93, 4: 94, 5: 95, 6: 96}   # lit button showing this digit
COMP_LIT = {0: 104, 1: 105, 2: 92, 3: 93, 4: 94, 5: 95}

# The four targets climb a staircase from left to right, smallest first, so
# that they read in order; each step, down to the floor, is its button.  Each
# lit picture starts at its fixed place and reaches over its whole step,
# holding the screen as it is around it.
STEP_W, STEP_PITCH, STEP_RISE, FLOOR_Y = 96, 100, 25, 452
TARGETS = [  # key colour, lit asset, its place, the step's top left, label, line under it, colour
    (1, L.TARGET_60000_LIT, L.TARGET_60000_LIT_AT, (220, 378), "60 000", "A QUICK GAME", "blue"),
    (2, L.TARGET_200000_LIT, L.TARGET_200000_LIT_AT, (320, 353), "200 000", "THE CLASSIC", "green"),
    (3, L.TARGET_500000_LIT, L.TARGET_500000_LIT_AT, (420, 328), "500 000", "A LONG GAME", "orange"),
    (4, L.NO_LIMIT_LIT, L.NO_LIMIT_LIT_AT, (520, 303), "NO LIMIT", "ON AND ON", "red"),
]
TARGET_MAP = (L.TARGET_MAP, *L.TARGET_MAP_AT)
TARGET_LIT_SIZE = (max(b[0] + STEP_W - p[0] for _, _, p, b, _, _, _ in TARGETS),
                   max(FLOOR_Y + 1 - p[1] for _, _, p, b, _, _, _ in TARGETS))

# The splash's link, 238 < x <= 402 and 411 < y <= 422 on the screen.
SPLASH_AT = L.SPLASH_AT
SPLASH_W, SPLASH_H = L.SPLASH_SIZE
LINK = (239, 412, 402, 422)

# ---------------------------------------------------------------------------
# Colours: the palette's ramps, dark to light.

NAVY = P.PALETTE[P.NAVY]
CREAM = P.PALETTE[79]


def q(img, masked=False):
    return P.quantize(img, masked=masked)


# ---------------------------------------------------------------------------
# Scenes: what the screen holds under a picture, as palette indices.

def region_map(w, h, regions):
    """A hit map: each (x0, y0, x1, y1 inclusive, key colour) painted exactly."""
    data = np.zeros((h, w), dtype=np.uint8)
    for x0, y0, x1, y1, colour in regions:
        data[max(0, y0):y1 + 1, max(0, x0):x1 + 1] = P.KEY[colour]
    return P.indexed(data)


# ---------------------------------------------------------------------------
# The screens.

def icon_window(img, cx, cy, s, lit):
    d = ImageDraw.Draw(img)
    w, h = int(s * 1.4), s
    x0, y0 = cx - w // 2, cy - h // 2
    d.rectangle([x0 + 2, y0 + 2, x0 + w + 2, y0 + h + 2], fill=(0, 0, 0, 140))
    d.rectangle([x0, y0, x0 + w, y0 + h], fill=gfx.rc("grey", 0.95), outline=gfx.INK, width=2)
    d.rectangle([x0 + 2, y0 + 2, x0 + w - 2, y0 + 7], fill=gfx.rc("blue", 0.5))
    for n in range(3):
        d.ellipse([x0 + w - 7 - 6 * n, y0 + 3, x0 + w - 4 - 6 * n, y0 + 6], fill=(255, 255, 255))
    d.rectangle([x0 + 5, y0 + 11, x0 + w - 5, y0 + h - 4], fill=gfx.rc("blue", 0.85 if lit else 0.75))


def icon_screen(img, cx, cy, s, lit):
    d = ImageDraw.Draw(img)
    w, h = int(s * 1.6), s
    x0, y0 = cx - w // 2, cy - h // 2 - 3
    d.rectangle([x0 + 2, y0 + 2, x0 + w + 2, y0 + h + 2], fill=(0, 0, 0, 140))
    d.rectangle([x0, y0, x0 + w, y0 + h], fill=gfx.rc("grey", 0.15), outline=gfx.INK, width=2)
    d.rectangle([x0 + 3, y0 + 3, x0 + w - 3, y0 + h - 3], fill=gfx.rc("red", 0.8 if lit else 0.65))
    d.polygon([(cx - 8, y0 + h + 1), (cx + 8, y0 + h + 1), (cx + 12, y0 + h + 7), (cx - 12, y0 + h + 7)],
              fill=gfx.rc("grey", 0.4), outline=gfx.INK)
    for dx, dy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        ax, ay = cx + dx * (w // 2 - 8), y0 + h // 2 + dy * (h // 2 - 7)
        d.line([(ax, ay), (ax - dx * 6, ay)], fill=(255, 255, 255), width=2)
        d.line([(ax, ay), (ax, ay - dy * 5)], fill=(255, 255, 255), width=2)


def window_choice(a, bg):
    scene = gfx.Scene(bg, WHO)
    heading, inner = gfx.plate(368, 150, "purple", radius=18, bulb_spacing=17, t=(0.35, 0.05))
    cx = 182
    gfx.shiny_text(heading, (cx, 46), "HOW DO YOU", 30)
    gfx.shiny_text(heading, (cx, 80), "WANT TO WATCH", 30)
    gfx.outlined_text(heading, (cx, 113), "THE SHOW?", 22, fill=(255, 255, 255), outline=gfx.INK)
    scene.put(a, L.WINDOW_HEADING, heading, *L.WINDOW_HEADING_AT)

    x, y = WINDOW_CHOICE
    for n, lit, label, sub, name, icon, bx in ((214, False, "WINDOW", "ON THE DESKTOP", "blue", icon_window, x),
                                              (215, True, "WINDOW", "ON THE DESKTOP", "blue", icon_window, x),
                                              (216, False, "FULL SCREEN", "THE WHOLE STAGE", "red", icon_screen,
                                               x + CHOICE_GAP),
                                              (217, True, "FULL SCREEN", "THE WHOLE STAGE", "red", icon_screen,
                                               x + CHOICE_GAP)):
        img, inner = gfx.show_button(CHOICE_W, CHOICE_H, "", name, lit=lit)
        x0, y0, x1, y1 = inner
        icon(img, x0 + 30, (y0 + y1) // 2 - 1, 22, lit)
        fill = (255, 252, 215) if lit else (255, 255, 255)
        size = gfx.fit_text(label, x1 - x0 - 66, 24, "cond")
        gfx.outlined_text(img, (x0 + 58 + (x1 - x0 - 62) // 2, (y0 + y1) // 2 - 9), label, size, fill=fill, face_="cond",
             outline=gfx.rc(name, 0.05), width=2)
        gfx.outlined_text(img, (x0 + 58 + (x1 - x0 - 62) // 2, (y0 + y1) // 2 + 14), sub, 10, fill=gfx.rc("gold", 0.9),
             outline=gfx.rc(name, 0.05), width=2, drop=False)
        a.bitmap(n, scene.over(img, bx, y), WHO)
    a.bitmap(L.TWO_CHOICE_MAP, two_choice_map(), WHO)


def two_choice_map():
    """188: hidd2 on the left button, hidd3 on the right one (their faces and rims)."""
    return region_map(CHOICE_GAP + CHOICE_W, CHOICE_H,
                      [(4, 3, CHOICE_W - 7, CHOICE_H - 8, 2),
                       (CHOICE_GAP + 4, 3, CHOICE_GAP + CHOICE_W - 7, CHOICE_H - 8, 3)])


def letter_tiles(img, cx, cy, letters, tile=30, gap=6):
    """A row of board tiles, some turned over."""
    total = len(letters) * tile + (len(letters) - 1) * gap
    x = cx - total // 2
    for ch in letters:
        box = (x, cy - tile // 2, x + tile - 1, cy + tile // 2)
        gfx.drop_shadow(img, box, 4, offset=(2, 2), blur=2)
        inner, r2 = gfx.gold_rim(img, box, 4, 2)
        if ch == "?":
            gfx.fill_grad(img, inner, "blue", 0.5, 0.2, r2)
            gfx.glint(img, (box[0] + box[2]) // 2, (box[1] + box[3]) // 2, 6, colour=gfx.rc("blue", 0.9))
        else:
            gfx.fill_grad(img, inner, "gold", 1.0, 0.8, r2)
            gfx.outlined_text(img, ((box[0] + box[2]) // 2 + 1, (box[1] + box[3]) // 2 + 1), ch, 20, fill=NAVY, outline=None,
                              drop=False)
        x += tile + gap


def splash(a, bg):
    scene = gfx.Scene(bg, WHO)
    w, h = SPLASH_W, SPLASH_H
    img = gfx.canvas(w, h)
    box = (2, 2, w - 8, h - 8)
    gfx.drop_shadow(img, box, 22, offset=(4, 5), blur=5)
    inner, r2 = gfx.gold_rim(img, box, 22, 6)
    gfx.fill_grad(img, inner, "purple", 0.3, 0.02, r2)
    # spotlight glow behind the logo
    spot = gfx.canvas(w, h)
    ImageDraw.Draw(spot).ellipse([60, 22, w - 66, 170], fill=gfx.rc("purple", 0.6) + (150,))
    img.alpha_composite(spot.filter(ImageFilter.GaussianBlur(22)))
    lx0, ly0, lx1, ly1 = LINK[0] - SPLASH_AT[0], LINK[1] - SPLASH_AT[1], LINK[2] - SPLASH_AT[0], LINK[3] - SPLASH_AT[1]
    pill = (lx0 - 8, ly0 - 4, lx1 + 8, ly1 + 4)
    bx0, by0, bx1, by1 = inner
    gfx.spread_bulbs(img, (bx0 + 9, by0 + 9, bx1 - 9, by1 - 9), 17, radius=3, skip=(pill[0] - 12, pill[1] - 8, pill[2] + 12, h))
    cx = (box[0] + box[2]) // 2
    gfx.outlined_text(img, (cx, 38), "TONIGHT ON YOUR SCREEN", 13, fill=gfx.rc("gold", 0.9), outline=gfx.INK, width=2,
                      drop=False)
    gfx.shiny_text(img, (cx, 98), "QUORV", 92, face_="serif", width=4)
    gfx.glint(img, 112, 62, 11)
    gfx.glint(img, 356, 132, 8)
    gfx.glint(img, 330, 58, 6)
    gfx.outlined_text(img, (cx, 158), "THE LETTER GAME SHOW", 22, fill=(255, 255, 255), outline=gfx.rc("purple", 0.05), width=3)
    letter_tiles(img, cx, 200, "QU?RV", tile=30)
    gfx.outlined_text(img, (cx, 243), "click anywhere to begin", 15, fill=gfx.rc("gold", 0.97), face_="bold", outline=gfx.INK, width=2)
    # the link: a small plate on the bottom rim, its text inside the link area
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(pill, radius=8, fill=gfx.rc("gold", 0.7))
    d.rounded_rectangle((pill[0] + 2, pill[1] + 2, pill[2] - 2, pill[3] - 2), radius=6, fill=gfx.rc("blue", 0.12))
    link_size = gfx.fit_text("visit the quorv web page", lx1 - lx0 - 2, 11, "bold")
    d.text(((lx0 + lx1) // 2, ly0 + 5), "visit the quorv web page", font=gfx.font(link_size, "bold"),
           fill=gfx.rc("teal", 0.85), anchor="mm")
    d.line([(lx0 + 4, ly1 - 0), (lx1 - 4, ly1 - 0)], fill=gfx.rc("teal", 0.7))
    scene.put(a, L.SPLASH, img, *SPLASH_AT)


def logo_art():
    img = gfx.canvas(LOGO_W, LOGO_H)
    spot = gfx.canvas(LOGO_W, LOGO_H)
    # everything stays within the help panel's width (470 at x 85, the logo
    # being at x 62), so that no piece of it shows round an open help page
    ImageDraw.Draw(spot).ellipse([74, 14, LOGO_W - 74, 156], fill=gfx.rc("purple", 0.7) + (140,))
    img.alpha_composite(spot.filter(ImageFilter.GaussianBlur(20)))
    cx = LOGO_W // 2
    gfx.shiny_text(img, (cx, 84), "QUORV", gfx.fit_text("QUORV", 430, 124, "serif"), face_="serif", width=5)
    for sx, sy, r in ((62, 40, 14), (452, 126, 10), (420, 28, 7), (100, 140, 6)):
        gfx.glint(img, sx, sy, r)
    # the tagline on a ribbon
    rb = (58, 148, LOGO_W - 62, 186)
    gfx.drop_shadow(img, rb, 8, offset=(3, 3), blur=3)
    inner, r2 = gfx.gold_rim(img, rb, 8, 3)
    gfx.fill_grad(img, inner, "red", 0.55, 0.2, r2)
    gfx.outlined_text(img, (cx - 2, 167), "THE LETTER GAME SHOW", 24, fill=(255, 255, 255), outline=gfx.rc("red", 0.02), width=2)
    return img


def title(a, bg):
    scene = gfx.Scene(bg, WHO)
    scene.put(a, LOGO[0], logo_art(), LOGO[1], LOGO[2])

    # the button bar: a stage desk across the bottom with the three buttons
    bx, by = TITLE_BAR[1], TITLE_BAR[2]
    bar = gfx.canvas(640, 480 - by)
    d = ImageDraw.Draw(bar)
    bar.paste(gfx.ramp_grad((640, 480 - by - 6), "purple", 0.22, 0.02), (0, 6))
    bar.paste(gfx.ramp_grad((640, 6), "gold", 0.95, 0.45), (0, 0))
    d.line([(0, 6), (639, 6)], fill=gfx.rc("gold", 0.1))
    regions = []
    for colour, asset, x, y, label, name in TITLE_BUTTONS:
        img, inner = gfx.show_button(TITLE_W, TITLE_H, label, name, size=34, radius=16, bulb_spacing=14)
        bar.alpha_composite(img, (x - bx, y - by))
        x0, y0, x1, y1 = inner
        regions.append((x + x0 - 4 - TITLE_MAP[1], y + y0 - 4 - TITLE_MAP[2], x + x1 + 4 - TITLE_MAP[1],
                        y + y1 + 4 - TITLE_MAP[2], colour))
    scene.put(a, TITLE_BAR[0], bar, bx, by)
    a.bitmap(TITLE_MAP[0], region_map(640, 480 - TITLE_MAP[2], regions), WHO)
    for colour, asset, x, y, label, name in TITLE_BUTTONS:
        img, _ = gfx.show_button(TITLE_W, TITLE_H, label, name, lit=True, size=34, radius=16, bulb_spacing=14)
        a.bitmap(asset, scene.over(img, x, y), WHO)

    help_screens(a, scene.copy())
    credits(a, scene.copy())


def wrap(body, width, size, face_):
    """Lines of body that fit width; numbers written with a no-break space
    ("200\u00a0000") stay on one line."""
    return wrap_after(body, width, width, size, face_)


HELP_TAG_W = 96


def tag_width(tag, size):
    """The width of a table row's tag pill at a text size."""
    f = gfx.font(size, "cond")
    return int(ImageDraw.Draw(Image.new("RGBA", (1, 1))).textlength(tag, font=f)) + 12


def wrap_after(body, first, width, size, face_="sans"):
    """Lines of body: the first `first` wide, the others `width` wide."""
    f = gfx.font(size, face_)
    measure = ImageDraw.Draw(Image.new("RGBA", (1, 1)))
    lines, line = [], ""
    for word in body.split(" "):
        if not word:
            continue
        trial = (line + " " + word).strip()
        room = first if not lines else width
        if measure.textlength(trial, font=f) <= room or not line:
            line = trial
        else:
            lines.append(line)
            line = word
    if line:
        lines.append(line)
    return lines


def help_layout(body, size, width):
    """The lines of a page's body at a text size, and the height they take.
    A table's rows each start with their tag and run on under it."""
    step = size + 3
    if isinstance(body, str):
        lines = wrap(body, width, size, "sans")
        return lines, len(lines) * step
    rows = [(tag, wrap_after(t, width - tag_width(tag, size) - 5, width, size)) for tag, t in body]
    return rows, sum(len(r) for _, r in rows) * step + (len(rows) - 1) * HELP_ROW_GAP


HELP_ROW_GAP = 4     # between a table's rows, so no chip touches the line above or below


def body_line(d, xy, line, f, fill):
    """A line of a help page.  At this size the face sets "rn" so close that
    it reads as "m": those two letters get a pixel between them."""
    x, y = xy
    parts = line.split("rn")
    for k, part in enumerate(parts):
        piece = part + ("r" if k < len(parts) - 1 else "")
        d.text((x, y), piece, font=f, fill=fill)
        x += d.textlength(piece, font=f) + (1 if k < len(parts) - 1 else 0)
        if k < len(parts) - 1:
            parts[k + 1] = "n" + parts[k + 1]


def help_text_size(room_w, room_h):
    """One text size for every help page: the largest at which all fit."""
    for size in range(13, 8, -1):
        if all(help_layout(body, size, room_w)[1] <= room_h for body in HELP_TEXT):
            return size
    raise SystemExit("asset builder: the help pages do not fit")


def help_page_box():
    """The page's text area (x0, top, x1, bottom) inside its picture."""
    inner = (1 + 3, 1 + 3, HELP_PAGE_W - 3 - 3, HELP_PAGE_H - 3 - 3)
    hb_bottom = inner[1] + 22
    return inner[0] + 14, hb_bottom + 6, inner[2] - 14, inner[3] - 4


def help_page(title_text, body, size):
    img = gfx.canvas(HELP_PAGE_W, HELP_PAGE_H)
    box = (1, 1, HELP_PAGE_W - 3, HELP_PAGE_H - 3)
    inner, r2 = gfx.gold_rim(img, box, 10, 3)
    gfx.fill_grad(img, inner, "gold", 1.0, 0.92, r2)
    d = ImageDraw.Draw(img)
    # the heading band
    hb = (inner[0] + 6, inner[1] + 4, inner[2] - 6, inner[1] + 22)
    gfx.fill_grad(img, hb, "red", 0.55, 0.25, 6)
    gfx.outlined_text(img, ((hb[0] + hb[2]) // 2, (hb[1] + hb[3]) // 2 + 1), title_text, 14, fill=(255, 250, 215),
         outline=gfx.rc("red", 0.02), width=2, drop=False)
    x0, top, x1, bottom = help_page_box()
    ink = NAVY
    step = size + 3
    laid, used = help_layout(body, size, x1 - x0)
    f = gfx.font(size, "sans")
    y = top + max(0, (bottom - top - used) // 2)     # a short page stands in the middle of its room
    if isinstance(body, str):
        for line in laid:
            body_line(d, (x0, y), line, f, ink)
            y += step
    else:
        for tag, lines in laid:
            tw = tag_width(tag, size)
            tb = (x0, y, x0 + tw - 1, y + step)
            # the chip in the colour of its lamp on the bar
            colour = CHIP_COLOUR.get(tag, (50, 100, 235))
            d.rounded_rectangle(tb, radius=4, fill=gfx.mix(colour, (0, 0, 0), 0.55))
            gfx.vgrad(img, (tb[0] + 1, tb[1] + 1, tb[2] - 1, tb[3] - 1), gfx.mix(colour, (255, 255, 255), 0.25),
                      gfx.mix(colour, (0, 0, 0), 0.2), radius=3)
            light = sum(colour) > 480
            d.text(((tb[0] + tb[2]) // 2, (tb[1] + tb[3]) // 2 + 1), tag, font=gfx.font(size, "cond"),
                   fill=(40, 20, 0) if light else (255, 255, 255), anchor="mm")
            for k, line in enumerate(lines):
                body_line(d, (x0 + (tw + 5 if k == 0 else 0), y), line, f, ink)
                y += step
            y += HELP_ROW_GAP
    return img


# the special lights' chips on the help page, in their lamps' colours
CHIP_COLOUR = {"FREE LETTER": (40, 200, 230), "LOSE A TURN": (96, 96, 110), "DOUBLE": (250, 200, 40),
               "BONUS": (60, 210, 90), "GRAB BONUS": (30, 170, 70), "BOUNCE": (250, 130, 20),
               "BANDIT": (220, 30, 40)}


def topic_pill(w, h, label, name, lit=False):
    """A help topic: a slim pill with a thin gold rim, its label fitted
    inside the face with room to spare."""
    img = gfx.canvas(w, h)
    box = (3, 2, w - 5, h - 5)
    gfx.drop_shadow(img, box, h // 2, offset=(1, 2), blur=2)
    inner, r2 = gfx.gold_rim(img, box, (box[3] - box[1]) // 2, 2)
    gfx.button_face(img, inner, r2, name, lit=lit, gloss=True)
    x0, y0, x1, y1 = inner
    size = gfx.fit_text(label, x1 - x0 - 20, min(12, y1 - y0 - 3), "cond")
    gfx.outlined_text(img, ((x0 + x1) // 2, (y0 + y1) // 2), label, size, fill=(255, 255, 255), face_="cond",
         outline=gfx.rc(name, 0.02), width=2, drop=False)
    return img, inner


def help_screens(a, scene):
    """Help panel 194 over the title, its topic map 195, its pages 196..202."""
    px, py = HELP_PANEL_AT
    # Opaque to its edges, square cornered: the same panel also opens over the
    # game screen from the in-game menu, so nothing of the title may show in it.
    panel = gfx.canvas(HELP_PANEL_W, HELP_PANEL_H, fill=gfx.rc("gold", 0.08) + (255,))
    box = (1, 1, HELP_PANEL_W - 2, HELP_PANEL_H - 2)
    inner, r2 = gfx.gold_rim(panel, box, 6, 5)
    gfx.fill_grad(panel, inner, "blue", 0.3, 0.04, r2)
    gfx.spread_bulbs(panel, (inner[0] + 4, inner[1] + 4, inner[2] - 4, inner[3] - 4), 16, radius=2,
                     skip=(inner[0] + 10, inner[1] + 10, inner[2] - 10, inner[3] - 10))
    # the page area when no topic is pointed at
    ox, oy = HELP_PAGE_OFF
    pa = (ox + 1, oy + 1, ox + HELP_PAGE_W - 3, oy + HELP_PAGE_H - 3)
    pin, pr = gfx.gold_rim(panel, pa, 10, 3)
    gfx.fill_grad(panel, pin, "purple", 0.22, 0.05, pr)
    cx = (pa[0] + pa[2]) // 2
    gfx.shiny_text(panel, (cx, oy + 68), "HELP", 58)
    gfx.outlined_text(panel, (cx, oy + 124), "HOW TO PLAY QUORV", 18, fill=(255, 255, 255))
    gfx.outlined_text(panel, (cx, oy + 162), "POINT AT A TOPIC BELOW TO READ IT", 13, fill=gfx.rc("gold", 0.9), face_="bold",
         outline=gfx.INK, width=2, drop=False)
    # topic buttons, and the map from the same places
    regions, places = [], []
    mx, my = HELP_MAP_OFF
    for t, label in enumerate(HELP_TOPICS):
        r, c = divmod(t, TOPIC_COLS)
        x, y = mx + c * TOPIC_DX, my + r * TOPIC_DY
        img, ib = topic_pill(TOPIC_W, TOPIC_H, label, "blue")
        panel.alpha_composite(img, (x, y))
        places.append((x, y))
        regions.append((c * TOPIC_DX + ib[0] - 4, r * TOPIC_DY + ib[1] - 3, c * TOPIC_DX + ib[2] + 4,
                        r * TOPIC_DY + ib[3] + 4, 10 + t))
    # the eighth place of the topic grid: how to close, as plain words
    r, c = divmod(len(HELP_TOPICS), TOPIC_COLS)
    x, y = mx + c * TOPIC_DX, my + r * TOPIC_DY
    gfx.outlined_text(panel, (x + (TOPIC_W - 2) // 2, y + (TOPIC_H - 3) // 2), "CLICK ELSEWHERE TO CLOSE", 11,
         fill=gfx.rc("gold", 0.85), outline=gfx.INK, width=2, drop=False)
    scene.put(a, L.HELP_PANEL, panel, px, py)
    a.bitmap(L.HELP_MAP, region_map(TOPIC_COLS * TOPIC_DX, 4 * TOPIC_DY, regions), WHO)
    # each topic's page: the page itself over the panel's page area, and the
    # topic grid under it with that topic's pill lit, so the pointed topic shows
    x0, top, x1, bottom = help_page_box()
    size = help_text_size(x1 - x0, bottom - top)
    grid_bottom = my + 4 * TOPIC_DY
    for t, body in enumerate(HELP_TEXT):
        shown = panel.copy()
        lit, _ = topic_pill(TOPIC_W, TOPIC_H, HELP_TOPICS[t], "orange", lit=True)
        shown.alpha_composite(lit, places[t])
        shown.alpha_composite(help_page(HELP_TOPICS[t], body, size), (ox, oy))
        shown = shown.crop((ox, oy, ox + HELP_PAGE_W, grid_bottom))
        a.bitmap(L.HELP_PAGES + t, q(shown), WHO)


def lamp_ring(img, box, spacing, radius=2):
    """Marquee lamps round a box, set in dark sockets, with a soft glow."""
    x0, y0, x1, y1 = box
    nx = max(1, int(round((x1 - x0) / spacing)))
    ny = max(1, int(round((y1 - y0) / spacing)))
    pts = [(x0 + (x1 - x0) * n / nx, yy) for n in range(nx + 1) for yy in (y0, y1)]
    pts += [(xx, y0 + (y1 - y0) * n / ny) for n in range(1, ny) for xx in (x0, x1)]
    pts = [(round(px), round(py)) for px, py in pts]
    halo = gfx.canvas(*img.size)
    hd = ImageDraw.Draw(halo)
    for px, py in pts:
        hd.ellipse([px - radius - 3, py - radius - 3, px + radius + 3, py + radius + 3], fill=(255, 240, 170, 90))
    img.alpha_composite(halo.filter(ImageFilter.GaussianBlur(2)))
    d = ImageDraw.Draw(img)
    for px, py in pts:
        d.ellipse([px - radius - 1, py - radius - 1, px + radius + 1, py + radius + 1], fill=gfx.rc("gold", 0.12))
        d.ellipse([px - radius, py - radius, px + radius, py + radius], fill=gfx.rc("gold", 0.97))
        d.ellipse([px - radius + 1, py - radius + 1, px, py], fill=(255, 255, 255))


def credits(a, scene):
    """205 at (390, 21): a marquee card round the box (405, 30)-(572, 62)
    that the game fills and writes its two credit lines in.  The box is the
    card's letter board, set in the gold frame that carries one ring of lamps
    round the whole card; under it the card's title plate and what the show
    is made with."""
    x, y = 390, 21
    bx0, by0, bx1, by1 = 405 - x, 30 - y, 572 - x, 62 - y
    w = 2 * bx0 + (bx1 - bx0 + 1)      # the letter board in the middle
    h = 153                            # clear of the logo's letters (from y 179)
    img = gfx.canvas(w + 8, h + 8)
    box = (0, 0, w - 1, h - 1)
    gfx.drop_shadow(img, box, 8, offset=(4, 5), blur=4, alpha=190)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(box, radius=9, fill=gfx.rc("gold", 0.08) + (255,))
    gfx.fill_grad(img, (1, 1, w - 2, h - 2), "gold", 0.82, 0.36, 8)
    d.rounded_rectangle((1, 1, w - 2, h - 2), radius=8, outline=gfx.rc("gold", 1.0))
    d.rounded_rectangle((2, 2, w - 3, h - 3), radius=7, outline=gfx.rc("gold", 0.5))
    # the lower well: deep purple under the board
    well = (12, by1 + 14, w - 13, h - 13)
    d.rounded_rectangle([well[0] - 2, well[1] - 2, well[2] + 2, well[3] + 2], radius=7, fill=gfx.rc("gold", 1.0))
    d.rounded_rectangle([well[0] - 1, well[1] - 1, well[2] + 1, well[3] + 1], radius=6, fill=gfx.rc("gold", 0.12))
    gfx.fill_grad(img, well, "purple", 0.36, 0.05, 5)
    # the frame's shade falls on the top of the well
    shade = gfx.canvas(*img.size)
    ImageDraw.Draw(shade).rectangle([well[0], well[1] - 4, well[2], well[1] + 2], fill=(0, 0, 0, 130))
    shade = shade.filter(ImageFilter.GaussianBlur(2))
    img.paste(Image.alpha_composite(img, shade), (0, 0), gfx.rmask(img.size, well, 5))
    # one ring of lamps round the card, the top row between its edge and the board
    lamp_ring(img, (5, 4, w - 6, h - 6), 17, radius=3)
    # the letter board sits in the frame: shade along its top and left edges,
    # light along its foot and right edge, a dark line round it
    d.rectangle([bx0 - 3, by0 - 1, bx1 + 3, by1 + 3], fill=gfx.rc("gold", 1.0))
    d.rectangle([bx0 - 3, by0 - 1, bx1 + 1, by1 + 1], fill=gfx.rc("gold", 0.3))
    d.rectangle([bx0 - 1, by0 - 1, bx1 + 1, by1 + 1], fill=gfx.rc("gold", 0.08))
    # the title plate across the foot of the board
    tw, th = 120, 25
    tp = (w // 2 - tw // 2, by1 + 4, w // 2 + tw // 2 - 1, by1 + 4 + th - 1)
    gfx.drop_shadow(img, tp, th // 2, offset=(1, 2), blur=2)
    tin, tr = gfx.gold_rim(img, tp, th // 2, 2, bright=True)
    gfx.fill_grad(img, tin, "red", 0.62, 0.16, tr)
    gfx.shiny_text(img, (w // 2, (tp[1] + tp[3]) // 2), "CREDITS", 18, width=2, drop=False)
    cx = w // 2
    rows = (("LIBRARY", "Allegro 4"), ("TYPEFACE", "DejaVu"), ("VOICES", "eSpeak NG"), ("SOUND", "SoX"))
    for k, (tag, name) in enumerate(rows):
        ty = tp[3] + 14 + 15 * k
        gfx.outlined_text(img, (cx - 3, ty), tag, 13, fill=gfx.rc("gold", 0.9), face_="cond", anchor="rm", drop=False)
        gfx.outlined_text(img, (cx + 4, ty), name, 13, fill=(255, 255, 255), face_="bold", anchor="lm", drop=False)
    scene.put(a, L.CREDITS, img, x, y)


def mode_screen(a, bg):
    scene = gfx.Scene(bg, WHO)
    heading, inner = gfx.plate(600, 60, "red", radius=16, t=(0.45, 0.08))
    gfx.spread_bulbs(heading, (inner[0] + 8, inner[1] + 6, inner[2] - 8, inner[3] - 6), 18, radius=2,
                     skip=(inner[0] + 40, inner[1] + 2, inner[2] - 40, inner[3] - 2))
    gfx.shiny_text(heading, (296, 26), "CHOOSE THE GAME MODE", 30, width=3)
    scene.put(a, L.MODE_HEADING, heading, *L.MODE_HEADING_AT)
    x, y = MODE_CHOICE
    for n, lit, label, sub, name, bx in ((184, False, "MODE 1", "YOU STOP IT", "green", x),
                                         (185, True, "MODE 1", "YOU STOP IT", "green", x),
                                         (186, False, "MODE 2", "IT STOPS ITSELF", "orange", x + CHOICE_GAP),
                                         (187, True, "MODE 2", "IT STOPS ITSELF", "orange", x + CHOICE_GAP)):
        img, _ = gfx.show_button(CHOICE_W, CHOICE_H, label, name, lit=lit, size=28, sub=sub, radius=16,
                                 bulb_spacing=15)
        a.bitmap(n, scene.over(img, bx, y), WHO)
    # the descriptions: one width, each centred under its own button (the
    # buttons' faces run from 4 to 187 of their 195)
    desc_w = 2 * (x + CHOICE_GAP + (CHOICE_W - 3) // 2 - 376) + 1
    for n, at, bx, line1, line2, line3 in (
            (203, (36, 313), x, "YOU STOP THE BAR", "press STOP at the right moment;", "computer seats spin themselves"),
            (204, (376, 313), x + CHOICE_GAP, "THE BAR STOPS ITSELF", "every seat gets an automatic",
             "spin: pure luck, quick play")):
        left = bx + (CHOICE_W - 3) // 2 - desc_w // 2 - at[0]
        im = gfx.canvas(left + desc_w + 6, 70)
        box = (left, 2, left + desc_w - 1, 63)
        gfx.drop_shadow(im, box, 10, offset=(2, 3), blur=3)
        ib, r2 = gfx.gold_rim(im, box, 10, 2)
        gfx.fill_grad(im, ib, "purple", 0.25, 0.05, r2)
        mid = left + desc_w // 2
        gfx.outlined_text(im, (mid, 17), line1, gfx.fit_text(line1, desc_w - 16, 15), fill=gfx.rc("gold", 0.97), outline=gfx.INK, width=2,
                          drop=False)
        gfx.outlined_text(im, (mid, 36), line2, 11, fill=(255, 255, 255), face_="sans", outline=None, drop=False)
        gfx.outlined_text(im, (mid, 51), line3, 11, fill=(255, 255, 255), face_="sans", outline=None, drop=False)
        a.bitmap(n, scene.over(im, *at), WHO)


def seat_button(digit, lit):
    """A podium key, SEAT_W x SEAT_H: a gold rim round a glossy face with a
    big digit; lit, the rim blazes and the face turns amber.  Lit or not it
    covers the same pixels, so that the lit key never reaches past the key
    it lights."""
    w, h = SEAT_W, SEAT_H
    img = gfx.canvas(w, h)
    box = (0, 0, w - 1, h - 1)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(box, radius=11, fill=gfx.rc("gold", 0.08) + (255,))
    if lit:
        d.rounded_rectangle((1, 1, w - 2, h - 2), radius=10, fill=gfx.rc("gold", 1.0) + (255,))
        inner, r2 = gfx.gold_rim(img, (3, 3, w - 4, h - 4), 9, 3, bright=True)
    else:
        inner, r2 = gfx.gold_rim(img, (1, 1, w - 2, h - 2), 10, 4)
    name = "orange" if lit else "blue"
    gfx.button_face(img, inner, r2, name, lit=lit)
    x0, y0, x1, y1 = inner
    gfx.outlined_text(img, ((x0 + x1) // 2, (y0 + y1) // 2 + 1), str(digit), 30, fill=(255, 252, 215) if lit else (255, 255, 255),
         outline=gfx.rc(name, 0.02), width=3, drop=False)
    return img


def person(d, x, y, colour):
    """A little contestant, 6x12, its top left at (x, y): a round head over
    shoulders, with a gap between neighbours even six to a key."""
    d.ellipse([x + 1, y, x + 4, y + 3], fill=colour)
    d.rounded_rectangle([x, y + 5, x + 5, y + 11], radius=2, fill=colour)
    d.rectangle([x, y + 9, x + 5, y + 11], fill=colour)


def monitor(d, x, y, colour):
    """A little computer, 8x14, its top left at (x, y): a framed screen with
    a glint, on a neck and a foot."""
    d.rectangle([x, y, x + 7, y + 8], fill=colour)
    d.rectangle([x + 1, y + 1, x + 6, y + 7], fill=gfx.rc("teal", 0.12))
    d.rectangle([x + 2, y + 2, x + 3, y + 2], fill=(255, 255, 255))
    d.rectangle([x + 3, y + 9, x + 4, y + 11], fill=colour)
    d.rectangle([x + 1, y + 12, x + 6, y + 13], fill=colour)


def row_screen(a, bg, row, hit_map, label_at, digits, colours, heading, lines, lit_assets, made, icon):
    """A set-up screen of digit keys: the heading plate over a console that
    holds the row of keys, and under each key as many little figures as it
    stands for.  The keys and the figures (the row picture) are drawn first;
    the heading and console (the label picture) come over them with holes
    where the row is, so the console frames the keys from every side though
    the row cannot reach left of its first key.  The hit map comes from the
    keys' own places."""
    scene = gfx.Scene(bg, WHO)
    ground = gfx.Scene(bg, WHO)
    asset, rx, ry = row
    row_w = SEAT_PITCH * (len(digits) - 1) + SEAT_W
    im = gfx.canvas(row_w, ROW_H)
    d = ImageDraw.Draw(im)
    regions = []
    for n, digit in enumerate(digits):
        im.alpha_composite(seat_button(digit, False), (n * SEAT_PITCH, 0))
        regions.append((n * SEAT_PITCH + 1, 1, n * SEAT_PITCH + SEAT_W - 2, SEAT_H - 2, colours[n]))
        cx = n * SEAT_PITCH + SEAT_W // 2
        if digit == 0:
            gfx.outlined_text(im, (cx, SEAT_H + 10), "NONE", 10, fill=gfx.rc("gold", 0.95), outline=gfx.INK, width=1,
                              drop=False)
        else:
            step = 8 if icon == "person" else 9
            x = cx - (digit * step - 1) // 2
            for k in range(digit):
                (person if icon == "person" else monitor)(d, x + k * step, SEAT_H + (5 if icon == "person" else 3),
                                                          gfx.rc("gold", 0.95) if icon == "person" else gfx.rc("teal", 0.9))
    row_pic = scene.over(im, rx, ry, masked=True)
    a.bitmap(asset, row_pic, WHO)
    scene.paste(row_pic, rx, ry, masked=True)
    a.bitmap(hit_map, region_map(row_w, SEAT_H, regions), WHO)

    n, lx, ly = label_at
    mid = rx + row_w // 2                       # the row's middle on the screen
    console = (mid - row_w // 2 - 34, ry - 14, mid + row_w // 2 + 34, ry + ROW_H + 14)
    lab = gfx.canvas(max(LABEL_W, console[2] - lx + 8), console[3] - ly + 8)
    head, inner = gfx.plate(LABEL_W, LABEL_H + 12 * (len(lines) - 1), "red", radius=16, t=(0.45, 0.06))
    # bulbs down the plate's ends only, so the heading and its lines stand clear
    gfx.spread_bulbs(head, (inner[0] + 7, inner[1] + 7, inner[2] - 7, inner[3] - 7), 17, radius=2,
                     skip=(inner[0] + 24, inner[1] - 1, inner[2] - 24, inner[3] + 1))
    cx = (inner[0] + inner[2]) // 2
    top = inner[1] + (24 if len(lines) > 1 else 27)
    gfx.shiny_text(head, (cx, top), heading, gfx.fit_text(heading, inner[2] - inner[0] - 64, 28), width=3)
    for k, line in enumerate(lines):
        gfx.outlined_text(head, (cx, top + 26 + 17 * k), line, 12, fill=(255, 255, 255), face_="bold", outline=gfx.INK, width=2,
                          drop=False)
    # the console, in the label's own terms
    cb = tuple(v - o for v, o in zip(console, (lx, ly, lx, ly)))
    gfx.drop_shadow(lab, cb, 14, offset=(3, 4), blur=4)
    cin, cr = gfx.gold_rim(lab, cb, 14, 4)
    gfx.fill_grad(lab, cin, "purple", 0.28, 0.04, cr)
    gfx.spread_bulbs(lab, (cin[0] + 6, cin[1] + 6, cin[2] - 6, cin[3] - 6), 15, radius=2)
    lab.alpha_composite(head, (0, 0))
    # the holes where the row shows through
    alpha = np.array(lab.split()[3])
    row_mask = np.asarray(row_pic) != 0
    oy, ox = ry - ly, rx - lx
    alpha[oy:oy + row_mask.shape[0], ox:ox + row_mask.shape[1]][row_mask] = 0
    lab.putalpha(Image.fromarray(alpha))
    scene.put(a, n, lab, lx, ly, masked=True)

    for n, digit in enumerate(digits):
        lit = lit_assets.get(digit)
        if lit is not None and lit not in made:
            made.add(lit)
            a.bitmap(lit, ground.over(seat_button(digit, True), rx + n * SEAT_PITCH, ry, masked=True), WHO)


def target_step(h, label, sub, name, lit=False):
    """One step of the target staircase, STEP_W x h: a gold-rimmed block with
    a lit tread on top, the amount and its line at the top of its face and
    marquee bulbs round the face; lit, it blazes."""
    w = STEP_W
    img = gfx.canvas(w, h)
    box = (0, 0, w - 1, h - 1)
    if lit:
        ImageDraw.Draw(img).rounded_rectangle(box, radius=9, fill=gfx.rc("gold", 1.0) + (255,))
        inner, r2 = gfx.gold_rim(img, (2, 2, w - 3, h - 3), 8, 4, bright=True)
    else:
        inner, r2 = gfx.gold_rim(img, box, 9, 4)
    gfx.button_face(img, inner, r2, name, lit=lit)
    x0, y0, x1, y1 = inner
    d = ImageDraw.Draw(img)
    # the tread: a bright edge along the top of the step
    d.rounded_rectangle([x0 + 2, y0 + 2, x1 - 2, y0 + 6], radius=2, fill=gfx.rc("gold", 1.0 if lit else 0.8))
    gfx.spread_bulbs(img, (x0 + 6, y0 + 12, x1 - 6, y1 - 6), 13, radius=2, lit=lit, skip=(x0 + 1, y0 + 8, x1 - 1, y0 + 62))
    cx = (x0 + x1) // 2
    # one size for every amount (the words have their own) and one for every
    # line under them, set by the widest, the amounts as big as the step allows
    amounts = [t[4] for t in TARGETS if t[4][0].isdigit()]
    size = min(gfx.fit_text(t, x1 - x0 - 10, 30, "cond") for t in (amounts if label in amounts else [label]))
    gfx.outlined_text(img, (cx, y0 + 29), label, size, fill=(255, 252, 215) if lit else (255, 255, 255), face_="cond",
         outline=gfx.rc(name, 0.02), width=2)
    # the line under it: thin outlined, in ink on the lit step so it holds its contrast
    ss = min(gfx.fit_text(t[5], x1 - x0 - 14, 11, "cond") for t in TARGETS)
    if lit:
        gfx.outlined_text(img, (cx, y0 + 52), sub, ss, fill=(60, 16, 0), face_="cond", outline=(255, 236, 170), width=1,
                          drop=False)
    else:
        gfx.outlined_text(img, (cx, y0 + 52), sub, ss, fill=gfx.rc("gold", 0.97), face_="cond", outline=gfx.rc(name, 0.02), width=1,
                          drop=False)
    return img


def target_screen(a, bg):
    scene = gfx.Scene(bg, WHO)
    # tall enough that the line under the title sits clear above the bottom row of bulbs
    heading, inner = gfx.plate(560, 108, "red", radius=18, t=(0.45, 0.06))
    gfx.spread_bulbs(heading, (inner[0] + 8, inner[1] + 8, inner[2] - 8, inner[3] - 8), 18, radius=2)
    gfx.shiny_text(heading, (276, 40), "PLAY TO WHICH TARGET?", 32, width=3)
    gfx.outlined_text(heading, (276, 71), "the first bank to reach it wins the game", 13, fill=(255, 255, 255), outline=gfx.INK,
                      width=2, drop=False)
    scene.paste(scene.over(heading, 40, 96), 40, 96)

    # the trophy on the left, where the climb leads
    cup = gfx.canvas(190, 200)
    # a spotlit disc behind it, with rays
    disc = gfx.canvas(190, 200)
    dd = ImageDraw.Draw(disc)
    dd.ellipse([22, 10, 168, 156], fill=gfx.rc("purple", 0.3) + (255,))
    dd.ellipse([26, 14, 164, 152], fill=gfx.rc("purple", 0.5) + (255,))
    gfx.rays(disc, (95, 83), 16, gfx.rc("purple", 0.75), alpha=255, spread=0.07)
    m = Image.new("L", (190, 200), 0)
    ImageDraw.Draw(m).ellipse([26, 14, 164, 152], fill=255)
    ring = gfx.canvas(190, 200)
    ImageDraw.Draw(ring).ellipse([22, 10, 168, 156], fill=gfx.rc("purple", 0.3) + (255,))
    ring.paste(disc, (0, 0), m)
    cup.alpha_composite(ring)
    cup.alpha_composite(art_turn.trophy(150, 160), (20, 8))
    pb = (22, 166, 167, 196)
    gfx.drop_shadow(cup, pb, 8, offset=(2, 2), blur=2)
    ib, r2 = gfx.gold_rim(cup, pb, 8, 3)
    gfx.fill_grad(cup, ib, "red", 0.5, 0.15, r2)
    gfx.outlined_text(cup, ((pb[0] + pb[2]) // 2, (pb[1] + pb[3]) // 2), "CLIMB TO WIN", 13, fill=(255, 250, 215),
                      outline=(60, 0, 10), width=2, drop=False)
    scene.paste(scene.over(cup, 18, 250), 18, 250)

    # the staircase; every step a button
    stairs = gfx.canvas(640, 480)
    regions = []
    for colour, asset, _, (x, y), label, sub, name in TARGETS:
        gfx.drop_shadow(stairs, (x, y, x + STEP_W - 1, FLOOR_Y), 9, offset=(4, 3), blur=4)
        stairs.alpha_composite(target_step(FLOOR_Y + 1 - y, label, sub, name), (x, y))
        regions.append((x + 1, y + 1 - TARGET_MAP[2], x + STEP_W - 2, FLOOR_Y - 1 - TARGET_MAP[2], colour))
    scene.paste(scene.over(stairs, 0, 0), 0, 0)
    a.bitmap(L.TARGET_SCREEN, P.indexed(scene.idx), WHO)
    a.bitmap(TARGET_MAP[0], region_map(640, 480 - TARGET_MAP[2], regions), WHO)
    for colour, asset, (lx, ly), (x, y), label, sub, name in TARGETS:
        # one size for all four (the largest reach): the rest is the screen
        lit = gfx.canvas(*TARGET_LIT_SIZE)
        lit.alpha_composite(target_step(FLOOR_Y + 1 - y, label, sub, name, lit=True), (x - lx, y - ly))
        a.bitmap(asset, scene.over(lit, lx, ly), WHO)


def build(a):
    bg = np.asarray(a.get(L.BACKDROP), dtype=np.uint8)

    window_choice(a, bg)
    splash(a, bg)
    title(a, bg)


def build_setup(a):
    """The set-up screens, a part of their own beside the screens before them."""
    bg = np.asarray(a.get(L.BACKDROP), dtype=np.uint8)
    mode_screen(a, bg)

    made = set()
    row_screen(a, bg, SEATS_ROW, 99, SEATS_LABEL, [2, 3, 4, 5, 6], [5, 6, 7, 8, 9], "HOW MANY PLAYERS?",
               ["two to six seats play in turn"], SEAT_LIT, made, "person")
    row_screen(a, bg, COMPS_ROW, 101, COMPS_LABEL, [0, 1, 2, 3, 4, 5], [10, 11, 12, 13, 14, 15],
               "HOW MANY COMPUTERS?", ["the computer plays the last seats;", "at least one seat stays human"],
               COMP_LIT, made, "monitor")
    target_screen(a, bg)

    a.bitmap(L.UNUSED, P.blank(8, 8), WHO)
