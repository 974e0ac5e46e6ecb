#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The headless tests (and the short real-window ones) again, in a build of the
# game and its tests checked by AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   tests/sanitize/run.sh BUILD-DIR [CMAKE-OPTION...]
#
# Any finding ends the test it happens in with a report, so the run fails.
# The long real-window walks (smoke_play, smoke_walk, smoke_computer,
# smoke_lost_display) are left to the normal build: they take three minutes
# and pass the same way here.  So is smoke_keys, which times the fast-forward
# by the clock against the normal pace: the sanitizers slow the game too much
# for that figure to mean anything.  So is the asset builder's reproducibility test,
# which runs no code of the game; so are the Debian packages' tests and the
# licence headers' check, which use nothing of this build; and so is the
# driver's test of its busy-loop limit, which times two million polls against
# the clock (the sanitizers make them take longer than it allows).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: run.sh BUILD-DIR [CMAKE-OPTION...]}
shift

cmake -S "$root" -B "$build" -G Ninja -DQUORV_TESTS=ON -DQUORV_SANITIZE=ON -DQUORV_SANITIZED_RUN=OFF "$@" >/dev/null
cmake --build "$build" >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }
ctest --test-dir "$build" -j"$(nproc)" --output-on-failure -E '^(smoke_(play|walk|computer|lost_display|keys)|assets_reproducible|package_deb|package_reproducible|licence_headers|Driver.AStepThatNeverComesEndsTheRunWithWhatWasWaitedFor)$'
