#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The keys in a real window, against a computer seat (mode 1, two seats, one
# computer, target 60000): Space stops the human's bar, a letter typed picks
# it (one the first puzzle does not have, so the turn passes), and Tab held
# through the computer's turn brings its letter (or, after a lost turn, the
# turn back to seat 1) sooner than the normal pace allows: its lead-in, stop
# and think alone are 4.6 s, and a lost turn's panel 4 s more.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/board_lib.bash"

start_x
install_game
start_game
sleep 2
click_at 320 348                # the splash: a press away from the link
click_next window-choice 163 378
click_next title 104 410        # play
click_next mode 165 240         # mode 1
click_next seats 222 332        # two seats
click_next computers 240 332    # one computer seat: seat 2
click_next target 270 405       # 60000
move_to 400 300

# Space stops the bar once it runs
deadline=$((SECONDS + 60))
stopped=""
while [ $SECONDS -lt $deadline ] && [ -z "$stopped" ]; do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended: $(cat "$SMOKE_OUT/game.log")"
    a=$(shot keys-a)
    sleep 0.15
    b=$(shot keys-b)
    if [ "$(region_diff "$a" "$b" 164 20 444 106)" -gt 200 ] &&
       [ "$(region_diff "$a" "$b" 155 180 351 101)" -eq 0 ]; then
        xdotool key space
        sleep 1.2
        s=$(shot keys-stopped)
        [ "$(arrow_pixels "$s")" -gt 60 ] && stopped=1
        c=$(shot keys-still)
        [ "$(region_diff "$s" "$c" 164 20 444 106)" -eq 0 ] || fail "the bar still runs after Space"
    fi
done
[ -n "$stopped" ] || fail "Space did not stop the human's bar"
echo "Space stopped the bar"

# Z typed picks Z (slot 1 has no Z): its key goes blank.  A key typed while
# the stop's sign or panel shows is spent, so Z is typed again until the
# pick is due.  A stop that keeps the turn without a pick (a free letter) or
# passes it (a lost turn) brings the bar back: Space stops it again, on this
# seat's next turn when the computer had one in between.
deadline=$((SECONDS + 90))
blank="-"
tries=0
while [ $SECONDS -lt $deadline ]; do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended: $(cat "$SMOKE_OUT/game.log")"
    a=$(shot keys-a)
    sleep 0.15
    b=$(shot keys-b)
    read -r seat blank <<<"$(look "$b")"
    [ "$seat" = 1 ] || { sleep 0.5; continue; }
    if [ "$(region_diff "$a" "$b" 164 20 444 106)" -gt 200 ] &&
       [ "$(region_diff "$a" "$b" 155 180 351 101)" -eq 0 ]; then
        xdotool key space   # the bar runs again
        sleep 1.2
        continue
    fi
    xdotool key z
    tries=$((tries + 1))
    sleep 0.6
    read -r seat blank <<<"$(look "$(shot keys-typed)")"
    case "$blank" in *Z*) break ;; esac
done
case "$blank" in *Z*) ;; *) fail "Z typed $tries times, but its key is not blank (blank: $blank, seat $seat)" ;; esac
echo "Z typed picked Z (typed $tries times)"

# Tab held: from the computer's turn showing to its letter
xdotool keydown Tab
deadline=$((SECONDS + 30))
turn_at=""
while [ $SECONDS -lt $deadline ] && [ -z "$turn_at" ]; do
    read -r seat blank <<<"$(look "$(shot keys-turn)")"
    [ "$seat" = 2 ] && turn_at=$(date +%s.%N)
done
[ -n "$turn_at" ] || { xdotool keyup Tab; fail "the turn never went to the computer"; }
before=$blank
picked_at=""
what=""
while [ $SECONDS -lt $deadline ] && [ -z "$picked_at" ]; do
    read -r seat blank <<<"$(look "$(shot keys-computer)")"
    [ "$blank" != "$before" ] && what="its letter"
    [ "$seat" = 1 ] && what="the turn back at seat 1"
    [ -n "$what" ] && picked_at=$(date +%s.%N)
done
xdotool keyup Tab
[ -n "$picked_at" ] || fail "the computer's turn never ended"
took=$(python3 -c "print(round($picked_at - $turn_at, 2))")
echo "with Tab held $what came $took s after the computer's turn showed"
# At the normal pace its letter comes at least 4.6 s after the turn shows
# (lead-in, stop and think), the turn back after a lost turn at least 6.9 s
# (lead-in, stop and the panel); Tab held is a quarter of that, and the
# limits leave room for a loaded machine's slow screenshots.
limit=3.8 least=4.6
[ "$what" = "its letter" ] || { limit=5.0 least=6.9; }
python3 -c "import sys; sys.exit(0 if $took < $limit else 1)" ||
    fail "Tab held: $what took $took s (at least $least s at the normal pace)"

hold_key Escape 3.5
wait_game_exit 10
[ "$GAME_STATUS" = "0" ] || fail "Escape: exit status $GAME_STATUS, expected 0"
echo "smoke keys: ok"
