// Random code: the practice window, the groups of five on the screen and in
// the sound, and how a quit is honoured.
#include <string>

#include "morse/practice_fixture.h"

namespace velmora::testing {
namespace {

class RandomCode : public PracticeTest {
 protected:
  // The sent characters as the screen shows them, row 10 on, skipping the
  // free column after each group.
  std::string Shown(int count) const {
    std::string s;
    int row = 10, col = 6, inGroup = 0;
    while (static_cast<int>(s.size()) < count) {
      s += Text(row, col, 1);
      if (++inGroup == 5) {
        inGroup = 0;
        ++col;
      }
      if (++col >= 76) col -= 70, ++row;
    }
    return s;
  }
};

TEST_F(RandomCode, DrawsThePracticeWindowWithItsBoxes) {
  platform.Wait(1).Extended(scan::kF8);
  ASSERT_TRUE(Ends(RunRandomCode));

  const std::size_t title = platform.RowText(3).find(" The Code Zibbet ");
  ASSERT_NE(title, std::string::npos);
  EXPECT_EQ(AttrAt(3, static_cast<int>(title) + 2), 0x7E) << "yellow title on light grey";
  EXPECT_EQ(Text(5, 8, 30), "\x18 \x19 RAISE or LOWER TONE PITCH ");
  EXPECT_EQ(Text(6, 8, 23), "\x1b \x1a CODE SPEED 5-50 WPM");
  // The key box with its frame is bright white on dark grey (blinking off).
  for (int row : {4, 6, 8})
    for (int col : {5, 20, 42}) EXPECT_EQ(AttrAt(row, col), 0x8F) << row << "," << col;
  EXPECT_EQ(AttrAt(6, 43), 0x70);
  EXPECT_EQ(Text(18, 27, 26), "F9 to Pause     F8 to Quit");
  EXPECT_EQ(AttrAt(18, 27), 0x70);
  // The speed box, bright white on black.
  for (int row : {4, 8})
    for (int col : {48, 76}) EXPECT_EQ(AttrAt(row, col), 0x0F);
  EXPECT_EQ(Text(5, 55, 10), " WPM:  10 ");
  EXPECT_EQ(Text(6, 55, 17), "FREQ:  600       ");
  // The pattern of the one character sent.
  const std::string sent = Shown(1);
  EXPECT_EQ(Text(5, 68, 8),
            (" " + TheMorseTable().pattern[MorseIndex(sent[0])] + " " + std::string(8, ' '))
                .substr(0, 8));
  // The configuration's colors are current again.
  EXPECT_EQ(app.console.fg, 0);
  EXPECT_EQ(app.console.bg, 7);
}

TEST_F(RandomCode, GroupsOfFiveRunAcrossLineEndsAndShowWhatWasSent) {
  // The quit comes after a character has ended, so none is cut short.
  platform.Wait(3010).Extended(scan::kF8);
  ASSERT_TRUE(Ends(RunRandomCode));
  const KeyingTiming t = TimingAt(10);
  const std::string heard = Decode(WholeCharacters(platform.Tones(), t), t);
  ASSERT_GT(heard.size(), 90u);
  ASSERT_EQ(heard.find('#'), std::string::npos) << heard;

  // A word gap after every fifth character, and nowhere else.
  for (std::size_t i = 0; i < heard.size(); ++i)
    EXPECT_EQ(heard[i] == ' ', i % 6 == 5) << i << " in " << heard;
  std::string sent;
  for (char c : heard)
    if (c != ' ') sent += c;

  // Row 10: groups at columns 6-10, 12-16, ... 66-70, with a black cell
  // between them; the twelfth group starts at 72 and ends on row 11.
  EXPECT_EQ(Shown(static_cast<int>(sent.size())), sent);
  for (int col = 11; col <= 71; col += 6) {
    EXPECT_EQ(Text(10, col, 1), " ") << col;
    EXPECT_EQ(AttrAt(10, col), 0x0F) << col;
  }
  EXPECT_EQ(AttrAt(10, 6), 0x70);
  EXPECT_EQ(Text(10, 72, 4), sent.substr(55, 4));
  EXPECT_EQ(Text(11, 6, 1), sent.substr(59, 1));
  EXPECT_EQ(AttrAt(11, 7), 0x0F);
  EXPECT_EQ(Text(11, 8, 5), sent.substr(60, 5));

  // The first group's sound: five characters, then the rest of the word
  // gap (21.044 ticks) after the character gap (9.019 ticks).
  std::vector<RecordedTone> group;
  for (int i = 0; i < 5; ++i) Append(group, CharacterTones(sent[i], t, 600));
  Append(group, WordGapTones(t));
  ASSERT_GE(platform.Tones().size(), group.size());
  EXPECT_EQ(
      std::vector<RecordedTone>(platform.Tones().begin(), platform.Tones().begin() + group.size()),
      group);
  EXPECT_NEAR(group.back().ticks, 12.025263, 1e-6);
}

TEST_F(RandomCode, EveryCharacterOfTheTableTurnsUpAndTheSecondSeedsThem) {
  platform.SetNow({1991, 7, 4, 4, 9, 41, 7});
  platform.Wait(9000).Extended(scan::kF8);
  ASSERT_TRUE(Ends(RunRandomCode));
  std::string sent;
  for (char c : Decode(platform.Tones(), TimingAt(10)))
    if (c != ' ') sent += c;
  for (int i = 0; i < kMorseEntries; ++i)
    EXPECT_NE(sent.find(TheMorseTable().symbol[i]), std::string::npos) << TheMorseTable().symbol[i];

  // The same second of the clock gives the same code, another second other
  // code.
  auto firstGroup = [](int second) {
    BoundedPlatform p;
    App a(p);
    p.SetNow({1991, 7, 4, 4, 9, 41, second});
    p.Wait(150).Extended(scan::kF8);
    RunRandomCode(a);
    return Decode(p.Tones(), TimingAt(10)).substr(0, 5);
  };
  EXPECT_EQ(firstGroup(7), sent.substr(0, 5));
  EXPECT_NE(firstGroup(8), firstGroup(7));
}

TEST_F(RandomCode, QuitDuringAWordGapEndsTheRunThere) {
  // Find where the first word gap lies, then quit inside it.
  double gapStart = 0;
  {
    BoundedPlatform p;
    App a(p);
    p.Wait(200).Extended(scan::kF8);
    RunRandomCode(a);
    const double gap = TimingAt(10).wordGap - TimingAt(10).characterGap;
    for (const RecordedTone& tone : p.Tones()) {
      if (tone.frequency == kRestFrequency && std::fabs(tone.ticks - gap) < 1e-6) break;
      gapStart += tone.ticks;
    }
  }
  platform.Wait(gapStart + 1).Extended(scan::kF8);
  ASSERT_TRUE(Ends(RunRandomCode));
  // Five characters, and the gap cut short where F8 came.
  const std::vector<RecordedTone>& tones = platform.Tones();
  EXPECT_EQ(Decode(WholeCharacters(tones, TimingAt(10)), TimingAt(10)).size(), 5u);
  ASSERT_FALSE(tones.empty());
  EXPECT_EQ(tones.back().frequency, kRestFrequency);
  EXPECT_NEAR(tones.back().ticks, 1, 1e-6);
  EXPECT_NEAR(platform.Ticks(), gapStart + 1, 1e-6);
  EXPECT_EQ(Text(10, 12, 1), " ") << "no sixth character is written";
}

TEST_F(RandomCode, F8BeforeTheFirstToneEndsTheRunSilently) {
  platform.Extended(scan::kF8);
  ASSERT_TRUE(Ends(RunRandomCode));
  EXPECT_TRUE(platform.Tones().empty());
  EXPECT_NE(platform.RowText(3).find(" The Code Zibbet "), std::string::npos);
}

}  // namespace
}  // namespace velmora::testing
