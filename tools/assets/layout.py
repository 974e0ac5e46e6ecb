# SPDX-License-Identifier: MIT
"""The asset file's objects: each one's number, kind and name, and the fixed
places where the game draws it.  This is the one place those are written:
the art modules take them from here, and the builder writes them as the C++
header asset_names.h (write_header) that the game takes them from.

An object is a palette 'P', a font 'F', a sample 'S' or a bitmap 'B'.  A
family (count > 1) is its first number and the ones after it.  `at` is where
the game draws it (x, y), `size` the size it must have (w, h), and `places`
its other places by name, for a picture drawn in more than one.

In the header, object NAME is `asset::NAME`, its place `NAME_X` and `NAME_Y`,
its size `NAME_W` and `NAME_H`, a family's length `NAME_COUNT`, and a place
by name PLACE `NAME_PLACE_X` and `NAME_PLACE_Y`.  Here it is `NAME`,
`NAME_AT`, `NAME_SIZE`, `NAME_COUNT` and `NAME_PLACE_AT`.
"""

import os
import sys

COUNT = 221   # objects 0..220


class Asset:
    def __init__(self, name, n, kind, at=None, size=None, count=1, places=None, note=""):
        self.name, self.n, self.kind = name, n, kind
        self.at, self.size, self.count = at, size, count
        self.places = places or {}
        self.note = note


def _offset(at, by):
    return (at[0] + by[0], at[1] + by[1])


# Places that several objects share, and places inside pictures.
KEYBOARD_PLACE, KEYBOARD_AREA = (25, 332), (320, 116)      # the keyboard, its hit map and the solved panel
GAME_AREA_PLACE, GAME_AREA = (160, 13), (466, 299)         # the interlude, the win dialog, the bandit's saved area
BOARD_PLACE, BOARD_AREA = (155, 180), (351, 101)           # the board, and the panels over it
STOP_PLACE, STOP_SIZE = (535, 206), (96, 100)              # the stop button in each of its forms
TILE_PITCH = (32, 37)                                      # from one board cell to the next, across and down
TILE_SIZE = (31, 27)                                       # a tile: its face and the gap left of it
HELP_ON_TITLE, HELP_IN_MENU = (85, 3), (82, 74)            # the help panel over the title screen and over the menu
HELP_MAP_OFFSET, HELP_PAGE_OFFSET = (28, 221), (12, 9)     # the topics' hit map and the pages inside the panel
TWO_CHOICES = (66, 333), (68, 195)                         # the window choice's buttons and the mode's
BONUS_AMOUNT_AT, GRAB_AMOUNT_AT = (315, 241), (305, 233)    # the amounts the game writes on those panels

