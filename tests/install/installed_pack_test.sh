#!/usr/bin/env bash
# tests/install/installed_pack_test.sh -- an installed program, started from an empty directory,
# finds the pack installed beside it and writes its log where it was started.
#
# Usage: installed_pack_test.sh <cmake> <build-dir> <scratch-dir> <program>
# Installs the build into <scratch-dir>/prefix, starts <program> from <scratch-dir>/empty under the
# X server named by DISPLAY and waits (up to 60 s) for its first frames-per-second line, which the
# main loop prints once the title screen, its picture and its text models have been read. A pack
# that is not found ends the program with an error report before that line.
set -euo pipefail

cmake_command=$1
build_dir=$2
scratch=$3
program=$4

rm -rf "$scratch"
mkdir -p "$scratch/empty"
"$cmake_command" --install "$build_dir" --prefix "$scratch/prefix" >"$scratch/install.log"

cd "$scratch/empty"
echo n | SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$scratch/prefix/bin/$program" >console.txt 2>&1 &
pid=$!
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
trap stop EXIT

for _ in $(seq 600); do
    grep -q "Current Frames Per Second" console.txt && break
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the program ended before its first frame; its console:" >&2
        cat console.txt >&2
        exit 1
    fi
    sleep 0.1
done
if ! grep -q "Current Frames Per Second" console.txt; then
    echo "no frames-per-second line within 60 s; the console:" >&2
    cat console.txt >&2
    exit 1
fi
status=0
if grep -E "^(Error|Warning) in " console.txt >&2; then
    echo "the installed program reported the lines above" >&2
    status=1
fi
# The log belongs to the directory the program was started from, not to the installed pack.
if [ ! -e messages.log ]; then
    echo "no messages.log in the directory the program was started from" >&2
    status=1
fi
if [ -e "$scratch/prefix/share/teaser/messages.log" ]; then
    echo "the program wrote its log into the installed pack" >&2
    status=1
fi
exit $status
