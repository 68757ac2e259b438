#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "morse/core/morse_table.h"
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
  void ExpectPainted(int top, int left, int bottom, int right, Attr attr) {
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) ASSERT_EQ(AttrAt(r, c), attr) << r << "," << c;
  }

  FilmingPlatform platform;
  App app;
  bool done = false;
};

TEST_F(ReaderTables, FirstScreenSignalReportsAndEmissions) {
  RunWithKeys(0);
  EXPECT_EQ(Text(1, 8, 25), "\xC9[ RST Reporting System ]");
  EXPECT_EQ(AttrAt(1, 10), MakeAttr(14, 7));
  EXPECT_EQ(Text(2, 14, 52), "[R] stands for readability on a scale of 1 to 5.    ");
  EXPECT_EQ(Text(3, 28, 24), " 1=UNREADABLE  5=PERFECT");
  EXPECT_EQ(Text(6, 14, 52), "[T] stands for quality of tone on a scale of 1 to 9.");
  EXPECT_EQ(Text(7, 28, 24), " 1=POOR        9=PERFECT");
  ExpectPainted(2, 9, 7, 70, MakeAttr(4, 7));

  // The AM window is brown on gray all over, its title too; the shadow
  // outside it stays black.
  EXPECT_EQ(Text(11, 8, 25), "[ AM Table of Emissions ]");
  EXPECT_EQ(Text(13, 9, 24), "AM UNMODULATED     = NON");
  EXPECT_EQ(Text(18, 9, 24), "AM FACSIMILE       = A3C");
  EXPECT_EQ(Text(19, 9, 24), "AM TELEVISION      = A3F");
  ExpectPainted(11, 7, 20, 35, MakeAttr(6, 7));
  EXPECT_EQ(platform.Screen().at(12, 5), (ScreenCell{176, 0}));
  EXPECT_EQ(platform.Screen().at(21, 33), (ScreenCell{176, 0}));

  // The FM window ends bright white on brown, frame, title and lines.
  // Phase modulation is G; every line of this window is an angle-modulated
  // emission.
  EXPECT_EQ(Text(11, 39, 23), "[FM Table of Emissions]");
  EXPECT_EQ(Text(13, 40, 20), "UNMODULATED    = NON");
  EXPECT_EQ(Text(18, 40, 20), "FM FACSIMILE   = F3C");
  EXPECT_EQ(Text(20, 40, 20), "PM VOICE       = G3E");
  ExpectPainted(11, 38, 21, 65, MakeAttr(15, 6));
  EXPECT_EQ(platform.Screen().at(12, 36), (ScreenCell{' ', 0x0F}));  // no shadow

  EXPECT_EQ(Text(25, 33, 13), "Press Any Key");
  EXPECT_EQ(AttrAt(25, 33), 0x0F);
}

TEST_F(ReaderTables, SecondScreenMorseAndPhonetics) {
  RunWithKeys(1);
  EXPECT_EQ(Text(1, 1, 30), "\xC9[ International Morse Code  ]");
  EXPECT_EQ(AttrAt(1, 3), MakeAttr(4, 7));
  EXPECT_EQ(Text(2, 2, 77),
            "A= .-   B= -...  C= -.-.  D= -..   E= .   F= ..-.   G= --.   H= ....  I= ..  ");
  EXPECT_EQ(Text(5, 2, 77),
            "1=.---- 2=..---  3=...--  4=....-  5=..... 6=-....  7=--...  8=---..  9=----.");
  EXPECT_EQ(Text(6, 2, 77),
            ".=.-.-.- ,=--..--  /=-..-.  ?=..--..  -=-...- (BT, DOUBLE DASH)              ");
  ExpectPainted(2, 2, 6, 78, MakeAttr(0, 7));

  EXPECT_EQ(Text(9, 2, 31), "[   International Phonetics   ]");
  EXPECT_EQ(AttrAt(9, 3), MakeAttr(0, 7));
  EXPECT_EQ(Text(10, 2, 77), std::string(77, ' '));
  EXPECT_EQ(Text(11, 2, 77),
            "  A=ALFA   B=BRAVO   C=CHARLIE   D=DELTA   E=ECHO   F=FOXTROT   G=GOLF       ");
  EXPECT_EQ(Text(14, 2, 77),
            "  V=VICTOR W=WHISKEY X=X-RAY     Y=YANKEE  Z=ZULU                            ");
  EXPECT_EQ(Text(15, 2, 77), std::string(77, ' '));
  ExpectPainted(10, 2, 15, 78, MakeAttr(4, 7));

  // Everything around the two windows was blanked by the dissolve.
  for (int row : {8, 17, 20, 24}) EXPECT_EQ(platform.RowText(row), std::string(80, ' ')) << row;
  ExpectPainted(17, 1, 24, 80, 0x0F);
  EXPECT_EQ(Text(25, 33, 13), "Press Any Key");
  EXPECT_EQ(app.currentAttr, 0x0F);
}

// The chart teaches what code practice sends: each character the program
// can key appears on it once, with the pattern it goes out as.
TEST_F(ReaderTables, TheMorseChartMatchesWhatCodePracticeSends) {
  RunWithKeys(1);
  std::map<std::string, std::string> chart;
  for (int row = 2; row <= 6; ++row) {
    const std::string line = Text(row, 2, 77);
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
      if (line[k + 1] != '=' || (k > 0 && line[k - 1] != ' ')) continue;
      std::size_t from = k + 2;
      if (from < line.size() && line[from] == ' ') ++from;
      const std::size_t to = line.find(' ', from);
      const std::string symbol(1, line[k]);
      EXPECT_EQ(chart.count(symbol), 0u) << symbol << " is on the chart twice";
      chart[symbol] = line.substr(from, to == std::string::npos ? std::string::npos : to - from);
    }
  }
  const MorseTable& table = TheMorseTable();
  EXPECT_EQ(chart.size(), static_cast<std::size_t>(table.size));
  for (int i = 0; i < table.size; ++i)
    EXPECT_EQ(chart[table.symbol[i]], table.pattern[i]) << table.symbol[i];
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
  // blank and its neighbor still holding the frame line.
  bool halfway = false;
  for (const ScreenImage& frame : platform.frames)
    if (frame.at(1, 41) == ScreenCell{' ', 0x0F} && frame.at(1, 42).ch == 0xCD) halfway = true;
  EXPECT_TRUE(halfway);
}

}  // namespace
}  // namespace velmora