_TABLE = [
    Asset("PALETTE", 0, "P"),
    Asset("GAME_SCREEN", 1, "B", at=(0, 0)),
    Asset("KEYBOARD_MAP", 2, "B", at=KEYBOARD_PLACE, size=KEYBOARD_AREA),
    Asset("LIT_POSITIONS", 3, "B", count=21, note="the light bar's lit positions 1..21, at y LIT_POSITIONS_Y"),
    Asset("TILES", 24, "B", count=26, size=TILE_SIZE, note="the face-up tiles A..Z"),
    Asset("FACE_DOWN", 50, "B", size=TILE_SIZE),
    Asset("PUZZLE_FONT", 51, "F"),
    Asset("TEXT_FONT", 52, "F"),
    Asset("KEYBOARD", 53, "B", at=KEYBOARD_PLACE, size=KEYBOARD_AREA),
    Asset("UNLIT_BAR", 54, "B", at=(164, 20), size=(444, 106)),
    Asset("SEAT_PANELS", 55, "B", count=6, note="seats 1..6; 61..66 the same lit, for the current seat"),
    Asset("CURRENT_SEAT_PANELS", 61, "B", count=6),
    Asset("STOP", 67, "B", at=STOP_PLACE, size=STOP_SIZE),
    Asset("STOP_MAP", 68, "B", at=STOP_PLACE, size=STOP_SIZE),
    Asset("BOARD", 69, "B", at=BOARD_PLACE, size=BOARD_AREA),
    Asset("BACKDROP", 70, "B", at=(0, 0), note="the pre-game and set-up screens' backdrop"),
    Asset("SPIN_SOUND", 71, "S"),
    Asset("MISS_SOUND", 72, "S"),
    Asset("HIT_SOUND", 73, "S"),
    Asset("GAME_MUSIC", 74, "S"),
    Asset("STOP_SOUND", 75, "S"),
    Asset("TURN_CLIPS", 76, "S", count=6, note="the announcer: seat n's turn"),
    Asset("KEEP_CLIPS", 82, "S", count=6, note="the announcer: seat n keeps the turn"),
    Asset("PLAY_LIT", 88, "B", at=(3, 363)),
    Asset("HELP_LIT", 89, "B", at=(219, 363)),
    Asset("CREDITS_LIT", 90, "B", at=(434, 363)),
    Asset("TITLE_MAP", 91, "B", at=(0, 368)),
    Asset("DIGIT_LIT", 92, "B", count=5, note="the lit buttons 2..6 of the seats and computer-seats rows"),
    Asset("SEATS_ROW", 97, "B", at=(200, 310)),
    Asset("SEATS_LABEL", 98, "B", at=(95, 197)),
    Asset("SEATS_MAP", 99, "B", at=(200, 310)),
    Asset("STOP_LIT", 100, "B", at=STOP_PLACE, size=STOP_SIZE),
    Asset("COMPUTERS_MAP", 101, "B", at=(170, 310)),
    Asset("COMPUTERS_LABEL", 102, "B", at=(92, 193)),
    Asset("COMPUTERS_ROW", 103, "B", at=(170, 310)),
    Asset("ZERO_LIT", 104, "B", note="the lit buttons 0 and 1 of the computer-seats row"),
    Asset("ONE_LIT", 105, "B"),
    Asset("COMPUTER_MARKER", 106, "B"),
    Asset("KEY_STRIP", 107, "B"),
    Asset("HOVER_KEYS", 108, "B", count=26, note="the keys lit under the pointer, A..Z"),
    Asset("POP_FRAMES", 134, "B", count=8),
    Asset("SPARKLE", 142, "B", count=5, size=TILE_SIZE, note="over a turning tile, wiped by the board"),
    Asset("SEAT_ARROW", 147, "B"),
    Asset("BAR_ARROW", 148, "B"),
    Asset("ARROW_COLUMN", 149, "B", at=(132, 13), size=(14, 300)),
    Asset("ARROW_STRIP", 150, "B", at=(159, 128), size=(450, 20), note="the lane of the bar's arrow, empty"),
    Asset("SOLVED_PANEL", 151, "B", at=KEYBOARD_PLACE, size=KEYBOARD_AREA),
    Asset("MISS_MARK", 152, "B", at=(296, 195), size=(70, 70)),
    Asset("POINTER", 153, "B"),
    Asset("POP_SOUND", 154, "S"),
    Asset("END_OF_TURN_SOUND", 155, "S"),
    Asset("SPARKLE_SOUND", 156, "S"),
    Asset("SOLVED_CLICK", 157, "S"),
    Asset("STAR", 158, "B", size=(15, 15)),
    Asset("TARGET_SCREEN", 159, "B", at=(0, 0)),
    Asset("TARGET_MAP", 160, "B", at=(0, 248)),
    Asset("TARGET_200000_LIT", 161, "B", at=(220, 353)),
    Asset("TARGET_500000_LIT", 162, "B", at=(22, 297)),
    Asset("NO_LIMIT_LIT", 163, "B", at=(415, 297)),
    Asset("TARGET_60000_LIT", 164, "B", at=(220, 243)),
    Asset("WIN_DIALOG", 165, "B", at=GAME_AREA_PLACE, size=GAME_AREA),
    Asset("WIN_DIALOG_MAP", 166, "B", at=(215, 206), size=(372, 84)),
    Asset("WINNER_BANNERS", 167, "B", count=6, at=(332, 58), note="seat n's banner"),
    Asset("CLICK", 173, "S"),
    Asset("LOGO", 174, "B", at=(62, 138)),
    Asset("BANDIT", 175, "B", at=(265, 18)),
    Asset("BANDIT_HEAD", 176, "B", at=(361, 73), places={"UP": (361, 68)}),
    Asset("BANDIT_SOUND", 177, "S"),
    Asset("BOUNCE_PANEL", 178, "B", at=BOARD_PLACE),
    Asset("HOP_SOUND", 179, "S"),
    Asset("FEATURE_SOUND", 180, "S"),
    Asset("REVEAL_PANEL", 181, "B", at=BOARD_PLACE),
    Asset("UNUSED", 182, "B"),
    Asset("MODE_HEADING", 183, "B", at=(20, 128)),
    Asset("MODE_1", 184, "B", at=TWO_CHOICES[1]),
    Asset("MODE_1_LIT", 185, "B", at=TWO_CHOICES[1]),
    Asset("MODE_2", 186, "B", at=(381, 195)),
    Asset("MODE_2_LIT", 187, "B", at=(381, 195)),
    Asset("TWO_CHOICE_MAP", 188, "B", places={"WINDOW": TWO_CHOICES[0], "MODE": TWO_CHOICES[1]}),
    Asset("STOP_AUTO", 189, "B", at=STOP_PLACE, size=STOP_SIZE),
    Asset("DOUBLE_PANEL", 190, "B", at=BOARD_PLACE),
    Asset("GRAB_PANEL", 191, "B", at=BOARD_PLACE),
    Asset("BONUS_PANEL", 192, "B", at=BOARD_PLACE),
    Asset("TITLE_BAR", 193, "B", at=(0, 366)),
    Asset("HELP_PANEL", 194, "B", at=HELP_ON_TITLE, places={"MENU": HELP_IN_MENU}),
    Asset("HELP_MAP", 195, "B", at=_offset(HELP_ON_TITLE, HELP_MAP_OFFSET),
          places={"MENU": _offset(HELP_IN_MENU, HELP_MAP_OFFSET)}),
    Asset("HELP_PAGES", 196, "B", count=7, at=_offset(HELP_ON_TITLE, HELP_PAGE_OFFSET), places={"MENU": _offset(HELP_IN_MENU, HELP_PAGE_OFFSET)}),
    Asset("MODE_1_NOTE", 203, "B", at=(36, 313)),
    Asset("MODE_2_NOTE", 204, "B", at=(376, 313)),
    Asset("CREDITS", 205, "B", at=(390, 21)),
    Asset("SPLASH", 206, "B", at=(86, 126), size=(468, 310)),
    Asset("INTERLUDE", 207, "B", at=GAME_AREA_PLACE, size=GAME_AREA),
    Asset("MENU_MAP", 208, "B", at=(562, 405), size=(64, 46)),
    Asset("MENU_PANEL", 209, "B", at=(86, 22)),
    Asset("MENU_PANEL_MAP", 210, "B", at=(86, 22)),
    Asset("MENU_BACKDROP", 211, "B", at=(0, 0)),
    Asset("MENU_BUTTON", 212, "B", at=(549, 391), size=(80, 64)),
    Asset("MENU_BUTTON_LIT", 213, "B", at=(549, 391), size=(80, 64)),
    Asset("WINDOWED", 214, "B", at=TWO_CHOICES[0]),
    Asset("WINDOWED_LIT", 215, "B", at=TWO_CHOICES[0]),
    Asset("FULL_SCREEN", 216, "B", at=(379, 333)),
    Asset("FULL_SCREEN_LIT", 217, "B", at=(379, 333)),
    Asset("WINDOW_HEADING", 218, "B", at=(136, 124)),
    Asset("FANFARE", 219, "S", note="a puzzle solved, a game won"),
    Asset("END_OF_TURN_PANEL", 220, "B", at=BOARD_PLACE),
]

