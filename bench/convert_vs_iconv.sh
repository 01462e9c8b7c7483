#!/usr/bin/env bash
# quorvane-convert --from koi --to win against iconv -f KOI8-R -t CP1251 on the same
# 50 MB file, in one run: best of five for each.
#   bench/convert_vs_iconv.sh [BUILD_DIR]
set -euo pipefail
build=${1:-$(dirname "$0")/../build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/make_sample_text" 50 2 "$work/in.koi"

best() { # best of five runs of a command, in milliseconds
    local best_ms=
    for _ in 1 2 3 4 5; do
        local t0 t1
        t0=$(date +%s%N)
        "$@"
        t1=$(date +%s%N)
        local ms=$(( (t1 - t0) / 1000000 ))
        if [ -z "$best_ms" ] || [ "$ms" -lt "$best_ms" ]; then best_ms=$ms; fi
    done
    echo "$best_ms"
}

ours=$(best "$build/tools/quorvane-convert" --from koi --to win "$work/in.koi" "$work/ours.txt")
theirs=$(best sh -c "iconv -f KOI8-R -t CP1251 '$work/in.koi' > '$work/iconv.txt'")
echo "quorvane-convert koi→win, 50 MB: ${ours} ms"
echo "iconv KOI8-R→CP1251, 50 MB:      ${theirs} ms"
# The sample has CR LF breaks, so both outputs must be the same bytes.
cmp -s "$work/ours.txt" "$work/iconv.txt" && echo "outputs identical" || echo "outputs differ"
