#!/usr/bin/env bash
# Instructions per call of one benchmark, counted by callgrind: the same on every run and every
# machine of one build, so it compares changes where timings on a shared machine cannot.
#
#   tools/callgrind_count.sh <benchmark executable> <benchmark name> [--by-function [rows]]
#   tools/callgrind_count.sh build/bench/bench_materials BasicMaterial/shade/defaults/lights:4
#
# Prints "<name>  <instructions per call>". Only instructions inside oxa_bench_one_call are
# collected (the shading method, the host calls it makes and the call itself), for a fixed 1024
# iterations, and the executable reports how many calls its timing loops made
# (OXA_BENCH_COUNT_CALLS), so neither the benchmark library nor set-up is counted.
#
# With --by-function it prints instead where those instructions go: for each function of the
# library, of the maths library and of the null host that the calls run, its instructions per
# call with everything it calls (inclusive), largest first; for finding what to speed up.
set -euo pipefail

usage() {
    echo "usage: $0 <benchmark executable> <benchmark name> [--by-function [rows]]" >&2
    exit 2
}
[ $# -ge 2 ] || usage
exe=$1
name=$2
shift 2
rows=0
if [ $# -gt 0 ]; then
    [ "$1" = "--by-function" ] || usage
    rows=${2:-25}
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The name is matched whole (the fixed iteration count adds "/iterations:N" to it); regex
# characters in it are escaped.
filter="^$(printf '%s' "$name" | sed 's/[][\.*^$+?(){}|]/\\&/g')(/iterations:[0-9]+)?\$"

OXA_BENCH_COUNT_CALLS=1 OXA_BENCH_ITERATIONS=1024 valgrind --tool=callgrind --collect-atstart=no \
    --toggle-collect=oxa_bench_one_call --callgrind-out-file="$work/out" \
    "$exe" --benchmark_filter="$filter" --benchmark_repetitions=1 \
    >"$work/stdout" 2>"$work/stderr" || {
    cat "$work/stderr" >&2
    exit 1
}

calls=$(sed -n 's/^oxa-bench calls: \([0-9]*\)$/\1/p' "$work/stderr" | tail -n 1)
instructions=$(sed -n 's/^\(totals\|summary\): *\([0-9]*\).*$/\2/p' "$work/out" | tail -n 1)
if [ -z "$calls" ] || [ "$calls" -eq 0 ] || [ -z "$instructions" ]; then
    echo "no benchmark named $name in $exe" >&2
    exit 1
fi

if [ "$rows" -eq 0 ]; then
    awk -v n="$name" -v i="$instructions" -v c="$calls" 'BEGIN { printf "%s  %.1f\n", n, i / c }'
    exit 0
fi

echo "$name: instructions per call, inclusive"
# callgrind_annotate prints "Ir (pct)  file:function [object]", a function once for its own file
# and once for each header whose code was inlined into it; the largest row is the function's
# (run from a folder holding no sources, so that no row is merged with a file of the tree).
(cd "$work" && callgrind_annotate --inclusive=yes --threshold=100 out 2>/dev/null) |
    grep -v '=>' |
    grep -E '^ *[0-9,]+ +\([^)]*\) +[^ ].*(\[[^]]*(liboxa_shaders|libm)[^]]*\]|NullShaderAPI::.*)$' |
    awk -v c="$calls" '{
        n = $1; gsub(",", "", n)
        line = $0; sub(/^ *[0-9,]+ +\([^)]*\) +/, "", line)
        sub(/^[^:]*:/, "", line); sub(/ \[[^]]*\]$/, "", line)
        if (!(line in best) || n + 0 > best[line] + 0) best[line] = n
    }
    END { for (f in best) printf "%10.1f  %s\n", best[f] / c, f }' |
    sort -rn | head -n "$rows"