# Places of the game's that are not an object's own.
PLACES = {
    "LIT_POSITIONS_Y": 21,               # every lit position's picture, at its own x
    "BAR_ARROW_Y": 129,                  # the bar's arrow, at its position's x
    "SEAT_ARROW_X": 134,                 # the seats' arrow, at its seat's y
    "SEAT_PANELS_X": 26,                 # the seat panels, at their seat's y
    "COMPUTER_MARKER_X": 6,              # the computer marker, at its seat's y
    "TILE_PITCH_X": TILE_PITCH[0],
    "TILE_PITCH_Y": TILE_PITCH[1],
    # the area that the interlude, the win dialog and the bandit scene cover,
    # and that the snapshot taken before them puts back
    "GAME_AREA_X": GAME_AREA_PLACE[0],
    "GAME_AREA_Y": GAME_AREA_PLACE[1],
    "GAME_AREA_W": GAME_AREA[0],
    "GAME_AREA_H": GAME_AREA[1],
    # where the game writes the amounts on the bonus and grab-bonus panels
    "BONUS_AMOUNT_X": BONUS_AMOUNT_AT[0],
    "BONUS_AMOUNT_Y": BONUS_AMOUNT_AT[1],
    "GRAB_AMOUNT_X": GRAB_AMOUNT_AT[0],
    "GRAB_AMOUNT_Y": GRAB_AMOUNT_AT[1],
}


