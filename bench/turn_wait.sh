#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How long a player waits between their own turns against five computer
# seats, with and without the fast-forward (Tab) held: GAMES whole games of
# one human (seat 1, playing from the keyboard, target 60 000, mode 1)
# against five computers, headless on the virtual clock, each played twice
# from the same seed (once at the normal pace, once with Tab held from start
# to end; the test checks that both end with the same picks, banks and
# winner).  A wait runs from the turn leaving seat 1 to seat 1's bar running
# again.  The virtual clock counts the game's own pauses exactly; the drawing
# between them (a few ms a turn in a real window) is not in it.
# Usage: bench/turn_wait.sh [BUILD-DIR] [GAMES]   (defaults: build 10)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-$here/../build}")
games=${2:-10}
tests="$build/tests/quorv_tests"
[ -x "$tests" ] || { echo "no test program in $build (build with -DQUORV_TESTS=ON)" >&2; exit 1; }

log="$build/turn_wait.log"
# A game the referee finds at fault is left out of the figures (and named).
status=0
QUORV_GAME_SEEDS=$games "$tests" --gtest_brief=1 \
    --gtest_filter='WholeGame.OneHumanFromTheKeyboardAgainstFiveComputersAndFastForwardChangesNothing' >"$log" 2>&1 ||
    status=$?
grep "^seat 1's wait" "$log" || { cat "$log"; echo "turn_wait: the test printed no figure" >&2; exit 1; }
[ $status = 0 ] || grep -h "test_game.cpp:.*: game [0-9]*" "$log" | sed 's/.*: /turn_wait: a fault in /' | sort -u >&2
exit $status
