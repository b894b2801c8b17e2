#!/usr/bin/env bash
# scripts/run.sh -- installs what the show needs, builds it and starts it in the build directory.
#
# With a display the show opens its window. Without one nobody could watch it, so the recorder
# plays the whole show instead and leaves a video and a contact sheet in the build directory.
# TEASER_PROGRAM=teaser_accum starts (or records) the accumulation-buffer version instead; further
# arguments go to the program (GLUT's own options) or, without a display, to the recorder.
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

PROGRAM=${TEASER_PROGRAM:-teaser}

main() {
    install_packages "${SHOW_PACKAGES[@]}"
    configure -DTEASER_BUILD_TESTS=OFF -DTEASER_BUILD_BENCH=OFF
    if [ -n "${DISPLAY:-}" ]; then
        build
    else
        build "$PROGRAM" "${PROGRAM}_record" asset_pack
    fi
    # The program finds models/ and sound/ relative to its working directory.
    cd "$BUILD_DIR"
    if [ -n "${DISPLAY:-}" ]; then
        say "starting $PROGRAM"
        exec "./$PROGRAM" "$@"
    fi
    say "no DISPLAY: recording the whole show of $PROGRAM (100 s of video; it takes some minutes)"
    "./${PROGRAM}_record" --out "$BUILD_DIR/$PROGRAM.mp4" "$@"
    say "done. The video and the contact sheet:"
    echo "  $BUILD_DIR/$PROGRAM.mp4"
    echo "  $BUILD_DIR/$PROGRAM.sheet.png"
    echo "Watch it on a machine with a screen (ffplay, mpv, vlc or a web browser open MP4 files), e.g."
    echo "  ffplay -autoexit $BUILD_DIR/$PROGRAM.mp4"
}

main "$@"