def _check():
    seen = {}
    for a in _TABLE:
        for n in range(a.n, a.n + a.count):
            if n in seen:
                raise SystemExit(f"asset layout: object {n} is both {seen[n]} and {a.name}")
            seen[n] = a.name
    missing = [n for n in range(COUNT) if n not in seen]
    if missing:
        raise SystemExit(f"asset layout: objects without a name: {missing}")
    return seen


_NAME_OF = _check()
BY_NUMBER = {}
for _a in _TABLE:
    globals()[_a.name] = _a.n
    if _a.at:
        globals()[_a.name + "_AT"] = _a.at
    if _a.size:
        globals()[_a.name + "_SIZE"] = _a.size
    if _a.count > 1:
        globals()[_a.name + "_COUNT"] = _a.count
    for _place, _xy in _a.places.items():
        globals()[f"{_a.name}_{_place}_AT"] = _xy
    for _n in range(_a.n, _a.n + _a.count):
        BY_NUMBER[_n] = _a


def kind_of(n):
    """What object n must be: 'P' palette, 'F' font, 'S' sample, 'B' bitmap."""
    return BY_NUMBER[n].kind


def size_of(n):
    """The size (w, h) object n must have, or None."""
    return BY_NUMBER[n].size


def header():
    """asset_names.h: the objects' names and places for the game."""
    out = ["// The asset file's objects by name, and the places where the game draws them.", "// Written by the asset builder from tools/assets/layout.py; change them there.",
           "#ifndef QUORV_ASSET_NAMES_H",
           "#define QUORV_ASSET_NAMES_H",
           "",
           "namespace game::asset {",
           "",
           f"constexpr int COUNT = {COUNT};",
           ""]
    for a in _TABLE:
        parts = [f"{a.name} = {a.n}"]
        if a.count > 1:
            parts.append(f"{a.name}_COUNT = {a.count}")
        if a.at:
            parts += [f"{a.name}_X = {a.at[0]}", f"{a.name}_Y = {a.at[1]}"]
        if a.size:
            parts += [f"{a.name}_W = {a.size[0]}", f"{a.name}_H = {a.size[1]}"]
        for place, (x, y) in a.places.items():
            parts += [f"{a.name}_{place}_X = {x}", f"{a.name}_{place}_Y = {y}"]
        note = f"   // {a.note}" if a.note else ""
        out.append(f"constexpr int {', '.join(parts)};{note}")
    out.append("")
    for name, value in PLACES.items():
        out.append(f"constexpr int {name} = {value};")
    kinds = "".join(kind_of(n) for n in range(COUNT))
    out += ["",
            "// Object n's kind: 'P' palette, 'F' font, 'S' sample, 'B' bitmap.",
            f"constexpr char KINDS[COUNT + 1] = \"{kinds}\";",
            "",
            "}  // namespace game::asset",
            "",
            "#endif",
            ""]
    return "\n".join(out)


def write_header(path):
    """Writes the header, leaving the file alone when it holds the same (so
    that nothing that includes it builds again)."""
    text = header()
    try:
        with open(path) as f:
            if f.read() == text:
                return
    except OSError:
        pass
    tmp = path + ".part"
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, path)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit("usage: layout.py HEADER")
    write_header(sys.argv[1])
