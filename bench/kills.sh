#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The long form of the kill test (tests/smoke/kills.sh): the real game in real
# windows under Xvfb, killed with SIGKILL 1,000 times at random moments of play,
# in the first 20 ms of its start and above all while it writes its state
# file, the file checked after every kill.  Prints how many kills of each kind
# were made, how many caught the write before it finished, how many left a
# temporary file for the next write to remove, how many left a shared-memory
# segment, how many temporary files were left at the end, and how long it took.
# Usage: bench/kills.sh [BUILD-DIR] [KILLS] [LANES]     (defaults: build 1000 50)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-$here/../build}")
[ -x "$build/tests/kill_at_write" ] || { echo "bench/kills.sh: build the tests first (no $build/tests/kill_at_write)" >&2; exit 2; }
QUORV_KILLS=${2:-1000} QUORV_KILL_LANES=${3:-50} QUORV_KILL_AT_WRITE=$build/tests/kill_at_write \
    bash "$here/../tests/smoke/kills.sh" "$build/quorv" "$build/bench-kills"
