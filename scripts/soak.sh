#!/usr/bin/env bash
# scripts/soak.sh -- the real show in a long drive: the script's synchronised run started again each
# time it comes back to "Press d to start", shadows and blur on, while resident memory, the frame
# rate and the log are watched.
#
# For each program: starts it under a private Xvfb, answers the start-up question with n, presses d
# for the loading, and then, every SOAK_SAMPLE_SECONDS, reads VmRSS from /proc, the last frames-per-
# second line of the console and the status text in the window (grabbed with ffmpeg: the one red
# text as wide as "Press d to start" means the script has restarted, and d starts the next cycle).
# After SOAK_SECONDS it presses Escape and waits for the show's own exit. It prints one row per
# cycle and a verdict:
#   - memory flat: no sample after the end of the first cycle lies more than SOAK_RSS_SLACK_KB above
#     the resident size at that end;
#   - no error or warning line on the console or in messages.log;
#   - frames still coming: frames-per-second lines through the last minute, none of them 0;
#   - the script cycled at least twice, and the show ended with status 0 after Escape.
#
# Environment: SOAK_SECONDS (600), SOAK_PROGRAMS ("teaser teaser_accum"), SOAK_SAMPLE_SECONDS (5),
# SOAK_RSS_SLACK_KB (4096), BUILD_DIR. The samples go to $BUILD_DIR/soak/<program>/samples.tsv.
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

SOAK_SECONDS=${SOAK_SECONDS:-600}
SOAK_PROGRAMS=${SOAK_PROGRAMS:-teaser teaser_accum}
SOAK_SAMPLE_SECONDS=${SOAK_SAMPLE_SECONDS:-5}
SOAK_RSS_SLACK_KB=${SOAK_RSS_SLACK_KB:-4096}

# The window's place as the program opens it, and a box in it around the status text, which starts
# 5% in from the left (40 pixels) with its baseline 10% down from the top (60), Helvetica 18 above.
WINDOW_X=10
WINDOW_Y=10
STATUS_BOX="400x30"
STATUS_LEFT=30
STATUS_TOP=30
# The right end of the red ink in the box, in pixels from its left: "Press d to start" reaches 134,
# the widest of the others ("Synchronize...") 125.
PRESS_D_RIGHT=130

# rss_kb <pid>: the resident set in KiB, empty when the process is gone.
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true; }

# status_right: the right end of the pure red pixels of the status text, -1 when there are none.
status_right() {
    ffmpeg -hide_banner -loglevel error -f x11grab -draw_mouse 0 -video_size "$STATUS_BOX" \
        -i "$DISPLAY+$((WINDOW_X + STATUS_LEFT)),$((WINDOW_Y + STATUS_TOP))" -frames:v 1 \
        -f rawvideo -pix_fmt rgb24 - 2>/dev/null |
        od -An -v -tu1 -w3 |
        awk -v w="${STATUS_BOX%x*}" 'BEGIN { r = -1 }
            { x = (NR - 1) % w; if ($1 >= 250 && $2 <= 5 && $3 <= 5 && x > r) r = x }
            END { print r }' || true
}

press() { xdotool mousemove --window "$1" 400 300 key "$2"; }

