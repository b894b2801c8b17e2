#!/usr/bin/env bash
# scripts/storm.sh -- long key storms: the storm window tests with many more keys per screen.
#
# Builds the test builds of both programs (which report every OpenGL error a frame leaves) and
# the window tests into BUILD_DIR, starts a private Xvfb and runs every StormTest case: random keys
# of the key table on the title, during loading, across the hand-off, in the drive at odd window
# sizes and on the end screen, then d and Escape at the hand-off; each program must end with
# status 0 and no report line.
#
# STORM_KEYS keys per screen (default 5000; the test command's slice sends 300), STORM_SEED the
# random sequence (default: a new one each run, printed). Arguments go to the test program.
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

STORM_KEYS=${STORM_KEYS:-5000}
STORM_SEED=${STORM_SEED:-$((RANDOM * 32768 + RANDOM + 1))}

main() {
    trap stop_xvfb EXIT
    configure -DTEASER_BUILD_TESTS=ON -DTEASER_BUILD_BENCH=OFF >/dev/null
    build test_window
    start_xvfb
    say "storm: $STORM_KEYS keys per screen, seed $STORM_SEED, on $DISPLAY"
    (cd "$BUILD_DIR" && TEASER_STORM_KEYS="$STORM_KEYS" TEASER_STORM_SEED="$STORM_SEED" SDL_AUDIODRIVER=dummy \
        ./tests/test_window --gtest_filter='*StormTest.*' "$@")
}

main "$@"
