#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The picture enlarged for big displays, in four lanes side by side, each on
# an X server of its own:
#   window   1920x1080: the window opens at 2x (1280x960), named and classed
#            quorv with its icons; its picture is an exact 2x enlargement of
#            what a run at the setting 1 shows; clicks at the enlarged places
#            of buttons, seats and a key hit them.
#   full     3840x2160: the window opens at 4x; full screen covers the display
#            with the 4x picture centred in the dark, and clicks still hit.
#   resize   1920x1080: resized, the window keeps its picture whole and
#            centred at the largest whole scale that fits, and clicks follow.
#   refused  1920x1080 under a window manager that never lets a window cover
#            the display: full screen is refused and the game plays on in its
#            2x window.
source "$(dirname "$0")/lib.bash"
RUNS_TOP=$SMOKE_OUT
REFUSING_WM=${QUORV_REFUSING_WM:?the refusing_wm helper}
[ -x "$REFUSING_WM" ] || fail "no refusing_wm helper at $REFUSING_WM"
SURROUND="srgb(12,6,24)"

# A private X server of the size given, on a display number nobody holds.
private_x() {
    local number_file="$SMOKE_TMP/display"
    rm -f "$number_file"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 100); do
        if [ -s "$number_file" ]; then
            DISPLAY=":$(cat "$number_file")"
            export DISPLAY
            xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        fi
        sleep 0.05
    done
    fail "Xvfb did not start"
}

# Where the picture is on the display: scale S, top left corner (PX, PY).
S=1 PX=0 PY=0
picture_at() { S=$1 PX=$2 PY=$3; }

# The lib's steps in game pixels, through the picture's place and scale.
shot() {
    import -window root -crop "$((640 * S))x$((480 * S))+$PX+$PY" +repage png:- | convert - -sample 640x480! "$SMOKE_OUT/$1.png"
    echo "$SMOKE_OUT/$1.png"
}
at() { echo "$((PX + $1 * S + S / 2)) $((PY + $2 * S + S / 2))"; }
# shellcheck disable=SC2046  # the place is two words
move_to() { xdotool mousemove $(at "$1" "$2"); }
click_at() {
    move_to "$1" "$2"
    sleep 0.15
    xdotool mousedown 1
    sleep 0.2
    xdotool mouseup 1
}

# The picture as it shows, display pixels; true when every game pixel of it
# is an S x S square of one colour.
raw_shot() { import -window root -crop "$((640 * S))x$((480 * S))+$PX+$PY" +repage "$SMOKE_OUT/$1.png"; }
exact_enlargement() {
    convert "$1" -sample 640x480! -sample "$((640 * S))x$((480 * S))!" "$SMOKE_OUT/again.png"
    [ "$(compare -metric AE "$1" "$SMOKE_OUT/again.png" null: 2>&1 | sed 's/[^0-9].*//' || true)" = 0 ]
}

