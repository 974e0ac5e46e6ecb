#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a real window, walked like a player would: the splash
# (a click away from the link), the window choice (window), the title (a look
# at the help and credits panels, then play) and the four set-up screens, into
# the game; then Escape ends it with status 0.  Every screen is saved as a
# screenshot in the output directory.
source "$(dirname "$0")/lib.bash"

# How many pixels two screenshots differ in.
differ() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }

alive() { kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended early: $(cat "$SMOKE_OUT/game.log")"; }

# A screenshot (left in PREV) that must show a screen, not a black or blank
# one, and must differ from the screenshot before it.
PREV=""
screen_shot() {
    local name=$1 file
    alive
    file=$(shot "$name")
    [ "$(colours "$file")" -gt 50 ] || fail "$name looks blank ($file)"
    if [ -n "$PREV" ]; then
        [ "$(differ "$PREV" "$file")" -gt 2000 ] || fail "$name looks like the screen before it ($file, $PREV)"
    fi
    PREV=$file
}

# Hover over a button, see it light (the picture changes there), then click it.
hover_shot_click() {
    local name=$1 x=$2 y=$3 before lit
    before=$PREV
    move_to "$x" "$y"
    sleep 0.5
    lit=$(shot "$name-lit")
    [ "$(differ "$before" "$lit")" -gt 300 ] || fail "$name: nothing lit under the pointer at $x,$y ($lit)"
    click_at "$x" "$y"
}

start_x
install_game
start_game

# Splash: one second black, then the splash; a click away from the link ends it.
sleep 2
screen_shot splash
click_at 320 348

# Window choice: a black second, then three more before it shows.
sleep 5
move_to 600 60
sleep 0.3
screen_shot window-choice
hover_shot_click window-choice 163 378

# Title: a black second and three more.
sleep 5.5
move_to 320 100
sleep 0.3
screen_shot title
click_at 320 410                  # help
sleep 0.8
screen_shot title-help
move_to 212 236                   # the first topic
sleep 0.5
screen_shot title-help-topic1
move_to 423 300                   # the sixth topic
sleep 0.5
screen_shot title-help-topic6
click_at 535 410                  # credits replace the help page
sleep 0.8
move_to 320 100
sleep 0.3
screen_shot title-credits
click_at 320 100                  # the empty area closes the panel
sleep 0.5
screen_shot title-closed
hover_shot_click title 104 410    # play

# The set-up screens: each fades out, the next fades in and waits half a second.
setup_screen() {
    local name=$1 x=$2 y=$3
    sleep 3
    move_to 320 470
    sleep 0.3
    screen_shot "$name"
    SETUP_SHOTS+=("$PREV")
    hover_shot_click "$name" "$x" "$y"
}
SETUP_SHOTS=()
setup_screen mode 165 240              # mode 1
setup_screen seats 270 332             # 3 seats
setup_screen computer-seats 240 332    # 1 computer seat
setup_screen target 370 380            # 200 000

# The game screen.  The last set-up screen leaves the palette faded out, and
# the game fades in with its first spin; until then the screen stays black.
# Either way it is neither a set-up screen nor a screen between them.
sleep 3
alive
game=""
for _ in $(seq 1 20); do
    game=$(shot game-screen)
    [ "$(colours "$game")" -gt 50 ] && break
    sleep 0.25
done
if [ "$(colours "$game")" -gt 50 ]; then
    for s in "${SETUP_SHOTS[@]}"; do
        [ "$(differ "$s" "$game")" -gt 20000 ] || fail "the game screen looks like a set-up screen ($game, $s)"
    done
    echo "game screen shown: $game"
else
    # Still black 8 s after the target was chosen: the faded-out game screen
    # before its first spin (a set-up screen would be showing, faded in).
    alive
    echo "game screen reached, still faded out before its first spin: $game"
fi

hold_key Escape 0.5
wait_game_exit 10
[ "$GAME_STATUS" = "0" ] || fail "Escape in the game: exit status $GAME_STATUS, expected 0"
echo "smoke walk: ok (screenshots in $SMOKE_OUT)"
