#!/usr/bin/env bash
# bench/show_bench -- the show's benchmark table: drive frame times of both programs over one
# fixed stretch, scene loading of the pack and of a stress pack, start-up to the first title frame
# and to the music playing, and peak memory (of the whole show and of the frame runs). Run from the
# build directory (the pack is read from ./models and ./sound) under an X server with Mesa's
# software renderer; the README's benchmark command provides both.
#
# ROUNDS (default 3) runs of FRAMES (default 300) timed frames per row, of STRESS_RUNS (default 5)
# loads of the stress pack per mode, of STARTUP_RUNS (default 7) start-ups per program and of
# CHECK_RUNS (default 3) checks of the pack by the makers' checker; the rows and programs take
# turns, so a drift of the machine's speed spreads over all of them.
#
# With WEB_SITE naming the web folder (scripts/web.sh builds it) and NODE_PATH reaching
# puppeteer-core, the web page's drive frames in headless Chromium (bench/web_bench.js) join each
# round, rows all and bare, as do the checker's runs in the page's worker on the same pack (and the
# page's reading and checking of it as a dropped folder, where the page offers that to its tests;
# bench/check_bench.js), and the folder's download sizes are printed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
ROUNDS=${ROUNDS:-3}
FRAMES=${FRAMES:-300}
STRESS_RUNS=${STRESS_RUNS:-5}
STARTUP_RUNS=${STARTUP_RUNS:-7}
CHECK_RUNS=${CHECK_RUNS:-3}
PROGRAMS=(teaser teaser_accum)
ROWS=(all no-shadows no-blur bare empty)
WEB_ROWS=(all bare)
WEB_SITE=${WEB_SITE:-}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
[ -n "${DISPLAY:-}" ] || { echo "show_bench: needs an X server (DISPLAY)" >&2; exit 2; }
[ -d models ] || { echo "show_bench: no models/ here; run it from the build directory" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Median and 95th percentile of the numbers in a file, one a line.
stats() { sort -n "$1" | awk '{a[NR]=$1} END {if (NR) printf "%.2f %.2f", a[int((NR+1)/2)], a[int(NR*0.95+0.999)]; else printf "- -"}'; }
# The value of "key value" lines of a file, one a line.
values() { awk -v k="$2" '$1 == k {print $2}' "$1"; }

mkdir "$work/stress"
./bench/stress_load write "$work/stress" || { echo "show_bench: cannot write the stress pack" >&2; exit 1; }

echo "show_bench: $ROUNDS rounds x $FRAMES frames a row, 800 x 600, $(nproc) cores, LP_NUM_THREADS=${LP_NUM_THREADS:-default}"
for round in $(seq "$ROUNDS"); do
    for program in "${PROGRAMS[@]}"; do
        for row in "${ROWS[@]}"; do
            ./bench/drive_frames_"$program" --row "$row" --frames "$FRAMES" 2>/dev/null >"$work/out" ||
                { echo "show_bench: drive_frames_$program --row $row failed" >&2; exit 1; }
            values "$work/out" frame_ms >>"$work/$program.$row.frames"
            values "$work/out" load_ms >>"$work/load"
            values "$work/out" peak_rss_kb >>"$work/$program.rss"
        done
    done
    if [ -n "$WEB_SITE" ]; then
        for program in "${PROGRAMS[@]}"; do
            for row in "${WEB_ROWS[@]}"; do
                keys=""
                [ "$row" = bare ] && keys=sp
                TEASER_WEB_SITE=$WEB_SITE node bench/web_bench.js "$program" "$keys" "$FRAMES" >"$work/out" ||
                    { echo "show_bench: web_bench.js $program $row failed" >&2; exit 1; }
                values "$work/out" frame_ms >>"$work/web.$program.$row.frames"
                values "$work/out" load_ms >>"$work/web.load"
            done
        done
    fi
    # The makers' checker on the pack of this directory: the native program (wall clock of the
    # whole process), then, on the web, the page's worker and the page's folder drop.
    for run in $(seq "$CHECK_RUNS"); do
        start=$(date +%s%N)
        ./teaser-check . >/dev/null || { echo "show_bench: teaser-check finds errors in the pack" >&2; exit 1; }
        echo $((($(date +%s%N) - start) / 1000000)) >>"$work/check.native"
    done
    if [ -n "$WEB_SITE" ]; then
        TEASER_WEB_SITE=$WEB_SITE node bench/check_bench.js . "$CHECK_RUNS" >"$work/out" ||
            { echo "show_bench: check_bench.js failed" >&2; exit 1; }
        values "$work/out" check_ms >>"$work/check.worker"
        values "$work/out" drop_ms >>"$work/check.drop"
    fi
    # The stress pack, each mode in a fresh process, taking turns.
    for run in $(seq "$STRESS_RUNS"); do
        for mode in floor ours assimp; do
            ./bench/stress_load "$mode" "$work/stress" >"$work/out" ||
                { echo "show_bench: stress_load $mode failed" >&2; exit 1; }
            values "$work/out" "${mode}_ms" >>"$work/stress.$mode"
            values "$work/out" "${mode}_cpu_ms" >>"$work/stress.$mode.cpu"
        done
    done
    # Start-ups vary by tens of milliseconds from one to the next: several per round, taking turns.
    # The show's programs run on after their first frame until their music plays.
    for run in $(seq "$STARTUP_RUNS"); do
        for program in empty_glut teaser teaser_accum; do
            flags=(--music) path=./$program
            [ "$program" = empty_glut ] && flags=() path=./bench/empty_glut
            ./bench/startup_probe "${flags[@]}" "$PWD/bench/first_swap_shim.so" "$path" >"$work/out" ||
                { echo "show_bench: startup of $program failed" >&2; exit 1; }
            values "$work/out" startup_ms >>"$work/$program.startup"
            values "$work/out" music_ms >>"$work/$program.music"
        done
    done
done

# The whole show once per program (title, loading on the loader thread, the drive drawn every
# tenth frame, the end screen) for its peak memory.
for program in "${PROGRAMS[@]}"; do
    ./bench/drive_frames_"$program" --whole-show 2>/dev/null >"$work/out" ||
        { echo "show_bench: drive_frames_$program --whole-show failed" >&2; exit 1; }
    values "$work/out" peak_rss_kb >"$work/$program.show.rss"
done

echo
echo "Drive frame time over the same stretch (ms). In teaser the blur's capture falls on every other frame,"
echo "so the frame times have two peaks and the median sits between them; fps is frames a second, from the"
echo "mean, as the program's own fps line counts them; ticks/s replays the pacing rule (a tick when more"
echo "than 1/30 s has passed since the last) over the frames in the order they came"
printf '%-13s %-11s %8s %8s %8s %7s %8s\n' program row median p95 mean fps ticks/s
for program in "${PROGRAMS[@]}"; do
    for row in "${ROWS[@]}"; do
        read -r median p95 <<<"$(stats "$work/$program.$row.frames")"
        awk -v p="$program" -v r="$row" -v m="$median" -v q="$p95" '
            { total += $1; n++; now += $1; if (now - last > 1000 / 30) { last = now; ticks++ } }
            END { mean = total / n
                  printf "%-13s %-11s %8.2f %8.2f %8.2f %7.0f %8.1f\n", p, r, m, q, mean, 1000 / mean,
                      (r == "empty") ? 0 : 1000 * ticks / total }' "$work/$program.$row.frames"
    done
    all=$(stats "$work/$program.all.frames" | cut -d' ' -f1)
    bare=$(stats "$work/$program.bare.frames" | cut -d' ' -f1)
    all_mean=$(awk '{t += $1} END {print t / NR}' "$work/$program.all.frames")
    bare_mean=$(awk '{t += $1} END {print t / NR}' "$work/$program.bare.frames")
    awk -v p="$program" -v a="$all" -v b="$bare" -v am="$all_mean" -v bm="$bare_mean" 'BEGIN {
        printf "%-13s everything on / bare scene: %.2f (medians), %.2f (means)\n", p, a / b, am / bm }'
