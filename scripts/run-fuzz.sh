#!/bin/sh
# Runs every fuzz target of a fuzz build for some seconds each, on a fresh
# copy of its seed corpus (what a run finds never grows the committed one).
# A crash, a hang or a sanitizer report fails the run; its input is kept as
# BUILD/crashes/<target>/<kind>-<hash> and its path printed.
#
#   scripts/run-fuzz.sh BUILD SECONDS
set -eu
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)

failed=""
for name in $(cat "$build/fuzz/targets.txt"); do
  work="$build/corpus-run/$name"
  crashes="$build/crashes/$name"
  log="$build/fuzz-$name.log"
  rm -rf "$work" "$crashes"
  mkdir -p "$work" "$crashes"
  cp "$root/tests/fuzz/corpus/$name/"* "$work/"
  if UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$crashes/" "$work" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    echo "fuzz $name: ok, $runs runs in $seconds s ($speed exec/s)"
  else
    failed="$failed $name"
    echo "fuzz $name: FAILED; the end of $log:"
    tail -n 40 "$log"
    for input in "$crashes"/*; do
      [ -e "$input" ] && echo "fuzz $name: reproducer $input"
    done
  fi
done

if [ -n "$failed" ]; then
  echo "fuzzing failed:$failed"
  exit 1
fi
