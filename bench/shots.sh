#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A picture of every screen and moment of the game, for a review of its art.
#
#   bench/shots.sh [BUILD-DIR [OUTPUT-DIR]]
#
# The screens before play come from the real program in a real window under
# Xvfb (the smoke walk: tests/smoke/walk.sh), the moments of a game from one
# scripted game played headless (quorv_tour: three seats, the third the
# computer's, mode 1, target 60 000, the interlude after the first puzzle).
# Writes OUTPUT-DIR (default: a new folder in /tmp) with the pictures as PNGs
# and INDEX.txt saying what each one shows.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(readlink -f "${1:-$root/build}")
out=${2:-$(mktemp -d -t quorv-shots.XXXXXX)}
mkdir -p "$out"
out=$(readlink -f "$out")
python=$(sed -n 's/^QUORV_PYTHON:FILEPATH=//p' "$build/CMakeCache.txt")
[ -n "$python" ] || python=python3
[ -x "$build/tests/quorv_tour" ] || { echo "shots: build with -DQUORV_TESTS=ON first" >&2; exit 2; }

work=$(mktemp -d -t quorv-shots-work.XXXXXX)
trap 'rm -rf "$work"' EXIT

bash "$root/tests/smoke/walk.sh" "$build/quorv" "$work/window" >"$work/walk.log" 2>&1 ||
    { cat "$work/walk.log" >&2; exit 1; }
mkdir -p "$work/tour"
"$build/tests/quorv_tour" "$work/tour" >"$work/tour.log" || { cat "$work/tour.log" >&2; exit 1; }

# name in the output, where it comes from, what it shows
index=(
    "01-splash"                window/splash                "the splash screen (real window)"
    "02-window-choice"         window/window-choice         "window or full screen"
    "03-window-choice-lit"     window/window-choice-lit     "the same, the pointer on WINDOW"
    "04-title"                 window/title                 "the title screen"
    "05-title-lit"             window/title-lit             "the title, the pointer on PLAY"
    "06-title-help"            window/title-help            "help over the title, no topic pointed at"
    "07-title-help-topic-1"    window/title-help-topic1     "help over the title, topic 1 under the pointer"
    "08-title-help-topic-6"    window/title-help-topic6     "help over the title, topic 6 under the pointer"
    "09-title-credits"         window/title-credits         "the credits panel over the title"
    "10-mode"                  window/mode                  "set-up: the game mode"
    "11-mode-lit"              window/mode-lit              "the mode screen, the pointer on MODE 1"
    "12-seats"                 window/seats                 "set-up: how many players"
    "13-seats-lit"             window/seats-lit             "the seats screen, the pointer on 3"
    "14-computers"             window/computer-seats        "set-up: how many computer seats"
    "15-computers-lit"         window/computer-seats-lit    "the computer-seats screen, the pointer on 1"
    "16-target"                window/target                "set-up: the target"
    "17-target-lit"            window/target-lit            "the target screen, the pointer on 200 000"
    "20-game-start"            tour/game-start              "the game screen as the game starts (mode 1, 3 seats, seat 3 a computer)"
    "21-lead-in"               tour/lead-in                 "the first spin's lead-in: the board face down, the bar still"
    "22-stop-2000"             tour/stop-2000               "the human stopped the bar on 2000: the arrow under it, 2000 in the pot"
    "23-pick-pop"              tour/pick-pop                "a letter picked: its key pops off the keyboard"
    "24-reveal-sparkle"        tour/reveal-sparkle          "the letter found: a tile turning over with its sparkle"
    "25-after-hit"             tour/after-hit               "after the hit: the pot paid into the bank, the key spent, the next lead-in"
    "26-menu"                  tour/menu                    "the in-game menu opened during a spin, the settings in play painted gold"
    "27-menu-help"             tour/menu-help               "help over the menu, opening"
    "28-menu-help-topic-2"     tour/menu-help-topic-2       "help over the menu, topic 2 (the light bar)"
    "29-menu-help-topic-3"     tour/menu-help-topic-3       "help over the menu, topic 3 (the special lights)"
    "30-back-to-the-game"      tour/back-to-the-game        "back from the menu: the bar running on"
    "31-spinning"              tour/spinning                "the light bar running in a human's spin"
    "32-double"                tour/double                  "feature: DOUBLE, the pot doubles"
    "33-after-the-double"      tour/after-the-double        "after the double: the stop marked, the pot doubled"
    "34-free-letter"           tour/free-letter             "feature: FREE LETTER, before the letter turns over"
    "35-bonus"                 tour/bonus                   "feature: BONUS with its amount"
    "36-miss"                  tour/miss                    "a miss: the strike over the board"
    "37-grab-bonus"            tour/grab-bonus              "feature: GRAB BONUS with its amount, won or lost from the bank"
    "38-bandit"                tour/bandit                  "feature: the BANDIT takes the pot (a frame of its animation)"
    "39-bounce"                tour/bounce                  "feature: BOUNCE, the light hopping"
    "40-lose-a-turn"           tour/lose-a-turn             "LOSE A TURN over the board"
    "41-computer-spin"         tour/computer-spin           "the computer's turn: its bar running, no pointer"
    "42-computer-pick"         tour/computer-pick           "the computer's turn: its letter popping off the keyboard"
    "43-computer-stop"         tour/computer-stop           "the computer's turn: its stop marked"
    "44-solved"                tour/solved                  "the puzzle solved: the solved sign with its glints over the keyboard"
    "45-interlude"             tour/interlude               "the interlude after the fortieth puzzle"
    "46-win-dialog"            tour/win-dialog              "the win dialog"
    "47-play-on"               tour/play-on                 "after PLAY ON: the game goes on without a target"
)
{
    echo "quorv: a picture of every screen and moment"
    echo "01-17 from the real program in a real window (Xvfb); 20-47 from one scripted game"
    echo "played headless (the real game's routines on memory bitmaps), in the order it showed them."
    echo
} >"$out/INDEX.txt"
for ((k = 0; k < ${#index[@]}; k += 3)); do
    name=${index[k]} from=${index[k + 1]} what=${index[k + 2]}
    if [ -f "$work/$from.png" ]; then
        cp "$work/$from.png" "$out/$name.png"
    elif [ -f "$work/$from.bmp" ]; then
        "$python" -c "import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2])" \
            "$work/$from.bmp" "$out/$name.png"
    else
        echo "shots: no picture $from" >&2
        exit 1
    fi
    printf '%-26s %s\n' "$name.png" "$what" >>"$out/INDEX.txt"
done
echo "shots: $(( ${#index[@]} / 3 )) pictures in $out"
