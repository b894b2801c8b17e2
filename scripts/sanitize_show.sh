#!/usr/bin/env bash
# scripts/sanitize_show.sh -- the show itself under sanitizers and valgrind, played by the recorder
# (the show's own sources on a fixed clock, so every run is the same show, frame for frame).
#
#   scripts/sanitize_show.sh [asan] [tsan] [valgrind]     (no argument: all three)
#
# asan      the whole default script of both programs (titles, loading, the drive's synchronised run
#           with shadows and blur on, s p h t switched off and on, Escape, the end screen, the exit)
#           built with AddressSanitizer and UndefinedBehaviorSanitizer, leak check at exit;
# tsan      the loading hand-off of both programs (scripts/sanitizers/handoff.txt) built with
#           ThreadSanitizer;
# valgrind  a short show (scripts/sanitizers/handoff.txt, 160 x 120) of teaser in the ordinary build
#           under memcheck: no invalid read or write, nothing definitely lost. It takes minutes.
#
# Suppressions (scripts/sanitizers/) name only libraries beneath the show: Mesa's software driver
# and its GLX library, D-Bus, the dynamic loader. Builds go to $BUILD_DIR/asan-ubsan and $BUILD_DIR/tsan, the runs' logs
# to $BUILD_DIR/sanitize-show/.
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

PROGRAMS=(teaser teaser_accum)
RUNS_DIR="$BUILD_DIR/sanitize-show"

build_preset() {
    local preset=$1 dir="$BUILD_DIR/$1"
    say "building the recorders with the $preset preset"
    configure_preset "$preset" "$dir" || return 1
    cmake --build "$dir" -j "$JOBS" --target teaser_record teaser_accum_record >/dev/null
}

run_asan() {
    build_preset asan-ubsan
    local program
    for program in "${PROGRAMS[@]}"; do
        say "$program: the whole show under AddressSanitizer and UndefinedBehaviorSanitizer"
        sanitized_show "$BUILD_DIR/asan-ubsan/${program}_record" "$RUNS_DIR/asan-$program" ""
    done
}

run_tsan() {
    build_preset tsan
    local program
    for program in "${PROGRAMS[@]}"; do
        say "$program: the loading hand-off under ThreadSanitizer"
        sanitized_show "$BUILD_DIR/tsan/${program}_record" "$RUNS_DIR/tsan-$program" \
            "$ROOT_DIR/scripts/sanitizers/handoff.txt"
    done
}

run_valgrind() {
    install_packages valgrind
    build teaser_record asset_pack >/dev/null
    local work="$RUNS_DIR/valgrind-teaser"
    recorder_work_dir "$work"
    say "teaser: a short show under valgrind memcheck (slow: software GL)"
    # The GL driver preloaded, as for the sanitizers: it stays mapped, so its leaks carry its name.
    local status=0
    (cd "$work" && PATH="$work/bin:$PATH" LD_PRELOAD="$GL_DRIVER" valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
        --errors-for-leak-kinds=definite --child-silent-after-fork=yes --num-callers=30 \
        --suppressions="$ROOT_DIR/scripts/sanitizers/valgrind.supp" --log-file=valgrind.log \
        "$BUILD_DIR/teaser_record" --size 160x120 --script "$ROOT_DIR/scripts/sanitizers/handoff.txt" \
        --out show.mp4) >"$work/recorder.log" 2>&1 || status=$?
    grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|possibly lost' "$work/valgrind.log" | sed 's/^==[0-9]*== *//'
    if [ $status -ne 0 ] || grep -qE 'Invalid (read|write|free)|Mismatched free' "$work/valgrind.log" ||
        ! grep -qE 'definitely lost: 0 bytes|no leaks are possible' "$work/valgrind.log"; then
        echo "valgrind: status $status, an invalid access or a definite leak (see $work/valgrind.log)" >&2
        return 1
    fi
    grep -E '^recorded ' "$work/recorder.log"
}

main() {
    local modes=("$@")
    [ ${#modes[@]} -gt 0 ] || modes=(asan tsan valgrind)
    install_packages "${SHOW_PACKAGES[@]}"
    # shellcheck disable=SC2119  # the build directory's own options, whatever they are
    configure >/dev/null
    build asset_pack >/dev/null
    local mode failed=0
    for mode in "${modes[@]}"; do
        case $mode in
        asan) run_asan || failed=1 ;;
        tsan) run_tsan || failed=1 ;;
        valgrind) run_valgrind || failed=1 ;;
        *) echo "unknown mode $mode (asan, tsan or valgrind)" >&2; return 2 ;;
        esac
    done
    [ $failed -eq 0 ] && say "clean: ${modes[*]}"
    return $failed
}

main "$@"
