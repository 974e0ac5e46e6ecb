#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The long soak: 10,000 puzzles in 1,000 games in one headless run, refereed,
# with every mode, seat count, number of computer seats and skill (see
# tests/soak/soak.cpp).  Prints the soak's figures: puzzles, picks, the heap,
# resident memory, open descriptors and stack after the first game and after
# the last, and the real time it took.
# Usage: bench/soak.sh [BUILD-DIR] [SOAK OPTIONS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-$here/../build}")
shift || true
cmake --build "$build" --target quorv_soak >/dev/null
/usr/bin/time -f "bench soak: %e s real, %U s user, %M kB peak resident" \
    "$build/tests/quorv_soak" --puzzles 10000 --games 1000 "$@"
