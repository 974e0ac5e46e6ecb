#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs them side by side for SECONDS each
# (default 60): the state-file reader (fuzz_state), the asset file's check
# and load (fuzz_asset) and the puzzle pack's reader (fuzz_pack).
#
#   tests/fuzz/run_fuzz.sh [SECONDS]
#
# The build and the growing corpus live in $QUORV_FUZZ_BUILD (default: fuzz
# in the build folder "build" at the top of the source tree).  Any input that crashes, hangs or
# runs out of memory is copied into tests/fuzz/regressions/, where the normal
# test suite replays it (test fuzz_state_regressions); the script then fails.
# The asset target's finds go to tests/fuzz/asset-regressions/ (replayed by
# fuzz_asset_regressions), its corpus grows in $QUORV_FUZZ_BUILD/asset-corpus;
# the pack target's to tests/fuzz/pack-regressions/ (fuzz_pack_regressions).
set -euo pipefail

seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${QUORV_FUZZ_BUILD:-$root/build/fuzz}
cxx=${CXX_FOR_FUZZ:-clang++}

command -v "$cxx" >/dev/null || { echo "run_fuzz: $cxx not found (install clang and libclang-rt-dev)" >&2; exit 2; }
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" >/dev/null

mkdir -p "$build/corpus" "$build/artifacts"
# The fuzzer ends without running the target's own clean-up: it plays in a
# directory made here and removed at the end.
shm=/tmp
[ -w /dev/shm ] && shm=/dev/shm
play=$(mktemp -d "$shm/quorv-fuzz-run-XXXXXX")
trap 'rm -rf "$play"' EXIT
export QUORV_FUZZ_DIR="$play"
rm -f "$build"/artifacts/*
# The asset target in the background, in a directory of its own.
mkdir -p "$build/asset-corpus" "$build/asset-artifacts" "$play/asset"
rm -f "$build"/asset-artifacts/*
QUORV_FUZZ_DIR="$play/asset" "$build/fuzz_asset" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/asset-artifacts/" \
    "$build/asset-corpus" "$here/asset-corpus" >"$build/last-asset-run.log" 2>&1 &
asset_fuzzer=$!
# The pack target beside them, in a directory of its own.
mkdir -p "$build/pack-corpus" "$build/pack-artifacts" "$play/pack"
rm -f "$build"/pack-artifacts/*
QUORV_FUZZ_DIR="$play/pack" "$build/fuzz_pack" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/pack-artifacts/" \
    "$build/pack-corpus" "$here/pack-corpus" >"$build/last-pack-run.log" 2>&1 &
pack_fuzzer=$!
set +e
"$build/fuzz_state" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=400000 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/" \
    "$build/corpus" "$here/corpus" >"$build/last-run.log" 2>&1
status=$?
wait "$asset_fuzzer"
asset_status=$?
wait "$pack_fuzzer"
pack_status=$?
set -e
grep -E "^#[0-9]+.*(DONE|INITED)|stat::|ERROR|SUMMARY|Test unit written" "$build/last-run.log" || true
echo "run_fuzz: the asset target:"
grep -E "^#[0-9]+.*(DONE|INITED)|stat::|ERROR|SUMMARY|Test unit written" "$build/last-asset-run.log" || true
for artifact in "$build"/asset-artifacts/*; do
    [ -e "$artifact" ] || continue
    cp "$artifact" "$here/asset-regressions/$(basename "$artifact")"
    echo "run_fuzz: kept $(basename "$artifact") in tests/fuzz/asset-regressions"
    asset_status=1
done
if [ "$asset_status" -ne 0 ]; then
    echo "run_fuzz: the asset fuzzer found a fault (status $asset_status); see $build/last-asset-run.log" >&2
    exit 1
fi

echo "run_fuzz: the pack target:"
grep -E "^#[0-9]+.*(DONE|INITED)|stat::|ERROR|SUMMARY|Test unit written" "$build/last-pack-run.log" || true
for artifact in "$build"/pack-artifacts/*; do
    [ -e "$artifact" ] || continue
    cp "$artifact" "$here/pack-regressions/$(basename "$artifact")"
    echo "run_fuzz: kept $(basename "$artifact") in tests/fuzz/pack-regressions"
    pack_status=1
done
if [ "$pack_status" -ne 0 ]; then
    echo "run_fuzz: the pack fuzzer found a fault (status $pack_status); see $build/last-pack-run.log" >&2
    exit 1
fi

found=0
for artifact in "$build"/artifacts/*; do
    [ -e "$artifact" ] || continue
    kept="$here/regressions/$(basename "$artifact")"
    cp "$artifact" "$kept"
    echo "run_fuzz: kept $(basename "$artifact") in tests/fuzz/regressions"
    found=1
done
if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    echo "run_fuzz: the fuzzer found a fault (status $status); see $build/last-run.log" >&2
    exit 1
fi
echo "run_fuzz: ${seconds}s without a fault"
