// The keys that act while code goes out: pitch, speed, pause and quit, taken
// between two tones; every other key stays queued for whoever reads next.
#include <string>

#include "morse/practice_fixture.h"
#include "morse/practice_run.h"

namespace velmora::testing {
namespace {

TEST(PitchSteps, UpAndDownFrom600AndTheirLimits) {
  std::vector<int> up, down;
  for (int p = 600, i = 0; i < 6; ++i) up.push_back(p = RaisedPitch(p));
  for (int p = 600, i = 0; i < 5; ++i) down.push_back(p = LoweredPitch(p));
  EXPECT_EQ(up, (std::vector<int>{662, 731, 807, 891, 984, 1086}));
  EXPECT_EQ(down, (std::vector<int>{543, 492, 446, 404, 366}));

  auto pressesToReach = [](int limit, int (*step)(int)) {
    int p = 600, presses = 0;
    while (p != limit && presses < 100) p = step(p), ++presses;
    return presses;
  };
  EXPECT_EQ(pressesToReach(14000, RaisedPitch), 32);
  EXPECT_EQ(pressesToReach(50, LoweredPitch), 25);
  EXPECT_EQ(RaisedPitch(14000), 14000);
  EXPECT_EQ(RaisedPitch(12700), 14000);
  EXPECT_EQ(LoweredPitch(50), 50);
  EXPECT_EQ(LoweredPitch(55), 50);
}

class LiveKeys : public PracticeTest {
 protected:
  // Text code from a file of E's: each E is a dot, its rest and the
  // character rest, 13.272 ticks at the start's 10 words per minute.
  void StartWithEs(int count) {
    WriteFile("ES.TXT", std::string(count, 'E'));
    platform.Type("es.txt").Key(13);
  }
  const std::vector<RecordedTone>& Tones() const { return platform.Tones(); }
};

TEST_F(LiveKeys, ArrowsChangeTheNextToneAndTheSpeedBox) {
  StartWithEs(4);
  platform.Wait(0.5).Extended(scan::kUp);  // during the first dot
  platform.Wait(14).Extended(scan::kDown).Extended(scan::kDown);
  ASSERT_TRUE(Ends(RunTextCode));
  ASSERT_EQ(Tones().size(), 12u);
  EXPECT_EQ(Tones()[0].frequency, 600);
  EXPECT_EQ(Tones()[3].frequency, 662);
  EXPECT_EQ(Tones()[6].frequency, 543);
  EXPECT_EQ(Tones()[9].frequency, 543);
  EXPECT_EQ(Text(6, 55, 17), "FREQ:  543       ");
}

// With sound queued ahead, a key pressed just before a tone begins finds it
// already queued: it must still reach it. The second E's dot begins at
// 13.272 and waits in the queue from 12.362 on.
TEST_F(LiveKeys, AKeyReachesTheToneQueuedAheadOfTheSound) {
  platform.SetToneLead(kDeviceLead);
  StartWithEs(2);
  platform.Wait(12.9).Extended(scan::kUp).Extended(scan::kRight);
  ASSERT_TRUE(Ends(RunTextCode));
  const KeyingTiming at11 = TimingAt(11);
  const std::vector<RecordedTone> second = {
      {662, at11.dot}, {kRestFrequency, at11.dot}, {kRestFrequency, 2.0 * at11.gapUnit}};
  ASSERT_EQ(Tones().size(), 6u);
  EXPECT_EQ(std::vector<RecordedTone>(Tones().begin() + 3, Tones().end()), second);
}

TEST_F(LiveKeys, APauseHoldsTheToneQueuedAheadOfTheSound) {
  platform.SetToneLead(kDeviceLead);
  StartWithEs(2);
  platform.Wait(12.9).Extended(scan::kF9);
  platform.Wait(10).Key('x');
  ASSERT_TRUE(Ends(RunTextCode));
  // The second E waited for the pause to end.
  ASSERT_EQ(Tones().size(), 6u);
  EXPECT_EQ(Tones()[3], (RecordedTone{600, TimingAt(10).dot}));
  // The run ends when the last rest is queued, a lead before it is heard.
  EXPECT_NEAR(platform.Ticks(), 22.9 + 13.272 - kDeviceLead, 1e-4);
}

TEST_F(LiveKeys, SpeedStaysBetweenFiveAndFifty) {
  StartWithEs(3);
  // 45 presses during the first dot: its rests already go at 50 words per
  // minute. 50 presses the other way during the second E's dot (2.99 to
  // 3.43 ticks): from there on 5 words per minute.
  platform.Wait(0.5);
  for (int i = 0; i < 45; ++i) platform.Extended(scan::kRight);
  platform.Wait(2.6);
  for (int i = 0; i < 50; ++i) platform.Extended(scan::kLeft);
  ASSERT_TRUE(Ends(RunTextCode));
  const KeyingTiming at50 = TimingAt(50), at5 = TimingAt(5);
  const std::vector<RecordedTone> expected = {
      {600, TimingAt(10).dot}, {kRestFrequency, at50.dot}, {kRestFrequency, 2.0 * at50.gapUnit},
      {600, at50.dot},         {kRestFrequency, at5.dot},  {kRestFrequency, 2.0 * at5.gapUnit},
      {600, at5.dot},          {kRestFrequency, at5.dot},  {kRestFrequency, 2.0 * at5.gapUnit}};
  EXPECT_EQ(Tones(), expected);
  EXPECT_NEAR(Tones()[8].ticks, 38.304, 1e-4);
  EXPECT_EQ(Text(5, 55, 10), " WPM:  5  ");
}

TEST_F(LiveKeys, PauseShowsItsPromptAndTheArrowsStillAct) {
  StartWithEs(3);
  platform.Wait(0.5).Extended(scan::kF9);
  platform.Wait(5).Extended(scan::kUp).Extended(scan::kUp);
  // The script runs out while the pause waits.
  ASSERT_FALSE(Ends(RunTextCode));
  EXPECT_EQ(Text(24, 26, 27), " Press any key to continue ");
  EXPECT_EQ(AttrAt(24, 26), 0x0F);
  EXPECT_EQ(Text(6, 55, 10), "FREQ:  731");
  // The pause began after the first dot and holds the sound.
  EXPECT_EQ(Tones().size(), 1u);
}

TEST_F(LiveKeys, AnyOtherKeyEndsThePauseAndIsUsedUp) {
  StartWithEs(2);
  platform.Wait(0.5).Extended(scan::kF9);
  platform.Wait(5).Extended(scan::kUp).Extended(scan::kUp).Key('x');
  ASSERT_TRUE(Ends(RunTextCode));
  ASSERT_EQ(Tones().size(), 6u);
  EXPECT_EQ(Tones()[3].frequency, 731);
  // The prompt row is wiped black, fifty cells wide.
  EXPECT_EQ(Text(24, 15, 50), std::string(50, ' '));
  EXPECT_EQ(AttrAt(24, 15), 0x0F);
  EXPECT_EQ(AttrAt(24, 64), 0x0F);
  EXPECT_TRUE(platform.Keys().empty());
}

TEST_F(LiveKeys, F9DuringAPauseStartsAnotherWhenItEnds) {
  StartWithEs(2);
  platform.Wait(0.5).Extended(scan::kF9);
  platform.Wait(2).Extended(scan::kF9).Key('x');
  ASSERT_FALSE(Ends(RunTextCode));  // waiting in the second pause
  EXPECT_EQ(Text(24, 26, 27), " Press any key to continue ");
  EXPECT_EQ(Tones().size(), 1u);
}

TEST_F(LiveKeys, F8DuringAPauseQuitsOnceThePauseIsOver) {
  StartWithEs(3);
  platform.Wait(0.5).Extended(scan::kF9);
  platform.Wait(2).Extended(scan::kF8);
  EXPECT_FALSE(Ends(RunTextCode)) << "F8 does not end the pause";

  BoundedPlatform p;
  App a(p);
  WriteFile("ES.TXT", "EEE");
  p.Type("es.txt").Key(13);
  p.Wait(0.5).Extended(scan::kF9);
  p.Wait(2).Extended(scan::kF8).Key('x');
  RunTextCode(a);
  // The first E's dot sounded and the E is written; nothing follows it.
  EXPECT_EQ(p.Tones(), (std::vector<RecordedTone>{{600, TimingAt(10).dot}}));
  EXPECT_EQ(p.Text(10, 6, 2), "E ");
}

TEST_F(LiveKeys, OtherKeysAndKeysAfterTheQuitAreLeftForOthers) {
  platform.Wait(0.5).Key('x').Extended(scan::kF1);
  platform.Wait(0.5).Extended(scan::kF8);
  platform.Wait(0.5).Extended(scan::kUp);
  ASSERT_TRUE(Ends(RunRandomCode));
  // The run ended at the quit; time goes on past the last key.
  platform.SleepTicks(1);
  platform.Pump();
  const std::deque<KeyPress> left(platform.Keys().begin(), platform.Keys().end());
  EXPECT_EQ(left, (std::deque<KeyPress>{{'x', 0}, {0, scan::kF1}, {0, scan::kUp}}));
  EXPECT_EQ(Text(6, 55, 10), "FREQ:  600");
}

}  // namespace
}  // namespace velmora::testing
