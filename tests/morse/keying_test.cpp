#include "morse/keying.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morse/morse_table.h"
#include "morse/practice_fixture.h"
#include "platform/headless/headless_platform.h"

namespace velmora {
namespace {

TEST(SetMorseSpeed, TimingTable) {
  // Ticks of 1/18.2 s. Below 13 words per minute the characters keep their
  // 13 wpm shape and only the gaps grow; from 13 up the gap unit is the dot,
  // unrounded, so the character rest is two dots and the word gap six more.
  struct Row {
    int wpm;
    int characterSpeed;
    double dot, dash, gapUnit;
  };
  const Row rows[] = {{5, 13, 1.68, 5.04, 19.152},
                      {8, 13, 1.68, 5.04, 8.505},
                      {10, 13, 1.68, 5.04, 4.956},
                      {12, 13, 1.68, 5.04, 2.59},
                      {13, 13, 1.68, 5.04, 1.68},
                      {14, 14, 1.56, 4.68, 1.56},
                      {15, 15, 1.456, 4.368, 1.456},
                      {20, 20, 1.092, 3.276, 1.092},
                      {43, 43, 0.507907, 1.523721, 0.507907},
                      {44, 44, 0.496364, 1.489091, 0.496364},
                      {50, 50, 0.4368, 1.3104, 0.4368}};
  for (const Row& r : rows) {
    KeyingTiming t;
    SetMorseSpeed(t, r.wpm);
    EXPECT_EQ(t.wpm, r.wpm);
    EXPECT_EQ(t.characterSpeed, r.characterSpeed) << r.wpm;
    EXPECT_NEAR(t.dot, r.dot, 1e-5) << r.wpm;
    EXPECT_NEAR(t.dash, r.dash, 1e-5) << r.wpm;
    EXPECT_FLOAT_EQ(t.dash, 3 * t.dot) << r.wpm;
    EXPECT_NEAR(t.gapUnit, r.gapUnit, 1e-4) << r.wpm;
    EXPECT_GT(t.gapUnit, 0) << r.wpm;
  }
}

// Sends one character on a headless platform and gives what it played.
struct KeyingRun {
  HeadlessPlatform platform;
  Keyer keyer{platform};
  std::vector<std::string> shown;

  explicit KeyingRun(int wpm) { SetMorseSpeed(keyer.timing, wpm); }
  void Send(char ch) {
    SendMorseCharacter(keyer, MorseIndex(static_cast<unsigned char>(ch)),
                       [this](const std::string& p) { shown.push_back(p); });
  }
};

TEST(SendMorseCharacter, ElementsRestsAndTheCharacterRest) {
  for (int wpm : {5, 10, 20, 50}) {
    for (char ch : {'E', '0', '-'}) {
      KeyingRun run(wpm);
      run.Send(ch);
      const std::string pattern = TheMorseTable().pattern[MorseIndex(ch)];
      EXPECT_EQ(run.platform.Tones(), testing::CharacterTones(ch, run.keyer.timing, 600))
          << ch << " at " << wpm;
      // The pattern is shown before every element.
      EXPECT_EQ(run.shown, std::vector<std::string>(pattern.size(), pattern)) << ch;
    }
  }
  KeyingRun run(10);
  run.Send('E');
  const std::vector<RecordedTone> e = {
      {600, 1.68f}, {kRestFrequency, 1.68f}, {kRestFrequency, 9.912}};
  ASSERT_EQ(run.platform.Tones().size(), e.size());
  for (std::size_t i = 0; i < e.size(); ++i) {
    EXPECT_EQ(run.platform.Tones()[i].frequency, e[i].frequency);
    EXPECT_NEAR(run.platform.Tones()[i].ticks, e[i].ticks, 1e-5);
  }
}

TEST(SendMorseCharacter, ChangesBetweenElementsApplyToTheRestOfTheCharacter) {
  KeyingRun run(10);
  int calls = 0;
  // After the first dash's rest: a higher pitch and a faster speed.
  run.keyer.betweenTones = [&] {
    if (++calls == 2) {
      run.keyer.pitch = 662;
      SetMorseSpeed(run.keyer.timing, 20);
    }
  };
  run.Send('0');
  const auto& tones = run.platform.Tones();
  ASSERT_EQ(tones.size(), 11u);
  EXPECT_EQ(tones[0], (RecordedTone{600, 5.04f}));
  EXPECT_EQ(tones[2], (RecordedTone{662, 3.276f}));
  EXPECT_EQ(tones[3], (RecordedTone{kRestFrequency, 1.092f}));
  EXPECT_NEAR(tones[10].ticks, 2.184, 1e-5);
}

TEST(SendMorseCharacter, AQuitStopsTheCharacterWhereItIs) {
  KeyingRun run(10);
  int calls = 0;
  // Raised as the second dash ends: nothing of the character follows it.
  run.keyer.betweenTones = [&] {
    if (++calls == 3) {
      SilenceKeyer(run.keyer);
      run.keyer.quitRequested = true;
    }
  };
  EXPECT_TRUE(SendMorseCharacter(run.keyer, MorseIndex('0'), {}));
  const KeyingTiming& t = run.keyer.timing;
  EXPECT_EQ(run.platform.Tones(),
            (std::vector<RecordedTone>{{600, t.dash}, {kRestFrequency, t.dot}, {600, t.dash}}));

  // Raised before the character began: none of it sounds, and it does not
  // count as sent.
  KeyingRun early(10);
  early.keyer.quitRequested = true;
  EXPECT_FALSE(SendMorseCharacter(early.keyer, MorseIndex('0'), {}));
  EXPECT_TRUE(early.platform.Tones().empty());
}

TEST(Keyer, ElementsTakenBackGoOutAgainAtThePitchAndTimingOfTheirRelease) {
  // An output that keeps 20 ticks queued: after the fourth element, the
  // first dash sounds and three more wait ahead of it.
  KeyingRun run(10);
  run.platform.SetToneLead(20);
  int calls = 0;
  run.keyer.betweenTones = [&] {
    if (++calls != 4) return;
    run.keyer.pitch = 800;
    SetMorseSpeed(run.keyer.timing, 20);
    HoldUnheard(run.keyer);
    EXPECT_EQ(run.keyer.held.size(), 3u);
    ReleaseHeld(run.keyer);
  };
  run.Send('0');
  const KeyingTiming slow = testing::TimingAt(10), fast = run.keyer.timing;
  std::vector<RecordedTone> expected = {{600, slow.dash}};
  for (int i = 0; i < 4; ++i) {
    expected.push_back({kRestFrequency, fast.dot});
    expected.push_back({800, fast.dash});
  }
  expected.push_back({kRestFrequency, fast.dot});
  expected.push_back({kRestFrequency, 2.0 * fast.gapUnit});
  EXPECT_EQ(run.platform.Tones(), expected);
  EXPECT_EQ(run.keyer.keyedCount, 11);
}

TEST(SendWordGap, SixGapUnitsOfRest) {
  for (int wpm : {5, 10, 13, 44}) {
    KeyingRun run(wpm);
    int calls = 0;
    run.keyer.betweenTones = [&] { ++calls; };
    SendWordGap(run.keyer);
    ASSERT_EQ(run.platform.Tones().size(), 1u);
    EXPECT_EQ(run.platform.Tones()[0].frequency, kRestFrequency);
    EXPECT_NEAR(run.platform.Tones()[0].ticks, 6.0 * run.keyer.timing.gapUnit, 1e-9);
    EXPECT_EQ(calls, 1);
  }
}

}  // namespace
}  // namespace velmora
