// Text code: the file prompt, what a file's bytes sound like and where they
// appear, and the end of the run at the end of the file.
#include <string>

#include "morse/practice_fixture.h"
#include "support/descriptors.h"

namespace velmora::testing {
namespace {

class TextCode : public PracticeTest {
 protected:
  // Answers the prompt with name and Enter.
  void Answer(const std::string& name) { platform.Type(name).Key(13); }
};

TEST_F(TextCode, SendsTheSendableBytesAndSkipsTheRest) {
  WriteFile("qso.txt", "Hi, 73\r\n");
  Answer("  qso.txt");
  ASSERT_TRUE(Ends(RunTextCode));

  const KeyingTiming t = TimingAt(10);
  std::vector<RecordedTone> expected;
  for (char c : std::string("HI,")) Append(expected, CharacterTones(c, t, 600));
  Append(expected, WordGapTones(t));
  for (char c : std::string("73")) Append(expected, CharacterTones(c, t, 600));
  Append(expected, WordGapTones(t));  // the carriage return; the line feed is skipped
  EXPECT_EQ(platform.Tones(), expected);

  // Six columns written, then the carriage return's column left as it was.
  EXPECT_EQ(Text(10, 6, 7), "HI, 73 ");
  for (int col = 6; col <= 12; ++col) EXPECT_EQ(AttrAt(10, col), 0x70) << col;
  EXPECT_EQ(Text(10, 13, 1), " ");
  // The name as it was folded stays on row 24.
  EXPECT_EQ(Text(24, 36, 7), "QSO.TXT");
  EXPECT_EQ(app.console.fg, 0);
  EXPECT_EQ(app.console.bg, 7);
}

TEST_F(TextCode, LineFeedsAndTabsSeparateWordsAsCarriageReturnsDo) {
  // Line ends of either kind, a tab, and an empty line between two LF-ended
  // lines. A line feed right after a carriage return belongs to it.
  WriteFile("LINES.TXT", "AB\nCD\tEF\r\nGH\n\nI");
  Answer("lines.txt");
  ASSERT_TRUE(Ends(RunTextCode));
  EXPECT_EQ(Decode(platform.Tones(), TimingAt(10)), "AB CD EF GH  I");
  // Each word space takes its column, as a blank does.
  EXPECT_EQ(Text(10, 6, 15), "AB CD EF GH  I ");
}

TEST_F(TextCode, AMissingFileOrNoNameBeepsAndSendsNothing) {
  for (const std::string name : {"", "nothere.txt", "c:\\nowhere\\x.txt"}) {
    BoundedPlatform p;
    App a(p);
    a.config.fgColor = 0, a.config.bgColor = 7;
    p.Type(name).Key(27);  // Esc goes on with what was typed, as Enter does
    RunTextCode(a);
    EXPECT_EQ(p.Tones(), (std::vector<RecordedTone>{{100, 2}})) << name;
    // The prompt is left as it was: no practice window.
    EXPECT_NE(p.RowText(9).find(" Code Text "), std::string::npos) << name;
    EXPECT_NE(p.RowText(11).find("Please, enter the complete PATH and   "), std::string::npos);
    EXPECT_NE(p.RowText(12).find("name of the TEXT file you wish to use."), std::string::npos);
    EXPECT_EQ(p.RowText(3).find("Zibbet"), std::string::npos);
    EXPECT_EQ(a.currentAttr, 0x70);
  }
}

TEST_F(TextCode, ThePromptFieldTakesNoBlanksAndFortyCharacters) {
  WriteFile("AB.TXT", "E");
  Answer("a b.txt");
  ASSERT_TRUE(Ends(RunTextCode));
  EXPECT_EQ(platform.Tones().size(), 3u) << "the blank was refused, AB.TXT was sent";
  EXPECT_EQ(platform.Bells(), 1);

  BoundedPlatform p;
  App a(p);
  p.Type(std::string(45, 'x')).Key(13);
  RunTextCode(a);
  EXPECT_EQ(p.Bells(), 5);
  EXPECT_EQ(p.Text(24, 20, 40), std::string(40, 'X'));
}

TEST_F(TextCode, OutputWrapsFromTheLastRowBackToTheFirst) {
  // 69 columns (6 to 74) on each of rows 10 to 17 hold 552 characters; the
  // 553rd is written over the first.
  WriteFile("LONG.TXT", std::string(552, 'E') + "T");
  Answer("long.txt");
  ASSERT_TRUE(Ends(RunTextCode));
  EXPECT_EQ(Text(10, 6, 2), "TE");
  EXPECT_EQ(Text(10, 74, 2), "E ");
  EXPECT_EQ(Text(17, 74, 2), "E ");
  EXPECT_EQ(AttrAt(17, 75), 0x70);
  EXPECT_EQ(Decode(platform.Tones(), TimingAt(10)), std::string(552, 'E') + "T");
}

TEST_F(TextCode, F8SilencesTheSecondDashOfZeroAtOnce) {
  WriteFile("ZEROS.TXT", "00");
  // Whether or not the output keeps sound queued ahead.
  for (double lead : {0.0, kDeviceLead}) {
    SCOPED_TRACE(lead);
    BoundedPlatform p;
    App a(p);
    p.SetToneLead(lead);
    p.Type("zeros.txt").Key(13);
    // The first dash and its rest take 6.72 ticks; the second dash would
    // sound to 11.76.
    p.Wait(8).Extended(scan::kF8);
    RunTextCode(a);
    const KeyingTiming t = TimingAt(10);
    ASSERT_EQ(p.Tones().size(), 3u);
    EXPECT_EQ(p.Tones()[0], (RecordedTone{600, t.dash}));
    EXPECT_EQ(p.Tones()[1], (RecordedTone{kRestFrequency, t.elementGap}));
    EXPECT_EQ(p.Tones()[2].frequency, 600);
    EXPECT_NEAR(p.Tones()[2].ticks, 8 - 6.72, 1e-5) << "cut where F8 came";
    EXPECT_NEAR(p.Ticks(), 8, 1e-5) << "and the run ends there";
    // The character whose sound began is written.
    EXPECT_EQ(p.Text(10, 6, 2), "0 ");
  }
}

TEST_F(TextCode, RunsCutShortLeaveNoFileOpen) {
  WriteFile("QSO.TXT", "CQ CQ DE N0CALL");
  const int before = OpenDescriptorCount();
  for (int run = 0; run < 3; ++run) {
    // The script runs out in the pause: the run ends by the exception.
    BoundedPlatform p;
    App a(p);
    p.Type("qso.txt").Key(13).Wait(2).Extended(scan::kF9);
    EXPECT_TRUE(RunUntilScriptEnds([&] { RunTextCode(a); })) << run;
  }
  EXPECT_EQ(OpenDescriptorCount(), before);
}

}  // namespace
}  // namespace velmora::testing
