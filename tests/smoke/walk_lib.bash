# SPDX-License-Identifier: MIT
# Steps of the real-window tests that start the game their own way (from an
# installed tree, through a link, as another user): an X server of their own,
# the walk through the screens before play to the first puzzle, and reading
# the puzzle rotation out of a state file.  Sourced after lib.bash.

# The game is ended with SIGKILL before its X server goes: a game asked to end
# (SIGTERM) whose X server then goes away can hang for good in the library's
# exit handler.
walk_cleanup() {
    [ -n "$GAME_PID" ] && kill -KILL "$GAME_PID" 2>/dev/null
    GAME_PID=""
    smoke_cleanup
}
trap walk_cleanup EXIT

# A private X server on a display number nobody holds (Xvfb picks it).
# shellcheck disable=SC2034  # XVFB_PID is for the scripts
private_x() {
    local number_file="$SMOKE_OUT/display" i
    rm -f "$number_file"
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
    XVFB_PID=$!
    for i in $(seq 1 100); do
        if [ -s "$number_file" ]; then
            DISPLAY=":$(cat "$number_file")"
            export DISPLAY
            xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        fi
        sleep 0.05
    done
    fail "Xvfb did not start"
}

# Pixels that differ between two screenshots.
screens_differ() { compare -metric AE "$1" "$2" null: 2>&1 | sed 's/[^0-9].*//' || true; }

# Wait (up to $1 seconds) for a new screen, one of many colours that differs
# in most places from what shows now, then click it at ($2, $3).
click_on_next_screen() {
    local limit=$1 x=$2 y=$3 i prev cur
    prev=$(shot walk-before)
    for i in $(seq 1 $((limit * 4))); do
        sleep 0.25
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended early: $(cat "$SMOKE_OUT/game.log")"
        cur=$(shot walk-now)
        if [ "$(colours "$cur")" -gt 50 ] && [ "$(screens_differ "$prev" "$cur")" -gt 60000 ]; then
            sleep 0.8
            click_at "$x" "$y"
            return 0
        fi
    done
    fail "no new screen within $limit s (last seen: $cur)"
}

# The clicks from the splash to the first puzzle: past the splash (away from
# its link), a window, play, mode 1, two seats, no computer seat, target
# 60000; and the seconds after which each screen takes its click when it is
# given by the clock alone (the screens take the same time every run).
WALK_CLICKS=("320 348" "163 378" "104 410" "165 240" "222 332" "192 332" "270 405")
WALK_DELAYS=(2.0 5.5 5.2 2.7 2.7 2.7 2.7)

# The walk watching the screen: each click once its screen is up.  The first
# puzzle starts when the state file $1 changes (up to 20 s after the last
# set-up screen).
# shellcheck disable=SC2086  # each click is two words, x and y
walk_to_first_puzzle() {
    local state=$1 before i
    before=$(stat -c '%i %Y %s' "$state" 2>/dev/null || echo none)
    sleep "${WALK_DELAYS[0]}"
    click_at ${WALK_CLICKS[0]}
    for i in 1 2 3 4 5 6; do
        click_on_next_screen 15 ${WALK_CLICKS[i]}
    done
    for i in $(seq 1 200); do
        [ "$(stat -c '%i %Y %s' "$state" 2>/dev/null || echo none)" != "$before" ] && return 0
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its first puzzle: $(cat "$SMOKE_OUT/game.log")"
        sleep 0.1
    done
    fail "the first puzzle never wrote the state file $state"
}

# The same walk by the clock alone, for many games side by side.
# shellcheck disable=SC2086  # each click is two words, x and y
blind_walk() {
    local i
    for i in 0 1 2 3 4 5 6; do
        sleep "${WALK_DELAYS[i]}"
        click_at ${WALK_CLICKS[i]}
    done
}

# The slot the state file's marker stands at, or "none" / "several: a b ..."
# when it does not hold exactly one; $2 is the marker colour (palette index).
marker_slot() {
    python3 - "$1" "$2" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
w, h = struct.unpack_from("<ii", data, 18)
row = (w + 3) & ~3
line = data[offset + (h - 2) * row: offset + (h - 2) * row + w]   # picture row 1 (bottom-up file)
slots = [x for x in range(1, 42) if line[x] == int(sys.argv[2])]
print(slots[0] if len(slots) == 1 else ("none" if not slots else "several: " + " ".join(map(str, slots))))
EOF
}

# The marker colour: the one pixel of row 1 of the shipped state file $1
# (which stands at slot 1) that differs from its background.
marker_colour() {
    python3 - "$1" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
w, h = struct.unpack_from("<ii", data, 18)
row = (w + 3) & ~3
line = data[offset + (h - 2) * row: offset + (h - 2) * row + w]
print(line[1])
EOF
}