# soak_one <program>: one soak; prints its table and returns non-zero when a check failed.
soak_one() {
    local program=$1 dir="$BUILD_DIR/soak/$1"
    rm -rf "$dir"
    mkdir -p "$dir"
    ln -s "$BUILD_DIR/models" "$dir/models"
    ln -s "$BUILD_DIR/sound" "$dir/sound"
    say "$program: ${SOAK_SECONDS} s of drive on $DISPLAY (samples every ${SOAK_SAMPLE_SECONDS} s)"
    local pid
    (cd "$dir" && exec "$BUILD_DIR/$program" <<<"n" >console.txt 2>&1) &
    pid=$!
    local window
    window=$(timeout 30 xdotool search --sync --name "$program\$" | head -1) ||
        { echo "$program: no window appeared" >&2; kill "$pid" 2>/dev/null; return 1; }
    press "$window" d

    local start=$SECONDS now rss right fps cycles=0 cycleStart=-1 firstEndRss=""
    local samples="$dir/samples.tsv" cyclesFile="$dir/cycles.tsv"
    printf 'seconds\trss_kb\tfps\tstatus_right\tcycle\n' >"$samples"
    : >"$cyclesFile"
    while [ $((SECONDS - start)) -lt "$SOAK_SECONDS" ]; do
        sleep "$SOAK_SAMPLE_SECONDS"
        now=$((SECONDS - start))
        rss=$(rss_kb "$pid")
        if [ -z "$rss" ]; then
            echo "$program: the show ended by itself after $now s" >&2
            wait "$pid" || true
            return 1
        fi
        fps=$( (grep -a 'Current Frames Per Second' "$dir/console.txt" || true) | tail -1 | awk '{ print $NF }')
        right=$(status_right)
        if [ "$right" -ge "$PRESS_D_RIGHT" ]; then
            # The script waits for d: a cycle has ended (or the drive has just begun).
            if [ "$cycles" -gt 0 ]; then
                printf '%d\t%d\t%d\t%d\n' "$cycles" "$cycleStart" "$now" "$rss" >>"$cyclesFile"
                [ -n "$firstEndRss" ] || firstEndRss=$rss
            fi
            cycles=$((cycles + 1))
            cycleStart=$now
            press "$window" d
        fi
        printf '%d\t%d\t%s\t%d\t%d\n' "$now" "$rss" "${fps:-}" "$right" "$cycles" >>"$samples"
    done

    # The end screen, and the show's own exit with status 0 about five seconds after its texts.
    press "$window" Escape
    local status=0 waited=0
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt 120 ]; do
        sleep 1
        waited=$((waited + 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        status=124
    fi
    wait "$pid" || status=$?

    # The table and the checks.
    local failed=0
    echo
    echo "$program, $SOAK_SECONDS s:"
    echo "| Cycle | From s | To s | RSS at its end, KiB |"
    echo "|---|---|---|---|"
    while IFS=$'\t' read -r n from to kb; do
        echo "| $n | $from | $to | $kb |"
    done <"$cyclesFile"
    local stats
    stats=$(awk -F'\t' -v after="$(awk -F'\t' 'NR == 1 { print $3 }' "$cyclesFile")" -v total="$SOAK_SECONDS" '
        NR == 1 { next }
        { if (first == "") first = $2; last = $2; if ($2 > max) max = $2
          if (after != "" && $1 >= after && $2 > maxAfter) maxAfter = $2
          if ($3 != "") { n++; sum += $3; if (min == "" || $3 < min) min = $3
                          if ($1 >= total - 60) { lateN++; if ($3 == 0) lateZero++ } } }
        END { printf "%d %d %d %d %d %d %.1f %d %d\n", first, last, max, maxAfter, min, n, n ? sum / n : 0,
              lateN, lateZero }' "$samples")
    local rssFirst rssLast rssMax rssMaxAfter fpsMin fpsN fpsMean lateN lateZero
    read -r rssFirst rssLast rssMax rssMaxAfter fpsMin fpsN fpsMean lateN lateZero <<<"$stats"
    echo
    echo "RSS: first sample $rssFirst KiB, after the first cycle $firstEndRss KiB, highest after it $rssMaxAfter KiB," \
        "highest of all $rssMax KiB, last $rssLast KiB; frames per second: mean $fpsMean, lowest $fpsMin ($fpsN samples)"
    if [ -z "$firstEndRss" ] || [ "$cycles" -lt 3 ]; then
        echo "FAIL: fewer than two whole cycles of the script ($((cycles > 0 ? cycles - 1 : 0)))"
        failed=1
    elif [ $((rssMaxAfter - firstEndRss)) -gt "$SOAK_RSS_SLACK_KB" ]; then
        echo "FAIL: resident memory grew by $((rssMaxAfter - firstEndRss)) KiB after the first cycle"
        failed=1
    fi
    local errors
    errors=$( (grep -a -E '(Error|Warning) in ' "$dir/console.txt" || true; cat "$dir/messages.log" 2>/dev/null || true) |
        sort -u)
    if [ -n "$errors" ]; then
        echo "FAIL: error or warning lines:"
        echo "$errors" | head -5
        failed=1
    fi
    if [ "$lateN" -eq 0 ] || [ "$lateZero" -gt 0 ]; then
        echo "FAIL: frames stopped: $lateN frame-rate samples in the last minute, $lateZero of them 0"
        failed=1
    fi
    if [ "$status" -ne 0 ]; then
        echo "FAIL: after Escape the show ended with status $status"
        failed=1
    fi
    [ $failed -eq 0 ] && echo "PASS: $program: $((cycles - 1)) whole cycles, memory flat, no error line, frames coming, exit 0"
    return $failed
}

main() {
    trap stop_xvfb EXIT
    install_packages "${SHOW_PACKAGES[@]}" xdotool
    # shellcheck disable=SC2119  # the build directory's own options, whatever they are
    configure >/dev/null
    # shellcheck disable=SC2086  # a list of program names
    build $SOAK_PROGRAMS asset_pack >/dev/null
    start_xvfb
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
    local program failed=0
    for program in $SOAK_PROGRAMS; do
        soak_one "$program" || failed=1
    done
    return $failed
}

main "$@"
