#!/usr/bin/env bash
# Where the instructions of one benchmark's calls go: for each function of the library, of the
# maths library and of the null host that the calls run, its instructions per call with
# everything it calls (inclusive), largest first. The companion of callgrind_count.sh, for finding what to speed up.
#
#   tools/callgrind_profile.sh <benchmark executable> <benchmark name> [rows]
#   tools/callgrind_profile.sh build/bench/bench_materials vexa_quor_Mtl_Ward/shade/defaults/lights:4
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: $0 <benchmark executable> <benchmark name> [rows]" >&2
    exit 2
fi
exe=$1
name=$2
rows=${3:-25}
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
filter="^$(printf '%s' "$name" | sed 's/[][\.*^$+?(){}|]/\\&/g')(/iterations:[0-9]+)?\$"

OXA_BENCH_COUNT_CALLS=1 OXA_BENCH_ITERATIONS=1024 valgrind --tool=callgrind --collect-atstart=no \
    --toggle-collect=oxa_bench_one_call --callgrind-out-file="$work/out" \
    "$exe" --benchmark_filter="$filter" --benchmark_repetitions=1 \
    >"$work/stdout" 2>"$work/stderr" || {
    cat "$work/stderr" >&2
    exit 1
}
calls=$(sed -n 's/^oxa-bench calls: \([0-9]*\)$/\1/p' "$work/stderr" | tail -n 1)
if [ -z "$calls" ] || [ "$calls" -eq 0 ]; then
    echo "no benchmark named $name in $exe" >&2
    exit 1
fi

echo "$name: instructions per call, inclusive"
# callgrind_annotate prints "Ir (pct)  file:function [object]", a function once for its own file
# and once for each header whose code was inlined into it; the largest row is the function's
# (run from a folder holding no sources, so that no row is merged with a file of the tree).
(cd "$work" && callgrind_annotate --inclusive=yes --threshold=100 out 2>/dev/null) |
    grep -v '=>' | grep -E '^ *[0-9,]+ +\([^)]*\) +[^ ].*(\[[^]]*(liboxa_shaders|libm)[^]]*\]|NullShaderAPI::.*)$' |
    awk -v c="$calls" '{
        n = $1; gsub(",", "", n)
        line = $0; sub(/^ *[0-9,]+ +\([^)]*\) +/, "", line)
        sub(/^[^:]*:/, "", line); sub(/ \[[^]]*\]$/, "", line)
        if (!(line in best) || n + 0 > best[line] + 0) best[line] = n
    }
    END { for (f in best) printf "%10.1f  %s\n", best[f] / c, f }' |
    sort -rn | head -n "$rows"
