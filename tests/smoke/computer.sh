#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a real window against a computer seat: through the
# screens before play to a game of one human and one computer (mode 1, two
# seats, one computer, target 60000).  The human stops the bar and clicks a
# letter the first puzzle does not have, so that the turn passes; the
# computer seat's spin and letter pick then happen with nobody clicking: a key
# that the script never clicked goes blank while the computer's seat has the
# turn.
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

clicked=""                      # letters the script clicked
seen_on_human_turns=""          # keys blank while the human had the turn
misses="ZQXJVWYFGHIMPU"         # letters the first puzzle (slot 1) does not have
found=""
last_seat=0
pending=""                      # the letter clicked, until its key goes blank
deadline=$((SECONDS + 150))
while [ $SECONDS -lt $deadline ] && [ -z "$found" ]; do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended: $(cat "$SMOKE_OUT/game.log")"
    a=$(shot computer-a)
    sleep 0.15
    b=$(shot computer-b)
    read -r seat blank <<<"$(look "$b")"
    [ "$blank" = "-" ] && blank=""
    # A key gone blank on the computer's turn, seen then or, when the turn
    # came back at once after a miss, at the first look after it (the
    # human's bar runs until the script stops it, so nothing of the human's
    # can have turned a key over in between).
    if [ "$seat" = 2 ] || [ "$last_seat" = 2 ]; then
        for ((n = 0; n < ${#blank}; n++)); do
            letter=${blank:n:1}
            case "$clicked$seen_on_human_turns" in *"$letter"*) ;; *) found=$letter ;; esac
        done
    fi
    last_seat=$seat
    [ -z "$found" ] || break
    [ "$seat" = 1 ] || continue
    seen_on_human_turns="$seen_on_human_turns$blank"
    # the human's spin: stop the bar once it runs, then click a missing letter
    if [ "$(region_diff "$a" "$b" 164 20 444 106)" -gt 200 ] &&
       [ "$(region_diff "$a" "$b" 155 180 351 101)" -eq 0 ]; then
        click_at 583 254
        move_to 400 300
        sleep 1.2
        stopped=$(shot computer-stopped)
        if [ "$(arrow_pixels "$stopped")" -gt 60 ]; then
            letter=${misses:${#clicked}:1}
            [ -n "$letter" ] || fail "no missing letter left to click"
            read -r x y <<<"$(key_point "$letter")"
            click_at "$x" "$y"
            move_to 400 300
            clicked="$clicked$letter"
            pending=$letter
            sleep 1
        fi
    elif [ -n "$pending" ]; then
        # A click while the stop's sign or panel showed is let go when it
        # ends: the letter is clicked again until the pick takes it.
        case "$blank" in
        *"$pending"*) pending="" ;;
        *)
            read -r x y <<<"$(key_point "$pending")"
            click_at "$x" "$y"
            move_to 400 300
            sleep 1
            ;;
        esac
    fi
done
[ -n "$clicked" ] || fail "the human's turn never came to a letter pick"
[ -n "$found" ] || fail "no key went blank on the computer's turn (clicked: $clicked)"
cp "$b" "$SMOKE_OUT/computer-picked.png"
echo "the computer seat picked $found by itself (the script clicked $clicked)"

hold_key Escape 3.5
wait_game_exit 10
[ "$GAME_STATUS" = "0" ] || fail "Escape: exit status $GAME_STATUS, expected 0"
echo "smoke computer: ok"
