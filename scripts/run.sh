#!/usr/bin/env bash
# scripts/run.sh -- installs what the show needs, builds it and starts it in the build directory.
#
# Under Xvfb when there is no display. TEASER_PROGRAM=teaser_accum starts the accumulation-buffer
# version instead; further arguments go to the program (GLUT's own options).
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

PROGRAM=${TEASER_PROGRAM:-teaser}

main() {
    install_packages "${SHOW_PACKAGES[@]}"
    configure -DTEASER_BUILD_TESTS=OFF -DTEASER_BUILD_BENCH=OFF
    build
    # The program finds models/ and sound/ relative to its working directory.
    cd "$BUILD_DIR"
    if [ -n "${DISPLAY:-}" ]; then
        say "starting $PROGRAM"
        exec "./$PROGRAM" "$@"
    fi
    say "no DISPLAY: starting $PROGRAM under Xvfb"
    exec xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX -nolisten tcp" "./$PROGRAM" "$@"
}

main "$@"
