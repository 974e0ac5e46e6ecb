#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what quorv needs on Debian 12, builds it, and then plays or tests:
#   tools/setup.sh play [CMAKE-OPTION...]   the game's packages, a build, the game
#   tools/setup.sh test [CMAKE-OPTION...]   the test packages too, a build, every test
# CMAKE-OPTIONs go to the configure step (for example -DQUORV_WEB_PAGE=...).
# Packages already installed are not installed again.  Run it as yourself (it
# asks sudo for the installation only), as root, or with sudo (it then builds
# as the user who called sudo).  QUORV_BUILD_DIR names the build folder
# (default: build); QUORV_FUZZ_SECONDS the length of the fuzz run (default 60).
set -euo pipefail

usage() {
    echo "usage: tools/setup.sh play|test [CMAKE-OPTION...]" >&2
    exit 2
}
[ $# -ge 1 ] || usage
what=$1
shift
case $what in play | test) ;; *) usage ;; esac

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
build=${QUORV_BUILD_DIR:-build}
case $build in /*) ;; *) build=$top/$build ;; esac

game_packages=(build-essential cmake ninja-build pkg-config liballegro4-dev python3 python3-pil python3-numpy
               libx11-xcb-dev libxcb-shm0-dev fonts-dejavu-core fonts-dejavu-extra espeak-ng sox)
# (llvm for llvm-symbolizer: without it the sanitizers' reports have no
# function names, and the suppressions of the libraries' known leaks, which
# name functions, match nothing)
# (debhelper, lintian and appstream for the Debian packages' build and checks)
# (time and libxdamage1 for the bench scripts' short forms: /usr/bin/time, and the probe that
# watches the window's changes)
test_packages=(googletest libgtest-dev xvfb xauth xdotool x11-utils imagemagick desktop-file-utils file
               clang libclang-rt-14-dev llvm valgrind debhelper lintian appstream shellcheck pyflakes3 clang-format
               time libxdamage1)
packages=("${game_packages[@]}")
[ "$what" = test ] && packages+=("${test_packages[@]}")

say() { echo "setup: $*"; }

# --- the packages ---------------------------------------------------------------
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    as_root=()
    if [ "$(id -u)" != 0 ]; then
        if ! command -v sudo >/dev/null || ! sudo -v; then
            echo "setup: ${#missing[@]} packages are missing and this needs root or sudo to install them: as root run \"apt-get install ${missing[*]}\", then this again" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    say "installing ${#missing[@]} packages and what they need with apt-get (a few minutes on a new system)"
    log=$(mktemp "${TMPDIR:-/tmp}/quorv-setup-apt-XXXXXX.log")
    if ! { "${as_root[@]}" apt-get update -q &&
           "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
         } >"$log" 2>&1; then
        tail -20 "$log" >&2
        echo "setup: the package installation failed (the whole log: $log)" >&2
        exit 1
    fi
    grep -E "newly installed|^Need to get|^After this operation" "$log" | sed 's/^/setup: /' || true
    rm -f "$log"
fi

# --- the build, as the user who asked for it -------------------------------------
# Under sudo everything from here runs as the calling user, so that the build
# folder and what the game writes belong to them.
as_user=()
if [ "$(id -u)" = 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    as_user=(runuser -u "$SUDO_USER" --)
fi
if [ -e "$build" ] && ! "${as_user[@]}" test -w "$build"; then
    echo "setup: the build folder $build is not writable by $("${as_user[@]}" id -un); remove it (sudo rm -rf $build) and run this again" >&2
    exit 1
fi
options=(-DQUORV_TESTS=OFF)
# with the tests, a test that runs them again in a build checked by ASan and
# UBSan (sanitized_tests)
[ "$what" = test ] && options=(-DQUORV_TESTS=ON -DQUORV_SANITIZED_RUN=ON)
# In CI (CI=true) every compiler warning is an error, in the fuzz build too.
if [ "${CI:-}" = true ]; then
    options+=(-DQUORV_WERROR=ON)
    export QUORV_WERROR=ON
fi
# Ninja for a new build folder; one configured before keeps its generator.
generator=(-G Ninja)
[ -f "$build/CMakeCache.txt" ] && generator=()
say "building in $build"
"${as_user[@]}" cmake -S "$top" -B "$build" "${generator[@]}" "${options[@]}" "$@" >/dev/null
"${as_user[@]}" cmake --build "$build" --parallel "$(nproc)"

case $what in
play)
    say "starting $build/quorv (hold Escape to leave)"
    exec "${as_user[@]}" "$build/quorv"
    ;;
test)
    # a bounded fuzzing run of the state-file reader first, then every test
    "${as_user[@]}" env QUORV_FUZZ_BUILD="$build/fuzz" tests/fuzz/run_fuzz.sh "${QUORV_FUZZ_SECONDS:-60}"
    "${as_user[@]}" ctest --test-dir "$build" -j"$(nproc)" --output-on-failure
    ;;
esac
