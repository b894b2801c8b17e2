#!/usr/bin/env bash
# fuzz/run.sh -- builds every libFuzzer target with clang and the sanitizers, then runs each for a while.
#
# Usage: fuzz/run.sh <seconds-per-target> <build-root>
# JOBS (default: the number of processors) sets the build's parallel jobs.
# The clang build (CMakePresets.json's preset fuzz) lives in <build-root>/fuzz-clang; each target
# starts from its seeds in fuzz/corpus/<name>/ and the minimised corpus of earlier long runs in
# fuzz/found/<name>/, and keeps what it finds in <build-root>/fuzz-clang/fuzz-work/<name>/found/.
# The targets are the ones listed in fuzz/CMakeLists.txt. Exit status 0 when no target found anything.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 <seconds-per-target> <build-root>" >&2
    exit 2
fi
seconds=$1
build_root=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build="$build_root/fuzz-clang"
jobs=${JOBS:-$(nproc)}
mkdir -p "$build"

(cd "$source_dir" && cmake --preset fuzz -B "$build") >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" --target fuzz_targets -j "$jobs"

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
while read -r name; do
    [ -n "$name" ] || continue
    work="$build/fuzz-work/$name"
    mkdir -p "$work/found"
    # The readers report every damaged input; the log of a fuzz run would only fill the disk.
    ln -sf /dev/null "$work/messages.log"
    # The hand-made seeds, and the minimised corpus that longer runs found.
    seeds=()
    for dir in "$source_dir/fuzz/corpus/$name" "$source_dir/fuzz/found/$name"; do
        [ -d "$dir" ] && seeds+=("$dir")
    done
    echo "== $name: $seconds s"
    if ! (cd "$work" && "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/" found "${seeds[@]}" >/dev/null); then
        echo "== $name: FOUND A FAULT (input saved in $work/)" >&2
        status=1
    fi
done <"$build/fuzz/targets.txt"
exit $status
