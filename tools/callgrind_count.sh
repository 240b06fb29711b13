#!/usr/bin/env bash
# Instructions per call of one benchmark, counted by callgrind: the same on every run and every
# machine of one build, so it compares changes where timings on a shared machine cannot.
#
#   tools/callgrind_count.sh <benchmark executable> <benchmark name>
#   tools/callgrind_count.sh build/bench/bench_materials BasicMaterial/shade/defaults/lights:4
#
# Prints "<name>  <instructions per call>". Only instructions inside oxa_bench_one_call are
# collected (the shading method, the host calls it makes and the call itself), and the executable
# reports how many calls its timing loops made (OXA_BENCH_COUNT_CALLS), so neither the benchmark
# library nor set-up is counted.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 <benchmark executable> <benchmark name>" >&2
    exit 2
fi
exe=$1
name=$2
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
awk -v n="$name" -v i="$instructions" -v c="$calls" 'BEGIN { printf "%s  %.1f\n", n, i / c }'
