#include "morse/core/keyer_timing.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(MorseTimingFor, LengthsInSeconds) {
  // A dot is 1.2 / character speed. With the overall speed below it, a PARIS
  // word of 60 / overall seconds keeps its 31 formed units and shares the
  // rest over 19 units of spacing: 3 to a character gap, 7 to a word gap.
  struct Row {
    double characterWpm, overallWpm;
    double dot, characterGap, wordGap;
  };
  const Row rows[] = {
      {20, 20, 0.06, 0.18, 0.42},
      {13, 13, 0.0923077, 0.2769231, 0.6461538},
      {50, 50, 0.024, 0.072, 0.168},
      {13, 5, 0.0923077, 1.4429150, 3.3668016},
      {13, 10, 0.0923077, 0.4955466, 1.1562753},
      {18, 10, 0.0666667, 0.6210526, 1.4491228},
      {25, 5, 0.048, 1.6597895, 3.8728421},
      // An overall speed above the character speed cannot be reached.
      {20, 30, 0.06, 0.18, 0.42},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.characterWpm << "/" << r.overallWpm);
    const MorseTiming t = MorseTimingFor(r.characterWpm, r.overallWpm);
    EXPECT_NEAR(t.dot, r.dot, 1e-7);
    EXPECT_NEAR(t.dash, 3 * r.dot, 1e-6);
    EXPECT_NEAR(t.elementGap, r.dot, 1e-7);
    EXPECT_NEAR(t.characterGap, r.characterGap, 1e-7);
    EXPECT_NEAR(t.wordGap, r.wordGap, 1e-7);
    EXPECT_NEAR(CharacterRest(t), r.characterGap - r.dot, 1e-7);
    EXPECT_NEAR(WordRest(t), r.wordGap - r.characterGap, 1e-7);
  }
}

TEST(PracticeTiming, CharactersAreNeverFormedBelowThirteen) {
  const struct {
    int wpm, characterWpm;
  } rows[] = {{5, 13}, {12, 13}, {13, 13}, {14, 14}, {50, 50}};
  for (const auto& r : rows) {
    EXPECT_EQ(PracticeCharacterWpm(r.wpm), r.characterWpm) << r.wpm;
    const MorseTiming want = MorseTimingFor(r.characterWpm, r.wpm);
    const MorseTiming got = PracticeTiming(r.wpm);
    EXPECT_EQ(got.dot, want.dot) << r.wpm;
    EXPECT_EQ(got.wordGap, want.wordGap) << r.wpm;
  }
}

}  // namespace
}  // namespace velmora
