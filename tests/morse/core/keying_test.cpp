#include "morse/core/keying.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morse/core/morse_table.h"
#include "platform/headless/headless_platform.h"

namespace velmora {
namespace {

TEST(SetMorseSpeed, TimingTable) {
  // Ticks of 1/18.2 s. Below 13 words per minute the characters keep their
  // 13 wpm shape and only the character and word gaps grow, 3 : 7, so that
  // a PARIS word still takes 60 / wpm seconds (1092 / wpm ticks); from 13
  // up the gaps are 1, 3 and 7 dots.
  struct Row {
    int wpm;
    int characterSpeed;
    double dot, characterGap, wordGap;
  };
  const Row rows[] = {
      {5, 13, 1.68, 26.261053, 61.275789}, {8, 13, 1.68, 13.329474, 31.102105},
      {10, 13, 1.68, 9.018947, 21.044211}, {12, 13, 1.68, 6.145263, 14.338947},
      {13, 13, 1.68, 5.04, 11.76},         {14, 14, 1.56, 4.68, 10.92},
      {20, 20, 1.092, 3.276, 7.644},       {44, 44, 0.4963636, 1.4890909, 3.4745455},
      {50, 50, 0.4368, 1.3104, 3.0576}};
  for (const Row& r : rows) {
    KeyingTiming t;
    SetMorseSpeed(t, r.wpm);
    EXPECT_EQ(t.wpm, r.wpm);
    EXPECT_EQ(t.characterSpeed, r.characterSpeed) << r.wpm;
    EXPECT_NEAR(t.dot, r.dot, 1e-6) << r.wpm;
    EXPECT_NEAR(t.dash, 3 * r.dot, 1e-6) << r.wpm;
    EXPECT_NEAR(t.elementGap, r.dot, 1e-6) << r.wpm;
    EXPECT_NEAR(t.characterGap, r.characterGap, 1e-6) << r.wpm;
    EXPECT_NEAR(t.wordGap, r.wordGap, 1e-6) << r.wpm;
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

std::vector<RecordedTone> Expected(const std::string& pattern, const KeyingTiming& t, int pitch,
                                   std::size_t elements = std::string::npos) {
  std::vector<RecordedTone> tones;
  for (std::size_t i = 0; i < pattern.size() && i < elements; ++i) {
    tones.push_back({pitch, pattern[i] == '.' ? t.dot : t.dash});
    tones.push_back({kRestFrequency, t.elementGap});
  }
  tones.push_back({kRestFrequency, t.characterGap - t.elementGap});
  return tones;
}

TEST(SendMorseCharacter, ElementsRestsAndTheCharacterRest) {
  for (int wpm : {5, 10, 20, 50}) {
    for (char ch : {'E', '0', '-'}) {
      KeyingRun run(wpm);
      run.Send(ch);
      const std::string pattern = TheMorseTable().pattern[MorseIndex(ch)];
      EXPECT_EQ(run.platform.Tones(), Expected(pattern, run.keyer.timing, 600))
          << ch << " at " << wpm;
      // The pattern is shown before every element.
      EXPECT_EQ(run.shown, std::vector<std::string>(pattern.size(), pattern)) << ch;
    }
  }
  KeyingRun run(10);
  run.Send('E');
  // The character gap of 9.019 ticks is the dot's rest and 7.339 more.
  const std::vector<RecordedTone> e = {
      {600, 1.68}, {kRestFrequency, 1.68}, {kRestFrequency, 7.338947}};
  ASSERT_EQ(run.platform.Tones().size(), e.size());
  for (std::size_t i = 0; i < e.size(); ++i) {
    EXPECT_EQ(run.platform.Tones()[i].frequency, e[i].frequency);
    EXPECT_NEAR(run.platform.Tones()[i].ticks, e[i].ticks, 1e-6);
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
  EXPECT_EQ(tones[0].frequency, 600);
  EXPECT_NEAR(tones[0].ticks, 5.04, 1e-9);
  EXPECT_EQ(tones[2].frequency, 662);
  EXPECT_NEAR(tones[2].ticks, 3.276, 1e-9);
  EXPECT_EQ(tones[3].frequency, kRestFrequency);
  EXPECT_NEAR(tones[3].ticks, 1.092, 1e-9);
  EXPECT_NEAR(tones[10].ticks, 2.184, 1e-9);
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
  EXPECT_EQ(
      run.platform.Tones(),
      (std::vector<RecordedTone>{{600, t.dash}, {kRestFrequency, t.elementGap}, {600, t.dash}}));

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
  KeyingTiming slow;
  SetMorseSpeed(slow, 10);
  const KeyingTiming fast = run.keyer.timing;
  std::vector<RecordedTone> expected = {{600, slow.dash}};
  for (int i = 0; i < 4; ++i) {
    expected.push_back({kRestFrequency, fast.elementGap});
    expected.push_back({800, fast.dash});
  }
  expected.push_back({kRestFrequency, fast.elementGap});
  expected.push_back({kRestFrequency, fast.characterGap - fast.elementGap});
  EXPECT_EQ(run.platform.Tones(), expected);
  EXPECT_EQ(run.keyer.keyedCount, 11);
}

TEST(SendWordGap, MakesUpTheWordGapAfterTheCharacterGap) {
  // At 13 wpm and up the word gap is 7 dots, 4 of them after the character
  // gap; at 10 the stretched gaps of 9.019 and 21.044 ticks.
  const struct {
    int wpm;
    double rest;
  } rows[] = {{5, 35.014737}, {10, 12.025263}, {13, 6.72}, {20, 4.368}, {50, 1.7472}};
  for (const auto& r : rows) {
    KeyingRun run(r.wpm);
    int calls = 0;
    run.keyer.betweenTones = [&] { ++calls; };
    SendWordGap(run.keyer);
    ASSERT_EQ(run.platform.Tones().size(), 1u);
    EXPECT_EQ(run.platform.Tones()[0].frequency, kRestFrequency);
    EXPECT_NEAR(run.platform.Tones()[0].ticks, r.rest, 1e-6) << r.wpm;
    EXPECT_EQ(calls, 1);
  }
}

}  // namespace
}  // namespace velmora
