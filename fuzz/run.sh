#!/usr/bin/env bash
# fuzz/run.sh -- builds every libFuzzer target with clang and the sanitizers, then runs each for a while.
#
# Usage: fuzz/run.sh <seconds-per-target> <build-root> [<tree>]
# JOBS (default: the number of processors) sets the build's parallel jobs and how many targets run
# at once: each target is one process on one core, so two at once on two cores give each its full
# time in half the wall time.
# The clang build (CMakePresets.json's preset fuzz) lives in <build-root>/fuzz-clang. <tree> names an
# already configured tree that builds the fuzz targets instead (the test command passes its
# sanitizer tree, preset asan-ubsan, which is instrumented the same way). Each target starts from
# its seeds in fuzz/corpus/<name>/ and the minimised corpus of earlier long runs in fuzz/found/<name>/,
# and keeps what it finds in <tree>/fuzz-work/<name>/found/.
# The targets are the ones listed in fuzz/CMakeLists.txt. Exit status 0 when no target found anything.
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: $0 <seconds-per-target> <build-root> [<tree>]" >&2
    exit 2
fi
seconds=$1
build_root=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
if [ $# -eq 3 ]; then
    build=$3
    [ -f "$build/CMakeCache.txt" ] || { echo "$build is not a configured build tree" >&2; exit 2; }
else
    build="$build_root/fuzz-clang"
    mkdir -p "$build"
    (cd "$source_dir" && cmake --preset fuzz -B "$build") >"$build/configure.log" 2>&1 ||
        { cat "$build/configure.log" >&2; exit 1; }
fi
cmake --build "$build" --target fuzz_targets -j "$jobs"
[ -f "$build/fuzz/targets.txt" ] || { echo "$build builds no fuzz targets (needs clang and TEASER_BUILD_FUZZ)" >&2; exit 1; }

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# fuzz_one <name>: one target for $seconds; status 1 when it found something.
fuzz_one() {
    local name=$1 work="$build/fuzz-work/$1" dir
    mkdir -p "$work/found"
    # The readers report every damaged input; the log of a fuzz run would only fill the disk.
    ln -sf /dev/null "$work/messages.log"
    # The hand-made seeds, and the minimised corpus that longer runs found.
    local seeds=()
    for dir in "$source_dir/fuzz/corpus/$name" "$source_dir/fuzz/found/$name"; do
        [ -d "$dir" ] && seeds+=("$dir")
    done
    echo "== $name: $seconds s"
    if ! (cd "$work" && "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/" found "${seeds[@]}" >/dev/null 2>"$work/fuzz.log"); then
        echo "== $name: FOUND A FAULT (input saved in $work/; its log: $work/fuzz.log)" >&2
        tail -n 40 "$work/fuzz.log" >&2
        return 1
    fi
}

status=0
pids=()
while read -r name; do
    [ -n "$name" ] || continue
    # At most $jobs targets at once: wait for the oldest before starting another.
    if [ ${#pids[@]} -ge "$jobs" ]; then
        wait "${pids[0]}" || status=1
        pids=("${pids[@]:1}")
    fi
    fuzz_one "$name" &
    pids+=($!)
done <"$build/fuzz/targets.txt"
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
exit $status
