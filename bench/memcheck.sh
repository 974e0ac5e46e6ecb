#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The long memcheck: twenty whole games headless under valgrind's memcheck,
# every mode and seat count, each to the win dialog, with the origins of any
# uninitialised value tracked (see tests/soak/memcheck.sh).  Prints
# valgrind's summary and the soak's figures.
# Usage: bench/memcheck.sh [BUILD-DIR] [SOAK OPTIONS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-$here/../build}")
shift || true
cmake --build "$build" --target quorv_soak >/dev/null
log=$(mktemp)
start=$(date +%s)
VALGRIND_OPTS="--track-origins=yes" bash "$here/../tests/soak/memcheck.sh" "$build/tests/quorv_soak" "$log" \
    --until-win --games 20 "$@"
echo "bench memcheck: $(( $(date +%s) - start )) s; report in $log"