done

echo
echo "Scene loading of the pack (the loader's jobs on the main thread, ms): median, p95: $(stats "$work/load")"
echo
echo "Loading the stress pack in a fresh process (a 65,535-vertex terrain object, two riders of 10,000 faces;"
echo "$((ROUNDS * STRESS_RUNS)) runs each, ms: median and p95 of the wall clock, then of the loading thread's processor time)"
for mode in floor ours assimp; do
    case $mode in
    floor) label="plain read of its bytes (the floor)" ;;
    ours) label="our import with normals" ;;
    assimp) label="assimp's import" ;;
    esac
    printf '  %-36s %-16s %s\n' "$label" "$(stats "$work/stress.$mode")" "$(stats "$work/stress.$mode.cpu")"
done
for clock in "" .cpu; do
    floor=$(stats "$work/stress.floor$clock" | cut -d' ' -f1)
    ours=$(stats "$work/stress.ours$clock" | cut -d' ' -f1)
    peer=$(stats "$work/stress.assimp$clock" | cut -d' ' -f1)
    awk -v f="$floor" -v o="$ours" -v a="$peer" -v c="$clock" 'BEGIN {
        printf "  %s: ours / floor %.1f, assimp / ours %.1f\n", (c == "") ? "wall clock" : "processor time", o / f, a / o }'
