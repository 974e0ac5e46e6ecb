#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a real window, with the in-game menu: into a game (mode
# 1, two seats, no computer, target 60000), the menu opened while the bar
# runs, the announcer's voice switched off (its label is seen painted), back
# to the game (the bar runs on), then the menu again and a new game, which
# starts at the mode screen; Escape ends it with status 0.
source "$(dirname "$0")/lib.bash"

# Pixels that differ between two screenshots in a region.
region_diff() {
    convert "$1" -crop "$5x$6+$3+$4" +repage "$SMOKE_OUT/diff-a.png"
    convert "$2" -crop "$5x$6+$3+$4" +repage "$SMOKE_OUT/diff-b.png"
    compare -metric AE "$SMOKE_OUT/diff-a.png" "$SMOKE_OUT/diff-b.png" null: 2>&1 | sed 's/[^0-9].*//' || true
}

alive() { kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended early: $(cat "$SMOKE_OUT/game.log")"; }

# Wait (up to $2 seconds) for a new screen after the one in screenshot $1.
wait_new_screen() {
    local prev=$1 limit=$2 cur
    for _ in $(seq 1 $((limit * 4))); do
        sleep 0.25
        alive
        cur=$(shot waiting)
        if [ "$(colours "$cur")" -gt 50 ] && [ "$(region_diff "$prev" "$cur" 0 0 640 480)" -gt 60000 ]; then
            cp "$cur" "$SMOKE_OUT/last-screen.png"
            return 0
        fi
    done
    fail "no new screen after $(basename "$prev") within $limit s"
}

# A click on a screen once it is up; its screenshot is kept under its name.
click_next() {
    local name=$1 x=$2 y=$3 before
    before=$(shot "before-$name")
    wait_new_screen "$before" 15
    sleep 0.8
    cp "$SMOKE_OUT/last-screen.png" "$SMOKE_OUT/$name.png"
    click_at "$x" "$y"
}

# Wait (up to $1 seconds) for the light bar to run: the bar changes between
# two shots while the board stays as it is.
wait_bar_running() {
    local limit=$1 a b
    for _ in $(seq 1 $((limit * 2))); do
        sleep 0.25
        alive
        a=$(shot bar-a)
        sleep 0.15
        b=$(shot bar-b)
        if [ "$(region_diff "$a" "$b" 164 20 444 106)" -gt 200 ] &&
           [ "$(region_diff "$a" "$b" 155 180 351 101)" -eq 0 ]; then
            cp "$b" "$SMOKE_OUT/bar-running.png"
            return 0
        fi
    done
    fail "the light bar did not run within $limit s"
}

# The menu's label paint (the gold of the setting in play, 255 206 48 in the
# palette, give or take the display's rounding) at a seed point.
painted() {
    local rgb
    rgb=$(pixel "$1" "$2" "$3" | tr -dc '0-9,')
    IFS=, read -r r g b <<<"$rgb"
    [ "$r" -ge 245 ] && [ "$g" -ge 196 ] && [ "$g" -le 216 ] && [ "$b" -ge 38 ] && [ "$b" -le 58 ]
}

# Wait (up to $1 seconds) for the menu: its title band, and the voice label
# of the current setting painted.
wait_menu() {
    local limit=$1 cur
    for _ in $(seq 1 $((limit * 4))); do
        sleep 0.25
        alive
        cur=$(shot menu-waiting)
        if painted "$cur" 142 85 || painted "$cur" 282 89; then
            cp "$cur" "$SMOKE_OUT/menu.png"
            return 0
        fi
    done
    fail "no menu within $limit s ($cur)"
}

MENU_BUTTON_X=593 MENU_BUTTON_Y=427
VOICE_OFF_X=317 VOICE_OFF_Y=86
BACK_X=252 BACK_Y=352
NEW_GAME_X=425 NEW_GAME_Y=161

start_x
install_game
start_game
sleep 2
click_at 320 348                # the splash: a press away from the link
shot splash-left >/dev/null
click_next window-choice 163 378
click_next title 104 410        # play
click_next mode 165 240         # mode 1
click_next seats 222 332        # two seats
click_next computers 192 332    # no computer seat
click_next target 270 405       # 60000

# The menu while the bar runs: the voice is on, its label ON painted.
wait_bar_running 30
click_at "$MENU_BUTTON_X" "$MENU_BUTTON_Y"
move_to 600 470
wait_menu 5
painted "$SMOKE_OUT/menu.png" 142 85 || fail "the menu does not show the voice on (menu.png)"

# Voice off: the OFF label is painted, ON no more.
move_to "$VOICE_OFF_X" "$VOICE_OFF_Y"
sleep 0.3
click_at "$VOICE_OFF_X" "$VOICE_OFF_Y"
move_to 600 470
sleep 0.5
off=$(shot menu-voice-off)
painted "$off" 282 89 && painted "$off" 313 89 && painted "$off" 337 89 ||
    fail "voice off: its label is not painted ($off)"
painted "$off" 142 85 && fail "voice off: the ON label is still painted ($off)"

# Back to the game: a black moment, then the game with the bar running on.
move_to "$BACK_X" "$BACK_Y"
sleep 0.3
click_at "$BACK_X" "$BACK_Y"
move_to 400 300
wait_bar_running 10
back=$SMOKE_OUT/bar-running.png
painted "$back" 282 89 && fail "the menu is still showing after back to the game ($back)"

# The menu again, and a new game: the set-up starts again at the mode screen.
click_at "$MENU_BUTTON_X" "$MENU_BUTTON_Y"
move_to 600 470
wait_menu 5
painted "$SMOKE_OUT/menu.png" 282 89 || fail "the menu forgot the voice is off (menu.png)"
move_to "$NEW_GAME_X" "$NEW_GAME_Y"
sleep 0.3
click_at "$NEW_GAME_X" "$NEW_GAME_Y"
move_to 320 100
mode_again=""
for _ in $(seq 1 40); do
    sleep 0.25
    alive
    cur=$(shot mode-again)
    # the mode screen as it was in the first set-up (the pointer aside)
    if [ "$(region_diff "$SMOKE_OUT/mode.png" "$cur" 0 0 640 480)" -lt 800 ]; then mode_again=yes; break; fi
done
[ -n "$mode_again" ] || fail "the new game did not start at the mode screen ($cur)"

hold_key Escape 1
wait_game_exit 10
[ "$GAME_STATUS" = "0" ] || fail "Escape: exit status $GAME_STATUS, expected 0"
echo "smoke menu: ok"
