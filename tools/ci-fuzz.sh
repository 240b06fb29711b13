#!/usr/bin/env bash
# CI: fuzzes every class in both modes (hostile and tame requests) for a fixed time each, the
# classes in parallel, with the libFuzzer target of the fuzz build; then replays the seed corpora
# and every checked-in regression input through the sanitizer build of the replay driver.
#
#   FUZZ_SECONDS  seconds per class and mode (default 10)
#   FUZZ_RUNS     instead: calls per class and mode
#   FUZZ_JOBS     fuzzers run at once (default: every core)
#   FUZZ_CLASSES  the classes to fuzz (default: every listed class)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-10}
jobs=${FUZZ_JOBS:-$(nproc)}

echo "== fuzz: the fuzz build (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

classes=${FUZZ_CLASSES:-$(sed -n 's/^OXA_CLASS(\([A-Za-z0-9_]*\),.*/\1/p' src/frame/shader_classes.def)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Failing inputs and the fuzzers' logs are kept here, beside the build.
findings=build-fuzz/findings
logs=build-fuzz/fuzz-logs
rm -rf "$findings" "$logs"
mkdir -p "$findings" "$logs"
if [ -n "${FUZZ_RUNS:-}" ]; then
  limit="-runs=$FUZZ_RUNS"
else
  limit="-max_total_time=$seconds"
fi
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=0:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# One fuzzer: new inputs go to a scratch corpus, the checked-in seeds are read only; a failing
# input is written to $findings/MODE-CLASS-*.
fuzz_one() {
  local mode=$1 class=$2
  mkdir -p "$work/corpus/$mode/$class"
  if OXA_FUZZ_CLASS=$class OXA_FUZZ_MODE=$mode build-fuzz/tools/oxa_fuzz \
      "$work/corpus/$mode/$class" "tests/fuzz/corpus/$class" \
      "$limit" -timeout=5 -max_len=16384 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/$mode-$class-" -print_final_stats=1 \
      >"$logs/$mode-$class.log" 2>&1; then
    echo "fuzz $mode $class: nothing found; $(sed -n 's/^calls: [^:]*: *//p' "$logs/$mode-$class.log")"
  else
    echo "fuzz $mode $class: FAILED"
    return 1
  fi
}
export -f fuzz_one
export work limit findings logs

status=0
for mode in hostile tame; do
  for class in $classes; do echo "$mode $class"; done
done | xargs -P "$jobs" -L 1 bash -c 'fuzz_one "$0" "$1"' || status=1

if [ $status -ne 0 ]; then
  for log in "$logs"/*.log; do
    if ! grep -q "^Done [0-9]* runs" "$log"; then
      echo "---- $(basename "$log" .log)"
      grep -E "^fuzz:|ERROR|SUMMARY|runtime error|Test unit written|timeout" "$log" | head -40
    fi
  done
  echo "fuzz: the failing inputs are in $findings (MODE-CLASS-crash-*, -timeout-*, -oom-*); see the"
  echo "README's fuzzing section for replaying, minimising and checking them in."
  exit 1
fi

echo "== fuzz: the seed corpora and the regression inputs, replayed under the sanitizers"
for class in $classes; do
  build-fuzz/tools/fuzz_replay --class "$class" --root tests/fuzz
done
