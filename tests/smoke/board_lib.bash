# SPDX-License-Identifier: MIT
# What a smoke test reads off the game screen by the layout tables the build
# writes beside the program: the seat whose turn arrow is lit, the blank keys,
# and where a letter's key is.  Sourced after lib.bash.
# shellcheck shell=bash
LAYOUT="$(dirname "$QUORV_BIN")/layout.json"
[ -f "$LAYOUT" ] || fail "no layout tables beside the program ($LAYOUT)"

# What a screenshot shows: the seat whose turn arrow is lit (0 for none) and
# the letters whose keys are blank, e.g. "2 AZ".
look() {
    convert "$1" ppm:- | python3 -c '
import json, sys
keys = json.load(open(sys.argv[1]))["keys"]
data = sys.stdin.buffer.read()
fields, at = [], 0
while len(fields) < 4:                       # P6 width height maxval
    while data[at:at + 1].isspace(): at += 1
    start = at
    while not data[at:at + 1].isspace(): at += 1
    fields.append(data[start:at])
at += 1
width = int(fields[1])
def rgb(x, y):
    o = at + 3 * (y * width + x)
    return data[o], data[o + 1], data[o + 2]
def gold(c): return c[0] > 200 and c[1] > 150 and c[2] < 130
seat, most = 0, 30
for s in range(1, 7):                        # the turn arrows, right of the seat panels
    y0 = 14 + 50 * (s - 1)
    count = sum(gold(rgb(x, y)) for x in range(134, 146) for y in range(y0, y0 + 26))   # the arrow lane
    if count > most: seat, most = s, count
blank = ""
for k in keys:
    x1, y1, x2, y2 = k["blank"]
    if all(rgb(x, y) == (0, 0, 0) for x in range(x1, x2 + 1) for y in range(y1, y2 + 1)):
        blank += k["letter"]
print(seat, blank or "-")
' "$LAYOUT"
}

# Where a letter's key is (the seed point of its region).
key_point() {
    python3 -c '
import json, sys
for k in json.load(open(sys.argv[1]))["keys"]:
    if k["letter"] == sys.argv[2]: print(*k["seed"])
' "$LAYOUT" "$1"
}
