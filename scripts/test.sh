#!/usr/bin/env bash
# scripts/test.sh -- installs what the build and the tests need, builds everything, starts a
# private Xvfb for the window tests and runs every test with ctest.
#
# Each step is a function; main lists them in order, so further steps slot in there. Arguments go
# to ctest (e.g. -R Prompt, -L window).
#
# scripts/test.sh --quick is the developer's loop: the same build directory, rebuilt incrementally,
# and the unit and GL tests alone (no X server, no recordings, no sanitizers, no fuzzing, no
# browser). Further arguments go to ctest there too.
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

TEST_PACKAGES=(
    "${SHOW_PACKAGES[@]}"
    libgtest-dev libbenchmark-dev libassimp-dev
    libx11-dev libxtst-dev xdotool
    clang libclang-rt-14-dev
    # the icons read back; the package made (dpkg-shlibdeps) and its menu entries checked
    libpng-dev dpkg-dev desktop-file-utils
)

CTEST_TOTAL=0
CTEST_FAILED=0

# Unit, GL and window tests. The sound library plays into SDL's dummy driver unless a test
# chooses its own.
run_ctest() {
    say "running the tests"
    SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
        ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 600 "$@" |
        tee "$BUILD_DIR/ctest.log"
    local summary
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$BUILD_DIR/ctest.log" | tail -1)
    [ -n "$summary" ] || { echo "ctest printed no summary" >&2; return 1; }
    CTEST_TOTAL=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
    CTEST_FAILED=$(sed -E 's/.*, ([0-9]+) tests failed.*/\1/' <<<"$summary")
    [ "$CTEST_FAILED" -eq 0 ]
}

# The readers of outside files (3DS, BMP, point files) and the shadow code, once more under
# AddressSanitizer and UndefinedBehaviorSanitizer: their malformed-input tables must stay clean.
run_sanitized_readers() {
    local dir="$BUILD_DIR/asan-ubsan"
    say "address and undefined-behaviour sanitizers: readers, paths, actors, the inspector on the fuzz seeds"
    configure_preset asan-ubsan "$dir" -DTEASER_TEST_PACK_DIR="$BUILD_DIR" || return 1
    cmake --build "$dir" -j "$JOBS" --target test_assets test_paths test_actors teaser-inspect
    local program
    for program in test_assets test_paths test_actors; do
        (cd "$dir" && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
            "./tests/$program" --gtest_brief=1)
    done
    # The inspector over every fuzz seed and found input: status 0 or 1 (findings); a sanitizer
    # report exits 86.
    # The MP3 seeds open the sound layer, and with it SDL's D-Bus connection, which lives until exit.
    local status=0
    (cd "$dir" && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=86 \
        ASAN_OPTIONS=detect_leaks=1:exitcode=86 \
        LSAN_OPTIONS="suppressions=$ROOT_DIR/scripts/sanitizers/lsan.supp:print_suppressions=0" \
        SDL_AUDIODRIVER=dummy ./teaser-inspect "$ROOT_DIR"/fuzz/corpus/*/* "$ROOT_DIR"/fuzz/found/*/* >/dev/null) || status=$?
    [ "$status" -le 1 ] || { echo "teaser-inspect failed on the fuzz seeds (status $status)" >&2; return 1; }
}

# A short scripted show of the program itself (the recorder: the show's own sources on a fixed
# clock) under AddressSanitizer and UndefinedBehaviorSanitizer: titles, loading and the hand-off,
# the drive's synchronisation with shadows and blur switched off and on, the end screen and the
# exit. scripts/sanitize_show.sh runs the whole show of both programs, ThreadSanitizer and valgrind.
run_sanitized_show() {
    local dir="$BUILD_DIR/asan-ubsan"
    say "address and undefined-behaviour sanitizers: a short show of teaser"
    configure_preset asan-ubsan "$dir" -DTEASER_TEST_PACK_DIR="$BUILD_DIR" || return 1
    cmake --build "$dir" -j "$JOBS" --target teaser_record
    sanitized_show "$dir/teaser_record" "$BUILD_DIR/sanitized-show" "$ROOT_DIR/scripts/sanitizers/short_show.txt"
}

