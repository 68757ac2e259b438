#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/dissolve.h"
#include "reader/reader.h"
#include "support/screen_picture.h"
#include "support/test_app.h"
#include "ui/screen.h"

namespace velmora {
namespace {

// Keeps a copy of the screen each time it is shown.
class FilmingPlatform : public HeadlessPlatform {
 public:
  void Present() override {
    HeadlessPlatform::Present();
    frames.push_back(Screen());
  }
  std::vector<ScreenImage> frames;
};

class ReaderTables : public ::testing::Test {
 protected:
  ReaderTables() : app(platform) {
    app.config.fgColor = 0;
    app.config.bgColor = 7;
    platform.SetBlink(false);
  }
  // Runs the activity with this many keys; it is left waiting for the next.
  void RunWithKeys(int keys) {
    for (int i = 0; i < keys; ++i) platform.Wait(5).Extended(scan::kF10);
    done = !testing::RunUntilScriptEnds([&] { ShowReferenceTables(app); });
  }
  std::string Text(int row, int col, int length) const { return platform.Text(row, col, length); }
  Attr AttrAt(int row, int col) const { return platform.Attr(row, col); }

  FilmingPlatform platform;
  App app;
  bool done = false;
};

TEST_F(ReaderTables, FirstScreenSignalReportsAndEmissions) {
  RunWithKeys(0);
  // The RST window, red on grey with its title in yellow; the AM window
  // brown on grey all over, its title too, both with a black shadow; the
  // FM window bright white on brown, frame, title and lines, without one.
  const std::vector<std::string> glyphs = {
      "  ╔[ RST Reporting System ]══════════════════════════════════════╗ ",
      "░░║     [R] stands for readability on a scale of 1 to 5.         ║ ",
      "░░║                    1=UNREADABLE  5=PERFECT                   ║ ",
      "░░║     [S] stands for signal strength on a scale of 1 to 9.     ║ ",
      "░░║                    1=FAINT       9=STRONG                    ║ ",
      "░░║     [T] stands for quality of tone on a scale of 1 to 9.     ║ ",
      "░░║                    1=POOR        9=PERFECT                   ║ ",
      "░░╚══════════════════════════════════════════════════════════════╝ ",
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░   ",
      "                                                                   ",
      " ╔[ AM Table of Emmissions ]═╗  ╔[FM Table of Emmissions]══╗       ",
      "░║                           ║  ║                          ║       ",
      "░║ AM UNMODULATED     = NON  ║  ║ UNMODULATED    = NON     ║       ",
      "░║ KEYED ON/OFF       = A1A  ║  ║ TWO FREQS      = F1B     ║       ",
      "░║ TONES KEYED ON/OFF = A2A  ║  ║ TWO TONES      = F2A     ║       ",
      "░║ AM VOICE           = A3E  ║  ║ FM DATA        = F2D     ║       ",
      "░║ VOICE SSB          = J3E  ║  ║ FM VOICE       = F3E     ║       ",
      "░║ AM FACISIMILE      = A3C  ║  ║ FM FACISIMILE  = F3C     ║       ",
      "░╚═══════════════════════════╝  ║ FM TELEVISION  = F3F     ║       ",
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░    ║ PHASE MOD      = P1B     ║       ",
      "                                ║ AM TELEVISION  = A3F     ║       ",
      "                                ╚══════════════════════════╝       ",
  };
  const std::vector<std::string> attrs = {
      "..rryyyyyyyyyyyyyyyyyyyyyyrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr.",
      "ssrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr.",
      "ssrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr.",
      "ssrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr.",
      "ssrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr.",
      "ssrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr.",
      "ssrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr.",
      "ssrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr.",
      "ssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss...",
      "...................................................................",
      ".bbbbbbbbbbbbbbbbbbbbbbbbbbbbb..WWWWWWWWWWWWWWWWWWWWWWWWWWWW.......",
      "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbb..WWWWWWWWWWWWWWWWWWWWWWWWWWWW.......",
      "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbb..WWWWWWWWWWWWWWWWWWWWWWWWWWWW.......",
      "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbb..WWWWWWWWWWWWWWWWWWWWWWWWWWWW.......",
      "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbb..WWWWWWWWWWWWWWWWWWWWWWWWWWWW.......",
      "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbb..WWWWWWWWWWWWWWWWWWWWWWWWWWWW.......",
      "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbb..WWWWWWWWWWWWWWWWWWWWWWWWWWWW.......",
      "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbb..WWWWWWWWWWWWWWWWWWWWWWWWWWWW.......",
      "sbbbbbbbbbbbbbbbbbbbbbbbbbbbbb..WWWWWWWWWWWWWWWWWWWWWWWWWWWW.......",
      "ssssssssssssssssssssssssssss....WWWWWWWWWWWWWWWWWWWWWWWWWWWW.......",
      "................................WWWWWWWWWWWWWWWWWWWWWWWWWWWW.......",
      "................................WWWWWWWWWWWWWWWWWWWWWWWWWWWW.......",
  };
  const testing::AttrLegend legend = {
      {'.', 0x0F},           {'s', 0x00},           {'y', MakeAttr(14, 7)},
      {'r', MakeAttr(4, 7)}, {'b', MakeAttr(6, 7)}, {'W', MakeAttr(15, 6)}};
  EXPECT_TRUE(testing::ShowsText(platform.Screen(), 1, 6, glyphs));
  EXPECT_TRUE(testing::ShowsAttrs(platform.Screen(), 1, 6, legend, attrs));
  EXPECT_EQ(Text(25, 33, 13), "Press Any Key");
  EXPECT_EQ(AttrAt(25, 33), 0x0F);
}

TEST_F(ReaderTables, SecondScreenMorseAndPhonetics) {
  RunWithKeys(1);
  // Black on grey with a red title, then red on grey with a black one;
  // everything around the two windows was blanked by the dissolve.
  const std::vector<std::string> glyphs = {
      "╔[ International Morse Code  ]════════════════════════════════════════════════╗ ",
      "║A= .-   B= -...  C= -.-.  D= -..   E= .   F= ..-.   G= --.   H= ....  I= ..  ║ ",
      "║J= .--- K= -.-   L= .-..  M= --    N= -.  O= ---    P= .--.  Q= --.-  R= .-. ║ ",
      "║S= ...  T= -     U= ..-   V= ...-  W= .-- X= -..-   Y= -.--  Z= --..  0=-----║ ",
      "║1=.---- 2=..---  3=...--  4=....-  5=.....6=-....   7=--...  8=---..  9=----.║ ",
      "╚═════════════════════════════════════════════════════════════════════════════╝ ",
      "                                                                                ",
      "                                                                                ",
      "╔[   International Phonetics   ]══════════════════════════════════════════════╗ ",
      "║                                                                             ║ ",
      "║  A=ALFA   B=BRAVO   C=CHARLIE   D=DELTA   E=ECHO   F=FOXTROT   G=GOLF       ║ ",
      "║  H=HOTEL  I=INDIA   J=JULIETT   K=KILO    L=LIMA   M=MIKE      N=NOVEMBER   ║ ",
      "║  O=OSCAR  P=PAPA    Q=QUEBEC    R=ROMEO   S=SIERRA T=TANGO     U=UNIFORM    ║ ",
      "║  V=VICTOR W=WHISKEY X=X-RAY     Y=YANKEE  Z=ZULU                            ║ ",
      "║                                                                             ║ ",
      "╚═════════════════════════════════════════════════════════════════════════════╝ ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                Press Any Key                                   ",
  };
  const std::string plain(80, '.');
  const std::string black = std::string(79, 'k') + ".", red = std::string(79, 'r') + ".";
  const std::vector<std::string> attrs = {
      "kkrrrrrrrrrrrrrrrrrrrrrrrrrrr" + std::string(50, 'k') + ".",
      black,
      black,
      black,
      black,
      black,
      plain,
      plain,
      "rr" + std::string(29, 'k') + std::string(48, 'r') + ".",
      red,
      red,
      red,
      red,
      red,
      red,
      red,
      plain,
      plain,
      plain,
      plain,
      plain,
      plain,
      plain,
      plain,
      plain,
  };
  const testing::AttrLegend legend = {{'.', 0x0F}, {'k', MakeAttr(0, 7)}, {'r', MakeAttr(4, 7)}};
  EXPECT_TRUE(testing::ShowsText(platform.Screen(), 1, 1, glyphs));
  EXPECT_TRUE(testing::ShowsAttrs(platform.Screen(), 1, 1, legend, attrs));
  EXPECT_EQ(app.currentAttr, 0x0F);
}

TEST_F(ReaderTables, TwoKeysOfAnyKindEndIt) {
  RunWithKeys(2);  // two function keys
  EXPECT_TRUE(done);
  EXPECT_TRUE(platform.ScriptDone());
}

TEST_F(ReaderTables, DissolveBlanksTheRunsInItsPassOrder) {
  for (auto& cell : platform.Screen().cells) cell = ScreenCell{'#', 0x1E};
  const double start = platform.Ticks();
  DissolveClear(platform, 0x4F);

  ASSERT_EQ(platform.frames.size(), 8u);
  const int order[8] = {0, 7, 1, 6, 2, 5, 3, 4};
  for (int pass = 0; pass < 8; ++pass) {
    bool cleared[8] = {};
    for (int k = 0; k <= pass; ++k) cleared[order[k]] = true;
    for (int i = 0; i < kCells; ++i) {
      const ScreenCell expected = cleared[i % 8] ? ScreenCell{' ', 0x4F} : ScreenCell{'#', 0x1E};
      ASSERT_EQ(platform.frames[pass].cells[i], expected) << "pass " << pass << " cell " << i;
    }
  }
  // About a third of a second in all.
  EXPECT_NEAR(platform.Ticks() - start, kTicksPerSecond / 3, 0.5);
}

TEST_F(ReaderTables, TheSecondScreenComesThroughTheDissolve) {
  RunWithKeys(1);
  // One of the screens shown has the first cell of a run on the RST frame
  // blank and its neighbour still holding the frame line.
  bool halfway = false;
  for (const ScreenImage& frame : platform.frames)
    if (frame.at(1, 41) == ScreenCell{' ', 0x0F} && frame.at(1, 42).ch == 0xCD) halfway = true;
  EXPECT_TRUE(halfway);
}

}  // namespace
}  // namespace velmora
