#!/usr/bin/env bash
# scripts/test.sh -- installs what the build and the tests need, builds everything, starts a
# private Xvfb for the window tests and runs every test with ctest.
#
# Each step is a function; main lists them in order, so further steps slot in there. Arguments go
# to ctest (e.g. -R Prompt, -L window).
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

TEST_PACKAGES=(
    "${SHOW_PACKAGES[@]}"
    libgtest-dev libbenchmark-dev libassimp-dev
    libx11-dev libxtst-dev xdotool
    clang libclang-rt-14-dev
)

XVFB_PID=""

# Starts Xvfb on a display number it picks itself (-displayfd), with GLX, and exports DISPLAY.
start_xvfb() {
    local number_file
    number_file=$(mktemp)
    say "starting Xvfb"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 +extension GLX -nolisten tcp \
        3>"$number_file" >"$BUILD_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local tries=0
    # Xvfb writes the number once it accepts connections.
    until [ -s "$number_file" ]; do
        if ! kill -0 "$XVFB_PID" 2>/dev/null || [ $tries -ge 300 ]; then
            echo "Xvfb did not start; its log:" >&2
            cat "$BUILD_DIR/xvfb.log" >&2 || true
            rm -f "$number_file"
            return 1
        fi
        tries=$((tries + 1))
        sleep 0.1
    done
    DISPLAY=":$(tr -d '[:space:]' <"$number_file")"
    export DISPLAY
    rm -f "$number_file"
    say "Xvfb on $DISPLAY"
}

stop_xvfb() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    fi
}

# Unit, GL and window tests. The sound library plays into SDL's dummy driver unless a test
# chooses its own.
run_ctest() {
    say "running the tests"
    SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
        ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 600 "$@"
}

main() {
    trap stop_xvfb EXIT
    install_packages "${TEST_PACKAGES[@]}"
    configure -DTEASER_BUILD_TESTS=ON -DTEASER_BUILD_BENCH=ON
    build
    start_xvfb
    run_ctest "$@"
    stop_xvfb
}

main "$@"
