#!/usr/bin/env bash
# scripts/bench.sh -- the benchmark command: installs what the build needs, builds the programs and
# the benchmarks, starts a private Xvfb and prints the show's benchmark table (bench/show_bench):
# drive frame times of both programs, scene loading, start-up and peak memory.
#
# ROUNDS and FRAMES go to show_bench; Mesa's own knobs pass through (e.g. LP_NUM_THREADS=1).
# scripts/bench.sh --web adds the web page's rows in headless Chromium and the web folder's sizes.
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

main() {
    trap stop_xvfb EXIT
    install_packages "${SHOW_PACKAGES[@]}" libbenchmark-dev libassimp-dev
    configure -DTEASER_BUILD_BENCH=ON
    build teaser teaser_accum asset_pack drive_frames_teaser drive_frames_teaser_accum startup_probe \
        first_swap_shim empty_glut stress_load teaser-check
    if [ "${1:-}" = --web ]; then
        # shellcheck source=scripts/web.sh
        source "$ROOT_DIR/scripts/web.sh"
        install_packages "${WEB_PACKAGES[@]}" chromium nodejs
        web_build
        web_driver_modules
        export WEB_SITE="$WEB_DIR/site" NODE_PATH="/usr/share/nodejs:$WEB_NODE_MODULES"
    fi
    start_xvfb
    "$BUILD_DIR/bench/show_bench"
}

main "$@"
