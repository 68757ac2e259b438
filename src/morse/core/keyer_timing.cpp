#include "morse/core/keyer_timing.h"

#include <algorithm>

namespace velmora {

namespace {

// A dot at one word per minute: a PARIS word of 50 dots a minute.
constexpr double kDotSecondsAtOneWpm = 60.0 / 50.0;
// The parts of a PARIS word that are not spacing between characters or
// words: its elements and the gaps inside its characters.
constexpr double kFormedUnits = 31;
// The spacing of a PARIS word: four character gaps of 3 and a word gap of 7.
constexpr double kSpacingUnits = 19;

}  // namespace

MorseTiming MorseTimingFor(double characterWpm, double overallWpm) {
  overallWpm = std::min(overallWpm, characterWpm);
  MorseTiming t;
  t.dot = kDotSecondsAtOneWpm / characterWpm;
  t.dash = 3 * t.dot;
  t.elementGap = t.dot;
  // A word takes 60 / overallWpm seconds, of which the formed characters
  // take 31 dots; the rest is shared out over the 19 units of spacing.
  // With equal speeds the spacing unit is the dot.
  const double spacing = 60.0 / overallWpm - kFormedUnits * t.dot;
  const double unit = overallWpm == characterWpm ? t.dot : spacing / kSpacingUnits;
  t.characterGap = 3 * unit;
  t.wordGap = 7 * unit;
  return t;
}

int PracticeCharacterWpm(int wpm) {
  return std::max(wpm, kSlowestCharacterWpm);
}

MorseTiming PracticeTiming(int wpm) {
  return MorseTimingFor(PracticeCharacterWpm(wpm), wpm);
}

}  // namespace velmora
