#!/usr/bin/env bash
# scripts/bad_packs.sh -- the whole bad-pack matrix: the real show with each file of its asset pack
# missing, empty, cut in half, replaced by random bytes of the same length and by a valid file of
# another kind, one at a time (about 200 runs, 20 to 30 minutes on two cores).
#
# Builds what it needs into BUILD_DIR, starts a private Xvfb, runs every Matrix/* case of
# test_bad_packs and writes the outcome as a Markdown table to $BUILD_DIR/bad_packs.md (the
# table in docs/reliability.md). Arguments go to the test program (e.g. --gtest_filter='Matrix/*terrain*');
# --table-only writes the table again from the rows of the last run ($BUILD_DIR/bad_packs.tsv).
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The rows the test appended (file, damage, stage, outcome, first report naming the file) as a
# table: one row per file, one column per damage, each cell the outcome.
write_table() {
    local results=$1
    {
        echo "| File | Read at | Missing | Empty | Half | Random | Other kind |"
        echo "|---|---|---|---|---|---|---|"
        awk -F'\t' '
            { key = $1; if (!(key in stage)) { order[++n] = key; stage[key] = $3 }
              cell[key, $2] = $4 }
            END {
                for (i = 1; i <= n; ++i) {
                    k = order[i]
                    printf "| `%s` | %s | %s | %s | %s | %s | %s |\n", k, stage[k], cell[k, "Missing"],
                        cell[k, "Empty"], cell[k, "Half"], cell[k, "Random"], cell[k, "OtherKind"]
                }
            }' "$results"
        echo
        echo "What the show said, one example per kind of file and damage:"
        echo
        echo "| Damage | Model (3DS) | Picture (BMP) | Point file | Music |"
        echo "|---|---|---|---|---|"
        awk -F'\t' '
            function kind(path) {
                if (path ~ /\.3[dD][sS]$/) return "model"
                if (path ~ /\.bmp$/) return "picture"
                if (path ~ /\.[aA][sS][eE]$/) return "points"
                return "music"
            }
            { k = kind($1); if (!((k, $2) in said)) said[k, $2] = $5 }
            END {
                split("Missing Empty Half Random OtherKind", damages, " ")
                for (i = 1; i <= 5; ++i) {
                    d = damages[i]
                    printf "| %s | %s | %s | %s | %s |\n", d, said["model", d], said["picture", d],
                        said["points", d], said["music", d]
                }
            }' "$results"
    } >"$BUILD_DIR/bad_packs.md"
}

main() {
    if [ "${1:-}" = "--table-only" ]; then
        write_table "$BUILD_DIR/bad_packs.tsv"
        return
    fi
    trap stop_xvfb EXIT
    configure -DTEASER_BUILD_TESTS=ON -DTEASER_BUILD_BENCH=OFF >/dev/null
    build test_bad_packs
    start_xvfb
    local results="$BUILD_DIR/bad_packs.tsv"
    rm -f "$results"
    say "running the bad-pack matrix on $DISPLAY"
    local status=0
    (cd "$BUILD_DIR" && BAD_PACKS_RESULTS="$results" SDL_AUDIODRIVER=dummy \
        ./tests/test_bad_packs --gtest_filter='Matrix/*' --gtest_brief=1 "$@") || status=$?
    write_table "$results"
    say "table: $BUILD_DIR/bad_packs.md"
    return $status
}

main "$@"
