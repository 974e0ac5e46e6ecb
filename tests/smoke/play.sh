#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a real window, on into a game: through the screens
# before play to the game screen (mode 1, two seats, no computer, target
# 60000), one spin stopped with the stop button, one letter clicked; the key
# is then seen blank in a screenshot.
source "$(dirname "$0")/lib.bash"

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

# The game screen: the bar starts after the puzzle comes up and the lead-in.
E_X=176 E_Y=357                 # a point inside the key E
running=""
for _ in $(seq 1 60); do
    sleep 0.25
    a=$(shot bar-a)
    sleep 0.15
    b=$(shot bar-b)
    # running: the bar changes while the board stays as it is (not a fade)
    if [ "$(region_diff "$a" "$b" 164 20 444 106)" -gt 200 ] &&
       [ "$(region_diff "$a" "$b" 155 180 351 101)" -eq 0 ]; then running=yes; break; fi
done
[ -n "$running" ] || fail "the light bar never ran on the game screen"
cp "$b" "$SMOKE_OUT/game-spinning.png"
[ "$(arrow_pixels "$b")" -lt 20 ] || fail "an arrow shows before the bar was stopped"

# Stop the bar with the stop button, then click E.  A stop on a position that
# ends the turn or gives a free letter spins again (the arrow is then wiped
# by the next spin's lead-in): stop once more then.
blank=""
arrows=0
for attempt in 1 2 3 4 5 6; do
    click_at 583 254
    move_to 400 300
    sleep 1.2
    stopped=$(shot "stopped-$attempt")
    if [ "$(arrow_pixels "$stopped")" -le 60 ]; then
        sleep 7                 # spinning again: wait for the bar to run
        continue
    fi
    arrows=$((arrows + 1))
    click_at "$E_X" "$E_Y"
    move_to 400 300             # the pointer off the key for the screenshot
    sleep 1.5
    picked=$(shot "picked-$attempt")
    if [ "$(region_colours "$picked" 169 351 17 23)" -le 1 ] && \
       [ "$(pixel "$picked" 177 362)" = "srgb(0,0,0)" ]; then
        blank=yes
        break
    fi
    # still spinning (or spinning again): wait for the bar to run
    sleep 7
done
[ "$arrows" -gt 0 ] || fail "no arrow under the bar after any of the stops"
[ -n "$blank" ] || fail "the key E never went blank after a stop and a click"

# Escape is polled, never waited for: held through the spin's 2.5 s lead-in
# (which polls nothing) it is seen at the next check.
hold_key Escape 3.5
wait_game_exit 10
[ "$GAME_STATUS" = "0" ] || fail "Escape: exit status $GAME_STATUS, expected 0"
echo "smoke play: ok"