done
echo
echo "Start-up ($((ROUNDS * STARTUP_RUNS)) runs each, ms): median, p95; the show's programs against the empty GLUT"
echo "program's first frame (medians). To the first title frame: the end of the first swap. To the music"
echo "playing: the decoded music started on its channel (SDL's $SDL_AUDIODRIVER audio driver)"
printf '  %-13s %-20s %-20s %s\n' program "first title frame" "music playing" "/ empty GLUT (frame, music)"
empty=$(stats "$work/empty_glut.startup" | cut -d' ' -f1)
printf '  %-13s %-20s\n' empty_glut "$(stats "$work/empty_glut.startup")"
for program in teaser teaser_accum; do
    frame=$(stats "$work/$program.startup" | cut -d' ' -f1)
    music=$(stats "$work/$program.music" | cut -d' ' -f1)
    ratios=$(awk -v f="$frame" -v m="$music" -v e="$empty" 'BEGIN { printf "%.2f, %.2f", f / e, m / e }')
    printf '  %-13s %-20s %-20s %s\n' "$program" "$(stats "$work/$program.startup")" \
        "$(stats "$work/$program.music")" "$ratios"
done
echo
echo "The makers' checker on the pack ($((ROUNDS * CHECK_RUNS)) runs each, ms): median, p95"
printf '  %-64s %s\n' "teaser-check (native, the whole process)" "$(stats "$work/check.native")"
if [ -n "$WEB_SITE" ]; then
    printf '  %-64s %s\n' "the page's worker: a fresh module, the files written, the check" "$(stats "$work/check.worker")"
    [ -s "$work/check.drop" ] &&
        printf '  %-64s %s\n' "the page: read and check a dropped folder" "$(stats "$work/check.drop")"
fi
echo
echo "Peak resident memory (MB): the whole show; title set-up, loading and $((FRAMES + 60)) drive frames"
for program in "${PROGRAMS[@]}"; do
    printf '  %-13s %8s %8s\n' "$program" "$(awk '{printf "%.1f", $1 / 1024}' "$work/$program.show.rss")" \
        "$(sort -n "$work/$program.rss" | tail -1 | awk '{printf "%.1f", $1 / 1024}')"
done

if [ -n "$WEB_SITE" ]; then
    echo
    echo "The web page in headless Chromium (WebGL 2 on SwiftShader, 800 x 600), the same stretch (ms):"
    echo "median, p95, and against the program's own row (medians)"
    printf '  %-13s %-6s %8s %8s %10s\n' program row median p95 "/ native"
    for program in "${PROGRAMS[@]}"; do
        for row in "${WEB_ROWS[@]}"; do
            read -r median p95 <<<"$(stats "$work/web.$program.$row.frames")"
            native=$(stats "$work/$program.$row.frames" | cut -d' ' -f1)
            awk -v p="$program" -v r="$row" -v m="$median" -v q="$p95" -v n="$native" 'BEGIN {
                printf "  %-13s %-6s %8.2f %8.2f %10.2f\n", p, r, m, q, m / n }'
        done
    done
    echo "  scene loading in the page (ms): median, p95: $(stats "$work/web.load")"
    echo
    echo "The web folder's downloads (KB): as served, and gzip-compressed as a host may send them"
    for file in index.html teaser.js teaser.wasm teaser_accum.js teaser_accum.wasm teaser.data.js teaser.data; do
        [ -f "$WEB_SITE/$file" ] || continue
        printf '  %-18s %8.0f %8.0f\n' "$file" "$(($(stat -c %s "$WEB_SITE/$file")))e-3" \
            "$(($(gzip -9 -c "$WEB_SITE/$file" | wc -c)))e-3"
    done
fi