# The loading hand-off (loader thread, polled by the title screen) under ThreadSanitizer.
run_thread_sanitizer() {
    local dir="$BUILD_DIR/tsan"
    say "thread sanitizer: the loading hand-off and Escape during loading"
    configure_preset tsan "$dir" -DTEASER_TEST_PACK_DIR="$BUILD_DIR" || return 1
    cmake --build "$dir" -j "$JOBS" --target test_app_gl
    (cd "$dir" && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
        ./tests/test_app_gl --gtest_filter='LoadingHandOff.*')
}

# The web folder (scripts/web.sh's build, beside the native build) and the page's tests in
# headless Chromium, driven by puppeteer-core from npm, installed into the build directory; a
# smaller set in Firefox ESR (puppeteer-core too) and WebKitGTK (its WebKitWebDriver), each in a
# window on a private Xvfb, with a private sound server that plays to nothing.
WEB_TEST_PACKAGES=(emscripten python3 chromium nodejs firefox-esr webkit2gtk-driver pulseaudio)
run_web_tests() {
    # shellcheck source=scripts/web.sh
    source "$ROOT_DIR/scripts/web.sh"
    web_build
    web_driver_modules
    cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DTEASER_WEB_SITE="$WEB_DIR/site" \
        -DTEASER_WEB_NODE_MODULES="$WEB_NODE_MODULES" >/dev/null
    say "the page's tests in headless Chromium, Firefox ESR and WebKitGTK"
    # The X server of the main tests has gone; headless Chromium needs none, and the tests in
    # Firefox and WebKit start X servers of their own.
    env -u DISPLAY ctest --test-dir "$BUILD_DIR" --output-on-failure -j 1 --timeout 1800 -L web | tee "$BUILD_DIR/ctest-web.log"
    grep -qE '^100% tests passed' "$BUILD_DIR/ctest-web.log"
}

# The quick loop: the unit and GL tests of the build directory, rebuilt incrementally (target
# fast_tests), without an X server.
run_quick() {
    install_packages "${TEST_PACKAGES[@]}"
    [ -f "$BUILD_DIR/CMakeCache.txt" ] || configure -DTEASER_BUILD_TESTS=ON -DTEASER_BUILD_BENCH=ON
    build fast_tests
    say "the quick loop: the unit and GL tests"
    SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
        ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" -L '^(unit|gl)$' "$@"
}

# Short libFuzzer runs of the readers of outside files and the MP3 frame walk, built in the sanitizer
# tree of the steps before (clang, instrumented for the fuzzers too), so the core is compiled once
# for both.
run_fuzzers() {
    say "fuzzing each reader for $FUZZ_SECONDS s"
    "$ROOT_DIR/fuzz/run.sh" "$FUZZ_SECONDS" "$BUILD_DIR" "$BUILD_DIR/asan-ubsan"
}

FUZZ_SECONDS=${FUZZ_SECONDS:-30}

main() {
    if [ "${1:-}" = --quick ]; then
        shift
        run_quick "$@"
        return
    fi
    trap stop_xvfb EXIT
    install_packages "${TEST_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
    configure -DTEASER_BUILD_TESTS=ON -DTEASER_BUILD_BENCH=ON
    build
    start_xvfb
    # The page's tests run with their own ctest call, after the web build.
    if ! run_ctest -LE web "$@"; then
        stop_xvfb
        echo "ctest: $((CTEST_TOTAL - CTEST_FAILED)) passed, $CTEST_FAILED failed"
        return 1
    fi
    stop_xvfb
    # Arguments select a subset of the main tests; the extra builds run only for a whole run.
    if [ $# -eq 0 ]; then
        run_sanitized_readers
        run_sanitized_show
        run_thread_sanitizer
        run_fuzzers
        run_web_tests
    fi
    say "all tests passed"
    echo "ctest: $((CTEST_TOTAL - CTEST_FAILED)) passed, $CTEST_FAILED failed"
}

main "$@"
