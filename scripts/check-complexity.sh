#!/bin/sh
# Fails when a function of the program or its tools is over cognitive
# complexity 25 (clang-tidy's readability-function-cognitive-complexity),
# naming each one. Uses the compile commands of a build directory (build
# unless given).
#
#   scripts/check-complexity.sh [BUILD_DIR]
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure the build first (make build)" >&2
  exit 2
fi
config='{CheckOptions: [{key: readability-function-cognitive-complexity.Threshold, value: 25}]}'
# GCC's own warning options are unknown to clang; the layer include roots
# are in the compile commands.
report=$(git ls-files 'src/*.cpp' 'tools/*.cpp' |
  xargs -P 8 -n 8 clang-tidy -p "$build" --quiet \
    --checks='-*,readability-function-cognitive-complexity' --config="$config" \
    --header-filter="$(pwd)/src/.*" --extra-arg=-Wno-unknown-warning-option 2>/dev/null |
  grep 'has cognitive complexity' | sort -u || true)
if [ -n "$report" ]; then
  echo "$report"
  exit 1
fi
echo "no function over cognitive complexity 25"
