"""Pictures of the screens before play and of the in-game menu: splash,
window choice, title with help and credits, the four set-up screens, the menu.

Every hit map here is painted from the same button places as the visible
buttons (the tables below), so the two cannot drift apart."""

import numpy as np
from PIL import ImageDraw

import art_common
import gfx
import palette as P

WHO = "screens"

RED = (200, 30, 50)
BLUE = (30, 70, 200)
GREEN = (20, 150, 60)
PURPLE = (120, 40, 190)
ORANGE = (220, 110, 10)

# Two-choice buttons (window choice and mode): 195x90, the right one 313 to the right.
CHOICE_W, CHOICE_H, CHOICE_GAP = 195, 90, 313

# Title buttons: lit pictures at these places; the hit map 91 is drawn at (0, 368).
TITLE_BUTTONS = [  # key colour, asset, x, y, label, colour
    (2, 88, 3, 363, "PLAY", RED),
    (3, 89, 219, 363, "HELP", BLUE),
    (4, 90, 434, 363, "CREDITS", PURPLE),
]
TITLE_W, TITLE_H = 203, 100
TITLE_MAP = (91, 0, 368)

# Help topics: hit map 195 (7 regions), relative to the help panel 194.
HELP_TOPICS = [
    "HOW A TURN GOES", "THE LIGHT BAR", "SPECIAL LIGHTS", "THE KEYBOARD",
    "SEATS & COMPUTERS", "MONEY & TARGET", "MENU, F1 & ESC",
]
HELP_PANEL_W, HELP_PANEL_H = 470, 355
HELP_MAP_OFF = (28, 221)      # where 195 sits in the panel
HELP_PAGE_OFF = (12, 9)       # where the pages 196..202 sit in the panel
HELP_PAGE_W, HELP_PAGE_H = 446, 205
TOPIC_W, TOPIC_H, TOPIC_COLS, TOPIC_DX, TOPIC_DY = 203, 28, 2, 211, 32

HELP_TEXT = [
    "A turn starts with a spin of the light bar. Stop it with the big STOP button: the value under the "
    "light goes into the pot. Then pick a letter on the keyboard. If the letter is in the puzzle, every tile "
    "with it turns over and the whole pot goes into your bank, and you spin again. If it is not, the turn "
    "passes to the next seat and the pot stays for the next player who finds a letter.",
    "Twenty-one lights run along the top of the screen. Most carry a money value: 100, 200, 400, 500, 600, "
    "800, 1000, 2000 or 4000. Stop the bar with the STOP button at the right moment. In mode 2 the bar stops "
    "by itself for everybody.",
    "LOSE A TURN (5000 into the pot, next seat spins)  DOUBLE: the pot doubles.  BONUS: a random bonus joins "
    "the pot.  GRAB BONUS: a random amount is won or lost straight from your bank.  BOUNCE: the light hops "
    "about and lands somewhere else.  BANDIT: the pot is stolen.  REVEAL: a free letter, worth nothing.",
    "The keyboard holds the 26 letters, A to J, K to S and T to Z. Click a letter to pick it. A letter that has "
    "been picked goes dark for the rest of the puzzle and cannot be picked again. When every letter of the "
    "puzzle shows, the puzzle is solved: click to go on to the next one.",
    "Two to six seats play in turn; the seat with the arrow plays. The last seats can be played by the "
    "computer: they carry a small screen beside their name. The computer spins and picks by itself; change "
    "how well it plays in the menu.",
    "The pot collects every stop. A letter found pays the whole pot, however many tiles it turns, to the seat "
    "that found it. The first bank to reach the target chosen before play wins. Then play on without a limit "
    "or start a new game.",
    "The MENU button (bottom right) opens the menu: announcer voice on or off, the computer's skill, this "
    "help, a new game, or quit. Hold F1 to silence the announcer for the rest of the game. Hold Escape at any "
    "time to leave the game.",
]

# Set-up screens.
SEAT_BUTTON = 44
SEAT_PITCH = 48
SEATS_ROW = (97, 200, 310)        # row picture and its place; hit map 99 at the same place
COMPS_ROW = (103, 170, 310)       # hit map 101 at the same place
SEAT_LIT = {2: 92, 3: 93, 4: 94, 5: 95, 6: 96}   # lit button showing this digit
COMP_LIT = {0: 104, 1: 105, 2: 92, 3: 93, 4: 94, 5: 95}

