#!/usr/bin/env bash
# Installs what quorv needs on Debian 12, builds it, and then plays or tests:
#   tools/setup.sh play    install the game's packages, build, start the game
#   tools/setup.sh test    install the test packages too, build, run every test
# Runs as root, or as a user with sudo (it then asks sudo for the installs).
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-play}
build=${QUORV_BUILD_DIR:-build}

game_packages="build-essential cmake ninja-build pkg-config liballegro4-dev python3 python3-pil python3-numpy
               fonts-dejavu-core espeak-ng sox"
test_packages="googletest libgtest-dev xvfb xauth xdotool x11-utils imagemagick clang libclang-rt-14-dev valgrind"

sudo=""
if [ "$(id -u)" != "0" ]; then sudo="sudo"; fi

packages=$game_packages
if [ "$what" = "test" ]; then packages="$game_packages $test_packages"; fi
# shellcheck disable=SC2086
if ! dpkg -s $packages >/dev/null 2>&1; then
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $packages >/dev/null
fi

case "$what" in
play)
    cmake -S . -B "$build" -G Ninja -DQUORV_TESTS=OFF >/dev/null
    cmake --build "$build"
    exec "$build/quorv"
    ;;
test)
    # with the tests again in a build checked by ASan and UBSan (test sanitized_tests)
    cmake -S . -B "$build" -G Ninja -DQUORV_TESTS=ON -DQUORV_SANITIZED_RUN=ON >/dev/null
    cmake --build "$build"
    # a bounded fuzzing run of the state-file reader first, then every test
    if [ -x tests/fuzz/run_fuzz.sh ]; then
        tests/fuzz/run_fuzz.sh "${QUORV_FUZZ_SECONDS:-60}"
    fi
    ctest --test-dir "$build" -j"$(nproc)" --output-on-failure
    ;;
*)
    echo "usage: tools/setup.sh play|test" >&2
    exit 2
    ;;
esac
