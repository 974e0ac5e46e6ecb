# SPDX-License-Identifier: MIT
# Shared steps of the real-window smoke tests: a private X server (Xvfb), the
# game installed in a temporary directory, clicks and keys by xdotool, and
# screenshots.  Sourced by the scripts beside it, which are called as
#   script.sh PATH-TO-QUORV OUTPUT-DIR
set -euo pipefail

QUORV_BIN=$(readlink -f "$1")
SMOKE_OUT=${2:-smoke-out}
mkdir -p "$SMOKE_OUT"
SMOKE_OUT=$(readlink -f "$SMOKE_OUT")
GAME_DIR=$(mktemp -d)
SMOKE_TMP=$(mktemp -d)
XVFB_PID=""
GAME_PID=""

smoke_cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$GAME_DIR" "$SMOKE_TMP"
}
trap smoke_cleanup EXIT

fail() { echo "SMOKE FAIL: $*" >&2; exit 1; }

# A private X server on a display number that nobody holds: Xvfb picks a free
# one itself and writes it to a descriptor once it takes connections, so two
# test runs on one machine never meet on one display.  May be called again
# after the server has gone.  The server does not reset when its last client
# leaves, so that a game started just after another one ended finds it.
start_x() {
    local number_file="$SMOKE_TMP/display" i
    : >"$number_file"
    Xvfb -displayfd 3 -noreset -screen 0 800x600x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    XVFB_PID=$!
    for i in $(seq 1 200); do
        if grep -qx '[0-9][0-9]*' "$number_file"; then
            DISPLAY=":$(cat "$number_file")"
            export DISPLAY
            xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended before it took connections"
        sleep 0.05
    done
    fail "Xvfb did not take connections on ${DISPLAY:-any display}"
}

# The game as installed: the program with its asset and state files beside it.
install_game() {
    cp "$QUORV_BIN" "$GAME_DIR/quorv"
    cp "$(dirname "$QUORV_BIN")/quorv.dat" "$GAME_DIR/"
    cp "$(dirname "$QUORV_BIN")/quorvelin.bmp" "$GAME_DIR/"
}

# Start the game with the command given, from the working folder $1; the
# window must show within 10 s.
start_game_in() {
    local folder=$1
    shift
    (cd "$folder" && exec "$@") >"$SMOKE_OUT/game.log" 2>&1 &
    GAME_PID=$!
    local i
    for i in $(seq 1 200); do
        xdotool search --name '^quorv$' >/dev/null 2>&1 && return 0
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window appeared: $(cat "$SMOKE_OUT/game.log")"
        sleep 0.05
    done
    fail "no game window"
}

start_game() { start_game_in "$GAME_DIR" ./quorv; }

# Wait for the lanes run side by side (their processes in pids, their names
# in names, each one's output in $RUNS_TOP/NAME.out), show what each said,
# and fail with $1 when any of them failed.
# shellcheck disable=SC2154  # pids and names are the caller's
wait_lanes() {
    local n failed=0
    for n in "${!pids[@]}"; do
        wait "${pids[$n]}" || failed=1
        cat "$RUNS_TOP/${names[$n]}.out"
    done
    [ "$failed" = 0 ] || fail "$1"
}

# Wait up to $1 seconds for the game to end; its exit status (or "timeout")
# is left in GAME_STATUS.  Call it directly, not in $(...): a subshell cannot
# wait for the game, which is not its child.
GAME_STATUS=""
# shellcheck disable=SC2034  # GAME_STATUS is for the scripts
wait_game_exit() {
    local limit=$1 i
    GAME_STATUS="timeout"
    for i in $(seq 1 $((limit * 10))); do
        if ! kill -0 "$GAME_PID" 2>/dev/null; then
            GAME_STATUS=0
            wait "$GAME_PID" || GAME_STATUS=$?
            GAME_PID=""
            return 0
        fi
        sleep 0.1
    done
}

# The shared memory segments there are now, to be told apart from those a
# game started after this makes (a segment left by an earlier program may
# carry the same process number as its maker).
shm_snapshot() {
    SHM_BEFORE=" $(ipcs -m -p | awk '$1 ~ /^[0-9]+$/ { print $1 }' | tr '\n' ' ') "
}

# The segments that process $1 made since the last shm_snapshot.
segments_of() {
    local id
    for id in $(ipcs -m -p | awk -v p="$1" '$1 ~ /^[0-9]+$/ && $3 == p { print $1 }'); do
        case "${SHM_BEFORE:- }" in *" $id "*) ;; *) echo "$id" ;; esac
    done
}