TARGET_W, TARGET_H = 194, 66
TARGETS = [  # key colour, lit asset, x, y, label
    (1, 164, 220, 243, "60 000"),
    (2, 161, 220, 353, "200 000"),
    (3, 162, 22, 297, "500 000"),
    (4, 163, 415, 297, "NO LIMIT"),
]
TARGET_MAP = (160, 0, 248)


def q(img, masked=False):
    return P.quantize(img, masked=masked)


def heading(w, h, line1, line2=None, size=30):
    img = gfx.canvas(w, h)
    gfx.panel(img, (4, 4, w - 8, h - 8), (120, 20, 40), (50, 4, 20), edge=(255, 210, 80), edge_width=3, radius=14)
    if line2:
        gfx.text(img, ((w - 4) // 2, h // 2 - 14), line1, size, fill=(255, 230, 120), outline=(60, 10, 0))
        gfx.text(img, ((w - 4) // 2, h // 2 + 16), line2, size // 2 + 2, fill=(255, 255, 255))
    else:
        gfx.text(img, ((w - 4) // 2, (h - 4) // 2), line1, size, fill=(255, 230, 120), outline=(60, 10, 0))
    return img


def two_choice_map():
    """188: hidd2 on the left button, hidd3 on the right one."""
    data = np.zeros((CHOICE_H, CHOICE_GAP + CHOICE_W), dtype=np.uint8)
    data[:, 0:CHOICE_W] = P.KEY[2]
    data[:, CHOICE_GAP:CHOICE_GAP + CHOICE_W] = P.KEY[3]
    return P.indexed(data)


def splash():
    w, h = 468, 310
    img = gfx.canvas(w, h)
    gfx.panel(img, (0, 0, w - 6, h - 6), (60, 20, 110), (20, 6, 50), edge=(255, 210, 80), edge_width=4, radius=18)
    gfx.bulbs(img, (10, 10, w - 16, h - 16), spacing=16, radius=3, on=(255, 240, 160))
    gfx.text(img, (w // 2 - 3, 100), "QUORV", 86, fill=(255, 215, 70), face="serif", outline=(90, 30, 0),
             outline_width=4)
    gfx.text(img, (w // 2 - 3, 170), "THE LETTER GAME SHOW", 22, fill=(255, 255, 255), outline=(40, 0, 60))
    gfx.text(img, (w // 2 - 3, 222), "click to begin", 16, fill=(230, 210, 255), face="sans")
    # the link, inside 238 < x <= 402 and 411 < y <= 422 on the screen
    lx0, ly0 = 239 - 86, 412 - 126
    d = ImageDraw.Draw(img)
    gfx.text(img, (lx0 + 82, ly0 + 5), "visit the quorv web page", 12, fill=(140, 220, 255), face="sans",
             shadow=None)
    d.line([(lx0 + 2, ly0 + 11), (lx0 + 161, ly0 + 11)], fill=(140, 220, 255))
    return q(img, masked=True)


def build(a):
    # --- window choice -------------------------------------------------
    a.bitmap(218, q(heading(368, 150, "HOW DO YOU", "WANT TO WATCH THE SHOW?", size=34)), WHO)
    a.bitmap(214, q(gfx.button(CHOICE_W, CHOICE_H, "WINDOW", BLUE)), WHO)
    a.bitmap(215, q(gfx.button(CHOICE_W, CHOICE_H, "WINDOW", BLUE, lit=True)), WHO)
    a.bitmap(216, q(gfx.button(CHOICE_W, CHOICE_H, "FULL\nSCREEN", RED, size=24)), WHO)
    a.bitmap(217, q(gfx.button(CHOICE_W, CHOICE_H, "FULL\nSCREEN", RED, lit=True, size=24)), WHO)
    a.bitmap(188, two_choice_map(), WHO)

    # --- splash and title ----------------------------------------------
    a.bitmap(206, splash(), WHO)
    logo = gfx.canvas(516, 200)
    gfx.text(logo, (258, 80), "QUORV", 120, fill=(255, 215, 70), face="serif", outline=(90, 30, 0), outline_width=5)
    gfx.text(logo, (258, 168), "THE LETTER GAME SHOW", 28, fill=(255, 255, 255), outline=(60, 0, 90))
    a.bitmap(174, q(logo, masked=True), WHO)

    bar = gfx.canvas(640, 114)
    gfx.vgrad(bar, (0, 0, 639, 113), (40, 10, 70, 255), (10, 2, 24, 255))
    tmap = np.zeros((110, 640), dtype=np.uint8)
    for colour, asset, x, y, label, base in TITLE_BUTTONS:
        bar.alpha_composite(gfx.button(TITLE_W, TITLE_H, label, base), (x, y - 366))
        a.bitmap(asset, q(gfx.button(TITLE_W, TITLE_H, label, base, lit=True)), WHO)
        y0 = max(0, y - TITLE_MAP[2])
        tmap[y0:y - TITLE_MAP[2] + TITLE_H - 8, x + 2:x + TITLE_W - 7] = P.KEY[colour]
    a.bitmap(193, q(bar), WHO)
    a.bitmap(TITLE_MAP[0], P.indexed(tmap), WHO)

    # help panel, topic map and pages
    panel = gfx.canvas(HELP_PANEL_W, HELP_PANEL_H)
    gfx.panel(panel, (0, 0, HELP_PANEL_W - 6, HELP_PANEL_H - 6), (20, 30, 90), (8, 10, 40), edge=(255, 210, 80),
              edge_width=4, radius=14)
    hmap = np.zeros((4 * TOPIC_DY, TOPIC_COLS * TOPIC_DX), dtype=np.uint8)
    for t, label in enumerate(HELP_TOPICS):
        r, c = divmod(t, TOPIC_COLS)
        x, y = HELP_MAP_OFF[0] + c * TOPIC_DX, HELP_MAP_OFF[1] + r * TOPIC_DY
        panel.alpha_composite(gfx.button(TOPIC_W, TOPIC_H, label, (40, 80, 190), size=12, radius=8), (x, y))
        hmap[r * TOPIC_DY:r * TOPIC_DY + TOPIC_H - 6, c * TOPIC_DX:c * TOPIC_DX + TOPIC_W - 5] = P.KEY[10 + t]
    gfx.text(panel, (HELP_PANEL_W // 2 - 3, 110), "HELP", 44, fill=(255, 220, 90), outline=(60, 20, 0))
    gfx.text(panel, (HELP_PANEL_W // 2 - 3, 160), "point at a topic below", 16, fill=(220, 230, 255), face="sans")
    a.bitmap(194, q(panel), WHO)
    a.bitmap(195, P.indexed(hmap), WHO)
    for t, body in enumerate(HELP_TEXT):
        page = gfx.canvas(HELP_PAGE_W, HELP_PAGE_H)
        gfx.panel(page, (0, 0, HELP_PAGE_W - 5, HELP_PAGE_H - 5), (250, 245, 225), (225, 215, 180),
                  edge=(200, 150, 40), edge_width=3, radius=10, shadow=False)
        gfx.text(page, (HELP_PAGE_W // 2, 18), HELP_TOPICS[t], 16, fill=(140, 20, 40), shadow=None)
        y = 38
        for line in gfx.wrap(body, HELP_PAGE_W - 30, 12, "sans"):
            gfx.text(page, (14, y), line, 12, fill=(20, 20, 50), face="sans", anchor="la", shadow=None)
            y += 15
        a.bitmap(196 + t, q(page), WHO)

    credits = gfx.canvas(200, 56)
    gfx.panel(credits, (0, 0, 194, 50), (120, 40, 180), (50, 10, 90), edge=(255, 210, 80), edge_width=3, radius=8,
              shadow=False)
    a.bitmap(205, q(credits), WHO)

    # --- set-up screens ----------------------------------------------------
    a.bitmap(183, q(heading(600, 60, "CHOOSE THE GAME MODE", size=30)), WHO)
    a.bitmap(184, q(gfx.button(CHOICE_W, CHOICE_H, "MODE 1", GREEN)), WHO)
    a.bitmap(185, q(gfx.button(CHOICE_W, CHOICE_H, "MODE 1", GREEN, lit=True)), WHO)
    a.bitmap(186, q(gfx.button(CHOICE_W, CHOICE_H, "MODE 2", ORANGE)), WHO)
    a.bitmap(187, q(gfx.button(CHOICE_W, CHOICE_H, "MODE 2", ORANGE, lit=True)), WHO)
    for n, (line1, line2) in ((203, ("YOU STOP THE BAR", "with the STOP button")),
                              (204, ("THE BAR STOPS", "by itself for everybody"))):
        im = gfx.canvas(260, 70)
        gfx.text(im, (130, 22), line1, 18, fill=(255, 230, 120), outline=(40, 10, 0))
        gfx.text(im, (130, 48), line2, 14, fill=(255, 255, 255), face="sans")
        a.bitmap(n, q(im, masked=True), WHO)

    def label(text1, text2):
        im = gfx.canvas(456, 90)
        gfx.panel(im, (0, 0, 450, 84), (120, 20, 40), (50, 4, 20), edge=(255, 210, 80), edge_width=3, radius=14)
        gfx.text(im, (225, 30), text1, 26, fill=(255, 230, 120), outline=(60, 10, 0))
        gfx.text(im, (225, 62), text2, 15, fill=(255, 255, 255), face="sans")
        return q(im, masked=True)

    a.bitmap(98, label("HOW MANY PLAYERS?", "two to six seats"), WHO)
    a.bitmap(102, label("COMPUTER PLAYERS?", "the last seats are played by the computer"), WHO)

    def digit_button(d, lit):
        return gfx.button(SEAT_BUTTON + 4, SEAT_BUTTON + 6, str(d), (30, 90, 200), lit=lit, size=26, radius=10)

    for digit, asset in SEAT_LIT.items():
        a.bitmap(asset, q(digit_button(digit, True).resize((SEAT_BUTTON, SEAT_BUTTON)), masked=True), WHO)
    for digit in (0, 1):
        a.bitmap(COMP_LIT[digit], q(digit_button(digit, True).resize((SEAT_BUTTON, SEAT_BUTTON)), masked=True), WHO)

    def row(digits, asset_map):
        im = gfx.canvas(SEAT_PITCH * (len(digits) - 1) + SEAT_BUTTON, SEAT_BUTTON)
        hm = np.zeros((SEAT_BUTTON, im.width), dtype=np.uint8)
        for n, (digit, colour) in enumerate(digits):
            im.alpha_composite(digit_button(digit, False).resize((SEAT_BUTTON, SEAT_BUTTON)), (n * SEAT_PITCH, 0))
            hm[2:SEAT_BUTTON - 3, n * SEAT_PITCH + 2:n * SEAT_PITCH + SEAT_BUTTON - 3] = P.KEY[colour]
        return q(im, masked=True), P.indexed(hm)

    seats_pic, seats_map = row([(d, 3 + d) for d in range(2, 7)], SEAT_LIT)
    a.bitmap(97, seats_pic, WHO)
    a.bitmap(99, seats_map, WHO)
    comps_pic, comps_map = row([(d, 10 + d) for d in range(0, 6)], COMP_LIT)
    a.bitmap(103, comps_pic, WHO)
    a.bitmap(101, comps_map, WHO)

    target = art_common.stage()
    target.alpha_composite(heading(560, 70, "PLAY TO WHICH TARGET?", size=32), (40, 120))
    tmap = np.zeros((480 - TARGET_MAP[2], 640), dtype=np.uint8)
    for colour, asset, x, y, text in TARGETS:
        target.alpha_composite(gfx.button(TARGET_W, TARGET_H, text, (30, 120, 60), size=24), (x, y))
        a.bitmap(asset, q(gfx.button(TARGET_W, TARGET_H, text, (30, 120, 60), lit=True, size=24)), WHO)
        y0 = max(0, y - TARGET_MAP[2])
        tmap[y0:y - TARGET_MAP[2] + TARGET_H - 8, x + 2:x + TARGET_W - 7] = P.KEY[colour]
    a.bitmap(159, q(target), WHO)
    a.bitmap(TARGET_MAP[0], P.indexed(tmap), WHO)

    # --- in-game menu (simple until the menu is built) --------------------
    a.bitmap(211, q(art_common.stage()), WHO)
    menu = gfx.canvas(468, 430)
    gfx.panel(menu, (0, 0, 462, 424), (30, 20, 90), (10, 6, 40), edge=(255, 210, 80), edge_width=4, radius=16)
    gfx.text(menu, (231, 30), "MENU", 34, fill=(255, 220, 90), outline=(60, 20, 0))
    a.bitmap(209, q(menu), WHO)
    a.bitmap(210, P.blank(468, 430), WHO)
    a.bitmap(182, P.blank(8, 8), WHO)
