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
  // Text code from a file of E's: each E is a dot and the character gap,
  // 10.699 ticks at the start's 10 words per minute.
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
// already queued: it must still reach it. The second E's dot waits in the
// queue for the lead before it begins.
TEST_F(LiveKeys, AKeyReachesTheToneQueuedAheadOfTheSound) {
  platform.SetToneLead(kDeviceLead);
  StartWithEs(2);
  const KeyingTiming at10 = TimingAt(10), at11 = TimingAt(11);
  const double secondDot = at10.dot + at10.characterGap;
  platform.Wait(secondDot - kDeviceLead / 2).Extended(scan::kUp).Extended(scan::kRight);
  ASSERT_TRUE(Ends(RunTextCode));
  ASSERT_EQ(Tones().size(), 6u);
  EXPECT_EQ(std::vector<RecordedTone>(Tones().begin() + 3, Tones().end()),
            CharacterTones('E', at11, 662));
}

TEST_F(LiveKeys, APauseHoldsTheToneQueuedAheadOfTheSound) {
  platform.SetToneLead(kDeviceLead);
  StartWithEs(2);
  const KeyingTiming t = TimingAt(10);
  const double pauseAt = t.dot + t.characterGap - kDeviceLead / 2;
  platform.Wait(pauseAt).Extended(scan::kF9);
  platform.Wait(10).Key('x');
  ASSERT_TRUE(Ends(RunTextCode));
  // The second E waited for the pause to end.
  ASSERT_EQ(Tones().size(), 6u);
  EXPECT_EQ(Tones()[3], (RecordedTone{600, t.dot}));
  // The run ends when the last rest is queued, a lead before it is heard.
  EXPECT_NEAR(platform.Ticks(), pauseAt + 10 + t.dot + t.characterGap - kDeviceLead, 1e-4);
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
  const std::vector<RecordedTone> expected = {{600, TimingAt(10).dot},
                                              {kRestFrequency, at50.elementGap},
                                              {kRestFrequency, at50.characterGap - at50.elementGap},
                                              {600, at50.dot},
                                              {kRestFrequency, at5.elementGap},
                                              {kRestFrequency, at5.characterGap - at5.elementGap},
                                              {600, at5.dot},
                                              {kRestFrequency, at5.elementGap},
                                              {kRestFrequency, at5.characterGap - at5.elementGap}};
  EXPECT_EQ(Tones(), expected);
  EXPECT_NEAR(Tones()[8].ticks, 24.581053, 1e-6);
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

TEST_F(LiveKeys, EscQuitsAsF8Does) {
  // As a terminal sends it (with its scan code) and as a bare character.
  for (const KeyPress esc : {KeyPress{27, scan::kEsc}, KeyPress{27, 0}}) {
    SCOPED_TRACE(esc.scan);
    BoundedPlatform random;
    App a(random);
    random.Wait(0.5).Key(esc.ch, esc.scan).Wait(0.5).Key('x');
    RunRandomCode(a);
    // The run ended at Esc; the key after it is left for others.
    random.SleepTicks(1);
    random.Pump();
    const std::deque<KeyPress> left(random.Keys().begin(), random.Keys().end());
    EXPECT_EQ(left, (std::deque<KeyPress>{{'x', 0}}));

    // Esc silences the first E's dot where it comes.
    WriteFile("ES.TXT", "EEE");
    BoundedPlatform text;
    App b(text);
    text.Type("es.txt").Key(13).Wait(0.5).Key(esc.ch, esc.scan);
    RunTextCode(b);
    ASSERT_EQ(text.Tones().size(), 1u);
    EXPECT_EQ(text.Tones()[0].frequency, 600);
    EXPECT_NEAR(text.Tones()[0].ticks, 0.5, 1e-6);

    // During a pause it quits once the pause is over, as F8 does.
    for (const bool keyAfter : {false, true}) {
      BoundedPlatform paused;
      App c(paused);
      paused.Type("es.txt").Key(13).Wait(0.5).Extended(scan::kF9);
      paused.Wait(2).Key(esc.ch, esc.scan);
      if (keyAfter) paused.Wait(1).Key('x');
      EXPECT_EQ(RunUntilScriptEnds([&] { RunTextCode(c); }), !keyAfter);
      // The first E's dot sounded before the pause; once it is over,
      // nothing more is sent.
      if (keyAfter) {
        EXPECT_EQ(paused.Tones(), (std::vector<RecordedTone>{{600, TimingAt(10).dot}}));
      }
    }
  }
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