# Wait up to a second for the shared memory segments that process $1 made
# (its picture, shared with the X server) to be gone; true when they are.
shm_gone() {
    for _ in $(seq 1 50); do
        [ -z "$(segments_of "$1")" ] && return 0
        sleep 0.02
    done
    return 1
}

# Window-relative positions: without a window manager the window is at (0, 0).
move_to() { xdotool mousemove "$1" "$2"; }
click_at() {
    xdotool mousemove "$1" "$2"
    sleep 0.15
    xdotool mousedown 1
    sleep 0.2
    xdotool mouseup 1
}
hold_key() { xdotool keydown "$1"; sleep "${2:-0.5}"; xdotool keyup "$1"; }

# A screenshot of the 640x480 game area.
shot() {
    import -window root -crop 640x480+0+0 +repage "$SMOKE_OUT/$1.png"
    echo "$SMOKE_OUT/$1.png"
}

# The colour of one pixel of a screenshot, as "srgb(r,g,b)".
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# How many distinct colours a screenshot has (a blank screen has one).
colours() { convert "$1" -format "%k" info:; }

# ---------------------------------------------------------------------------
# The game screen.

# Distinct colours in a region of a screenshot.
region_colours() { convert "$1" -crop "$4x$5+$2+$3" +repage -format "%k" info:; }
# Pixels that differ between two screenshots in a region.
region_diff() {
    convert "$1" -crop "$5x$6+$3+$4" +repage "$SMOKE_OUT/diff-a.png"
    convert "$2" -crop "$5x$6+$3+$4" +repage "$SMOKE_OUT/diff-b.png"
    compare -metric AE "$SMOKE_OUT/diff-a.png" "$SMOKE_OUT/diff-b.png" null: 2>&1 | sed 's/[^0-9].*//' || true
}

# Pixels of the light bar's arrow colour under the bar (the arrow is gold).
arrow_pixels() {
    convert "$1" -crop 450x20+159+128 +repage -fuzz 12% -fill white -opaque "srgb(251,211,69)" \
        -fill black +opaque white -format "%[fx:round(mean*w*h)]" info:
}

# Wait (up to $2 seconds) for a new screen after the one in screenshot $1: a
# picture of many colours that differs from it in most places.
wait_new_screen() {
    local prev=$1 limit=$2 cur
    for _ in $(seq 1 $((limit * 4))); do
        sleep 0.25
        cur=$(shot waiting)
        if [ "$(colours "$cur")" -gt 50 ] && [ "$(region_diff "$prev" "$cur" 0 0 640 480)" -gt 60000 ]; then
            cp "$cur" "$SMOKE_OUT/last-screen.png"
            return 0
        fi
    done
    fail "no new screen after $(basename "$prev") within $limit s"
}

# A click on a screen once it is up (it polls its buttons from then on).
click_next() {
    local name=$1 x=$2 y=$3 before
    before=$(shot "before-$name")
    wait_new_screen "$before" 15
    sleep 0.8
    cp "$SMOKE_OUT/last-screen.png" "$SMOKE_OUT/$name.png"
    click_at "$x" "$y"
}


# ---------------------------------------------------------------------------
# The state file.

# A Python 3 with PIL, to read it.
state_python() {
    local candidate
    for candidate in python3 /usr/bin/python3; do
        if "$candidate" -c "import PIL" 2>/dev/null; then echo "$candidate"; return 0; fi
    done
    fail "no Python 3 with PIL to read the state file"
}

# The marker colour: the palette index at (1, 1) of the shipped file.
shipped_marker() {
    "$(state_python)" -c "import sys; from PIL import Image; print(Image.open(sys.argv[1]).getpixel((1, 1)))" \
        "$(dirname "$QUORV_BIN")/quorvelin.bmp"
}

# "ok N" when FILE is a 42x32 8-bit state file with one marker (colour
# MARKER), N its column; "bad: why" otherwise.
state_check() {
    "$(state_python)" - "$1" "$2" <<'PYEOF'
import sys
from PIL import Image
try:
    im = Image.open(sys.argv[1])
    im.load()
except Exception as e:
    print("bad: unreadable (%s)" % e); sys.exit()
if im.mode != "P" or im.size != (42, 32):
    print("bad: %s %dx%d" % (im.mode, im.size[0], im.size[1])); sys.exit()
marker = int(sys.argv[2])
columns = [x for x in range(1, 42) if im.getpixel((x, 1)) == marker]
print("ok %d" % columns[0] if len(columns) == 1 else "bad: %d markers" % len(columns))
PYEOF
}