top_window() { xdotool search --name '^quorv$' | head -1; }
window_size() { xwininfo -id "$(top_window)" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
wait_window_size() {
    for _ in $(seq 1 40); do
        [ "$(window_size)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the window is $(window_size), not $1"
}

# The dark around the picture, just outside each of its four edges.
surround_check() {
    local root=$SMOKE_OUT/root.png w=$((640 * S)) h=$((480 * S))
    import -window root "$root"
    local p
    for p in "$((PX - 1)) $((PY + h / 2))" "$((PX + w)) $((PY + h / 2))" "$((PX + w / 2)) $((PY - 1))" \
             "$((PX + w / 2)) $((PY + h))"; do
        # shellcheck disable=SC2086  # the point is two words
        [ "$(pixel "$root" $p)" = "$SURROUND" ] || fail "$1: $(pixel "$root" $p) beside the picture at $p"
    done
}

alive() { kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended early: $(cat "$SMOKE_OUT/game.log")"; }

escape_ends() {
    hold_key Escape 1
    wait_game_exit 10
    [ "$GAME_STATUS" = "0" ] || fail "$1: Escape: exit status $GAME_STATUS, expected 0"
}

# Into the game screen from the window choice (already clicked), the bar
# stopped and the key E clicked: seen blank.
play_a_letter() {
    click_next title 104 410        # play
    click_next mode 165 240         # mode 1
    click_next seats 222 332        # two seats
    click_next computers 192 332    # no computer seat
    click_next target 270 405       # 60000
    local a b attempt stopped picked
    for _ in $(seq 1 60); do
        sleep 0.25
        a=$(shot bar-a)
        sleep 0.15
        b=$(shot bar-b)
        if [ "$(region_diff "$a" "$b" 164 20 444 106)" -gt 200 ] &&
           [ "$(region_diff "$a" "$b" 155 180 351 101)" -eq 0 ]; then break; fi
    done
    for attempt in 1 2 3 4 5 6; do
        click_at 583 254
        move_to 400 300
        sleep 1.2
        stopped=$(shot "stopped-$attempt")
        if [ "$(arrow_pixels "$stopped")" -le 60 ]; then sleep 7; continue; fi
        click_at 176 357            # inside the key E
        move_to 400 300
        sleep 1.5
        picked=$(shot "picked-$attempt")
        if [ "$(region_colours "$picked" 169 351 17 23)" -le 1 ] && [ "$(pixel "$picked" 177 362)" = "srgb(0,0,0)" ]; then
            return 0
        fi
        sleep 7
    done
    fail "the key E, clicked at its enlarged place, never went blank"
}

lane_setup() {
    GAME_DIR=$(mktemp -d)
    SMOKE_TMP=$(mktemp -d)
    SMOKE_OUT=$RUNS_TOP/$1
    mkdir -p "$SMOKE_OUT"
    XVFB_PID="" GAME_PID="" WM_PID=""
    trap '[ -z "$WM_PID" ] || kill "$WM_PID" 2>/dev/null || true; smoke_cleanup' EXIT
    install_game
}

lane_window() {
    lane_setup window
    private_x 1920x1080x24
    # The same screen at the setting 1, for the comparison.
    start_game_in "$GAME_DIR" env QUORV_SCALE=1 ./quorv
    sleep 2
    move_to 600 20
    sleep 1
    local one=$SMOKE_OUT/splash-1x.png
    import -window root -crop 640x480+0+0 +repage "$one"
    kill "$GAME_PID"; wait "$GAME_PID" 2>/dev/null || true; GAME_PID=""
    for _ in $(seq 1 50); do [ -z "$(top_window)" ] && break; sleep 0.1; done

    start_game
    wait_window_size 1280x960
    picture_at 2 0 0
    local w
    w=$(top_window)
    xprop -id "$w" WM_CLASS | grep -qx 'WM_CLASS(STRING) = "quorv", "quorv"' || fail "class: $(xprop -id "$w" WM_CLASS)"
    local sizes
    sizes=$(xprop -len 1000000 -id "$w" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' | tr '\n' ' ')
    [ "$sizes" = "16x16 24x24 32x32 48x48 64x64 128x128 256x256 " ] || fail "the window's icons: $sizes"
    sleep 1
    move_to 600 20
    sleep 1
    raw_shot splash-2x
    exact_enlargement "$SMOKE_OUT/splash-2x.png" || fail "the 2x splash is not made of 2x2 squares"
    convert "$SMOKE_OUT/splash-2x.png" -sample 640x480! "$SMOKE_OUT/splash-2x-down.png"
    local differ
    differ=$(compare -metric AE "$one" "$SMOKE_OUT/splash-2x-down.png" null: 2>&1 | sed 's/[^0-9].*//' || true)
    [ "$differ" = 0 ] || fail "the 2x splash differs from the 1x one in $differ game pixels"
    echo "window: 1280x960 at 2x, class quorv, icons $sizes; the splash an exact 2x enlargement of the 1x one"

    click_at 320 348                # the splash: a press away from the link
    click_next window-choice 163 378
    play_a_letter
    echo "window: buttons, seats and the key E hit at their 2x places"
    escape_ends window
}

lane_full() {
    lane_setup full
    private_x 3840x2160x24
    start_game
    wait_window_size 2560x1920
    picture_at 4 0 0
    sleep 2
    click_at 320 348
    click_next window-choice 476 378    # full screen
    wait_window_size 3840x2160
    picture_at 4 640 120
    before=$(shot full-black)
    wait_new_screen "$before" 15
    sleep 0.5
    surround_check "full screen"
    raw_shot title-full
    exact_enlargement "$SMOKE_OUT/title-full.png" || fail "the full-screen title is not made of 4x4 squares"
    click_at 320 410                    # help
    wait_new_screen "$SMOKE_OUT/last-screen.png" 5
    echo "full: 3840x2160, the title at 4x centred at +640+120 in the dark; a click on help opened it"
    escape_ends full
}

lane_resize() {
    lane_setup resize
    private_x 1920x1080x24
    start_game
    wait_window_size 1280x960
    picture_at 2 0 0
    sleep 2
    click_at 320 348
    click_next window-choice 163 378
    before=$(shot black)
    wait_new_screen "$before" 15
    move_to 600 20                      # off the buttons, for the comparisons
    sleep 1
    local title w
    title=$(shot title)
    w=$(top_window)
    local size
    for size in "1700 1000 2 210 20" "1000 700 1 180 110" "1920 1080 2 320 60"; do
        # shellcheck disable=SC2086  # the size is two words
        set -- $size
        xdotool windowsize "$w" "$1" "$2"
        wait_window_size "$1x$2"
        sleep 0.5
        picture_at "$3" "$4" "$5"
        raw_shot "resized-$1x$2"
        exact_enlargement "$SMOKE_OUT/resized-$1x$2.png" || fail "resized to $1x$2: not made of ${3}x$3 squares"
        surround_check "resized to $1x$2"
        local now differ
        now=$(shot "resized-$1x$2-game")
        differ=$(region_diff "$title" "$now" 0 0 640 480)
        [ "$differ" -lt 3000 ] || fail "resized to $1x$2: the title differs in $differ game pixels"
    done
    echo "resize: 1700x1000 at 2x centred, 1000x700 at 1x centred, 1920x1080 at 2x centred"
    click_at 320 410                    # help, at its place now
    wait_new_screen "$title" 5
    echo "resize: a click on help at its place now opened it"
    escape_ends resize
}

lane_refused() {
    lane_setup refused
    private_x 1920x1080x24
    "$REFUSING_WM" >"$SMOKE_OUT/wm.log" 2>&1 &
    WM_PID=$!
    for _ in $(seq 1 50); do grep -q ready "$SMOKE_OUT/wm.log" && break; sleep 0.05; done
    grep -q ready "$SMOKE_OUT/wm.log" || fail "the window manager did not start: $(cat "$SMOKE_OUT/wm.log")"
    start_game
    wait_window_size 1280x960
    picture_at 2 0 0
    sleep 1
    click_at 320 348
    click_next window-choice 476 378    # full screen
    before=$(shot black)
    wait_new_screen "$before" 15
    alive
    [ "$(window_size)" = 1280x960 ] || fail "after the refused full screen the window is $(window_size)"
    click_at 320 410                    # help
    wait_new_screen "$SMOKE_OUT/last-screen.png" 5
    echo "refused: full screen refused, the title shows in the 1280x960 window and takes a click"
    escape_ends refused
}

pids=()
names=()
for lane in ${SCALED_LANES:-window full resize refused}; do
    "lane_$lane" >"$RUNS_TOP/$lane.out" 2>&1 &
    pids+=($!)
    names+=("$lane")
done
wait_lanes "the enlarged picture failed in a lane (see above)"
echo "smoke scaled: ok"
