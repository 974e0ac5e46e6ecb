#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The long liveness runs of the computer players, headless on the virtual
# clock, and their figures:
#   - every puzzle of the catalogue at every skill, SEEDS seeds each, played
#     out by computer turns and reveals (turns, the most draws and calls one
#     pick took, CPU seconds);
#   - GAMES whole games per mode of one scripted human against five computer
#     seats, refereed to the win dialog (stops, picks, CPU seconds).
# Usage: bench/liveness.sh [BUILD-DIR] [SEEDS] [GAMES]   (defaults: build 50 20)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-$here/../build}")
seeds=${2:-50}
games=${3:-20}
tests="$build/tests/quorv_tests"
[ -x "$tests" ] || { echo "no test program in $build (build with -DQUORV_TESTS=ON)" >&2; exit 1; }
TIMEFORMAT='%U'

cpu=$( { time QUORV_LIVENESS_SEEDS=$seeds "$tests" --gtest_brief=1 --gtest_filter='Liveness.*' \
          >"$build/liveness.log" 2>&1; } 2>&1 ) || { cat "$build/liveness.log"; exit 1; }
grep '^liveness:' "$build/liveness.log"
echo "  (test program: $cpu CPU s of user time)"

cpu=$( { time QUORV_GAME_SEEDS=$games "$tests" --gtest_brief=1 \
          --gtest_filter='WholeGame.OneHumanAgainstFiveComputersInBothModes' >"$build/games.log" 2>&1; } 2>&1 ) ||
    { cat "$build/games.log"; exit 1; }
awk -v cpu="$cpu" '
/^whole game, 6 seats/ {
    n++
    for (i = 2; i <= NF; i++) {
        if ($i == "mode") { m = $(i + 1); sub(":", "", m); mode[m]++ }
        if ($i == "stops") { stops += $(i - 1); if ($(i - 1) > most) most = $(i - 1) }
        if ($i == "picks") picks += $(i - 1)
        if ($i == "by") { v = $(i - 1); gsub(/[^0-9]/, "", v); comp += v }
        if ($i == "revealed),") rev += $(i - 1)
        if ($i == "virtual" && $(i - 1) > longest) longest = $(i - 1)
    }
}
END {
    printf "whole games: %d (%d in mode 1, %d in mode 2), all to the win dialog; %d stops (at most %d in one game), ", n, mode[1], mode[2], stops, most
    printf "%d picks (%d by computers, %d revealed), longest game %d virtual s; %s CPU s\n", picks, comp, rev, longest, cpu
}' "$build/games.log"
