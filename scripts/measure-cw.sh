#!/bin/sh
# Measures the keyed code from WAV recordings, through velmora-cw and
# through the program's text code practice:
#   - the speed of "PARIS " sent over and over at 5, 10, 13, 20, 35 and
#     50 wpm (goal: within 0.5 %);
#   - every dot, dash and gap against nominal, and the drift, over ten
#     minutes of code at 5, 20 and 50 wpm (goal: within one sample);
#   - the energy more than 200 Hz from the carrier (goal: below -40 dB);
#   - an independent decoder (multimon-ng) reading velmora-cw's code back at
#     10, 20 and 35 wpm.
# Each figure is printed after the command that gives it. The program runs
# in real time: WORDS (default 12) PARIS words at each speed take about six
# minutes in all; LENGTH_SECONDS (default 0: skipped) runs random code for
# that long at 20 wpm and measures every length.
#
#   scripts/measure-cw.sh [WORDS [LENGTH_SECONDS]]
set -eu
cd "$(dirname "$0")/.."
WORDS="${1:-12}"
LENGTH_SECONDS="${2:-0}"
BUILD=build-morse-bench
OUT=$(mktemp -d /tmp/velmora-cw-XXXXXX)
trap 'rm -rf "$OUT"' EXIT

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=ON >/dev/null
cmake --build "$BUILD" -j4 --target velmora velmora-cw morse_measure cw_measure >/dev/null
CW="$BUILD/velmora-cw"
MEASURE="$BUILD/cw_measure"

# Prints a command, then runs it.
run() {
  echo "\$ $*"
  "$@"
}

# N copies of "PARIS ".
paris() {
  i=0
  while [ "$i" -lt "$1" ]; do
    printf 'PARIS '
    i=$((i + 1))
  done
}

# About ten minutes of plain text at the speed: letters, digits and
# punctuation from the shipped textbook, six characters a word.
text_for_ten_minutes() {
  tr -cs 'A-Za-z0-9.,/?' ' ' <data/ACDC.CHP | head -c $(($1 * 60))
}

failed=0
echo "== PARIS speed through velmora-cw (two minutes of PARIS at each speed)"
for wpm in 5 10 13 20 35 50; do
  paris $((2 * wpm)) >"$OUT/paris.txt"
  run "$CW" -w "$wpm" -i "$OUT/paris.txt" -o "$OUT/paris$wpm.wav"
  run "$MEASURE" speed "$OUT/paris$wpm.wav" "$wpm" || failed=1
done
echo
echo "== energy away from the carrier, the same recordings"
for wpm in 5 10 13 20 35 50; do
  run "$MEASURE" spectrum "$OUT/paris$wpm.wav" 600 200 || failed=1
done
echo
echo "== every length over ten minutes of text through velmora-cw"
for wpm in 5 20 50; do
  text_for_ten_minutes "$wpm" >"$OUT/text.txt"
  run "$CW" -w "$wpm" -i "$OUT/text.txt" -o "$OUT/text$wpm.wav"
  run "$MEASURE" lengths "$OUT/text$wpm.wav" "$wpm" || failed=1
done
text_for_ten_minutes 10 >"$OUT/text.txt"
run "$CW" -w 18 -e 10 -r 22050 -i "$OUT/text.txt" -o "$OUT/farnsworth.wav"
run "$MEASURE" lengths "$OUT/farnsworth.wav" 18 10 || failed=1
echo
echo "== an independent decoder reading velmora-cw back (multimon-ng, 22050 Hz raw)"
if command -v multimon-ng >/dev/null && command -v sox >/dev/null; then
  TEXT="CQ CQ DE K1ABC K1ABC K THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789 73"
  for wpm in 10 20 35; do
    # The decoder is told the dot length; its own timing detection follows
    # the stretched gaps at 10 wpm and settles at 20, but not at 35.
    dot=$((1200 / (wpm > 13 ? wpm : 13)))
    adapt=""
    [ "$wpm" -ge 35 ] && adapt="-y"
    run "$CW" -w "$wpm" -r 22050 -o "$OUT/decode.wav" "$TEXT"
    run sox "$OUT/decode.wav" -t raw -e signed -b 16 -c 1 "$OUT/decode.raw" pad 0 1
    echo "\$ multimon-ng -q -t raw -a MORSE_CW -d $dot -g $dot $adapt $OUT/decode.raw"
    # shellcheck disable=SC2086
    heard=$(multimon-ng -q -t raw -a MORSE_CW -d "$dot" -g "$dot" $adapt "$OUT/decode.raw" 2>/dev/null |
      tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
    echo "sent:  $TEXT"
    echo "heard: $heard"
    if [ "$heard" = "$TEXT" ]; then echo "read back exactly"; else echo "READ BACK DIFFERENTLY"; failed=1; fi
  done
else
  echo "multimon-ng or sox is not installed (scripts/install-deps.sh)"
fi
echo
echo "== PARIS speed through the program: text code of a file of PARIS words"
run "$BUILD/morse_measure" paris "$BUILD/velmora" "$WORDS" || failed=1
if [ "$LENGTH_SECONDS" -gt 0 ]; then
  echo
  echo "== every length through the program: random code at 20 wpm for $LENGTH_SECONDS s"
  run "$BUILD/morse_measure" lengths "$BUILD/velmora" "$LENGTH_SECONDS" 20 || failed=1
fi
echo
if [ "$failed" -ne 0 ]; then echo "SOME FIGURES MISS THEIR GOALS"; else echo "every figure meets its goal"; fi
exit "$failed"
