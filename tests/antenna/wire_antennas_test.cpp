#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "antenna/antenna.h"
#include "antenna/band_chart.h"
#include "support/test_app.h"

namespace velmora {
namespace {

using testing::AppTest;
using testing::RunUntilScriptEnds;

struct WireCase {
  const char* reply;
  const char* label;  // nullptr: refused
  const char* feet;   // the shown length, sign position included
};

class AntennaWire : public AppTest {
 protected:
  void Answer(const std::string& reply) { platform.Type(reply).Key(13, scan::kEnter); }

  // Runs the calculator on one reply and a key, or up to the refusal's key
  // wait; checks what the result or the refusal shows.
  void Check(const WireCase& c, void (*run)(App&), int resultFrameRow, const char* resultText,
             const char* refusal) {
    SCOPED_TRACE(c.reply);
    HeadlessPlatform p;
    App a(p);
    a.config.fgColor = 0;
    a.config.bgColor = 7;
    p.Type(c.reply).Key(13, scan::kEnter);
    if (!c.label) {
      EXPECT_TRUE(RunUntilScriptEnds([&] { run(a); }));
      EXPECT_EQ(p.Tones(), (std::vector<RecordedTone>{{50, 2}}));
      const std::string message = refusal;
      EXPECT_EQ(p.Text(18, (80 - static_cast<int>(message.size())) / 2, message.size()), message);
      EXPECT_EQ(p.Text(20, 33, 13), "Press Any Key");
      EXPECT_EQ(p.Attr(18, 40), MakeAttr(0, 2));
      return;
    }
    p.Type("x");
    run(a);
    EXPECT_TRUE(p.ScriptDone());
    EXPECT_TRUE(p.Tones().empty());
    const std::string label = c.label;
    EXPECT_EQ(p.Text(resultFrameRow, 5, label.size() + 2), "[" + label + "]");
    EXPECT_EQ(p.Attr(resultFrameRow, 6), MakeAttr(0, 2));  // the title in the configuration's fg
    const std::string first = std::string(resultText) + " " + c.reply + " MHz";
    EXPECT_EQ(p.Text(18, 6, first.size() + 1), first + " ");
    const std::string length = std::string("will need to be") + c.feet + " feet long.";
    EXPECT_EQ(p.Text(19, 6, length.size() + 1), length + " ");
    EXPECT_EQ(p.Text(25, 33, 13), "Press any key");
    EXPECT_EQ(p.Text(5, 40, 27), "in MHz and press < ENTER > ");
    EXPECT_EQ(a.console.fg, 0);  // the configuration's colors again
    EXPECT_EQ(a.console.bg, 7);
  }
};

TEST_F(AntennaWire, DipoleBandsAndLengths) {
  const WireCase cases[] = {
      {"7.15", " 40 Meters ", " 65.4"},  {"7.3", " 40 Meters ", " 64.1"},
      {"3.5", " 80 Meters ", " 133."},   {"4", " 80 Meters ", " 117"},
      {"1.8", " 160 Meters ", " 260"},   {"14.35", " 20 Meters ", " 32.6"},
      {"21.45", " 15 Meters ", " 21.8"}, {"29.7", " 10 Meters ", " 15.7"},
      {"146", "2 Meters ", " 3.20"},     {"148", "2 Meters ", " 3.16"},
      {"10.12", " 30 Meters ", " 46.2"}, {"18.1", " 17 Meters ", " 25.8"},
      {"24.9", " 12 Meters ", " 18.7"},  {"50.1", " 6 Meters ", " 9.34"},
      {"5.332", " 60 Meters ", " 87.7"}, {"5.36", " 60 Meters ", " 87.3"},
      {"5.34", nullptr, nullptr},        {"7.31", nullptr, nullptr},
      {"1.79", nullptr, nullptr},        {"2.01", nullptr, nullptr},
      {"54.01", nullptr, nullptr},       {"148.01", nullptr, nullptr},
  };
  for (const WireCase& c : cases)
    Check(c, RunDipoleCalculator, 17, "The length of your 1/2 WAVE DIPOLE at",
          "ENTRY OUT OF BAND EDGES, PLEASE CONSULT CHART");
}

TEST_F(AntennaWire, VerticalBandsAndTheRegionsBetween) {
  const WireCase cases[] = {
      {"7", " 40 Meters ", " 33.4"},       {"7.3", " 40 Meters ", " 32.0"},
      {"6.9", " Shortwave ", " 33.9"},     {"2.5", " Shortwave ", " 93.6"},
      {"10.1", " 30 Meters ", " 23.1"},    {"10.12", " 30 Meters ", " 23.1"},
      {"12", " HF Spectrum ", " 19.5"},    {"30", " HF Spectrum ", " 7.8"},
      {"50", " 6 Meters ", " 4.68"},       {"60", "VHF Spectrum ", " 3.9"},
      {"144", "2 Meters ", " 1.62"},       {"146", "2 Meters ", " 1.60"},
      {"148", "2 Meters ", " 1.58"},       {"150", "VHF Spectrum ", " 1.56"},
      {"1.8", " 160 Meters ", " 130"},     {"2", " 160 Meters ", " 117"},
      {"3.5", " 80 Meters ", " 66.8"},     {"4", " 80 Meters ", " 58.5"},
      {"5.36", " 60 Meters ", " 43.6"},    {"18.1", " 17 Meters ", " 12.9"},
      {"148.5", "VHF Spectrum ", " 1.57"}, {"150.01", nullptr, nullptr},
      {"1.79", nullptr, nullptr},          {"1000", nullptr, nullptr},
  };
  for (const WireCase& c : cases)
    Check(c, RunVerticalCalculator, 16, "The length of your 1/4 WAVE VERTICAL at",
          "ENTRY OUT OF HF SPECTRUM. PLEASE CONSULT CHART");
}

TEST_F(AntennaWire, RefusalIsErasedAndTheQuestionComesBack) {
  struct Run {
    void (*run)(App&);
    const char* length;
  };
  for (const Run& r : {Run{RunDipoleCalculator, "will need to be 64.5 feet long."},
                       Run{RunVerticalCalculator, "will need to be 32.2 feet long."}}) {
    SCOPED_TRACE(r.length);
    HeadlessPlatform p;
    App a(p);
    p.Type("abc").Key(13, scan::kEnter);  // not a number: asked again in place
    p.Type("150.5").Key(13, scan::kEnter);
    p.Type("x");  // leaves the message
    p.Type("7.25").Key(13, scan::kEnter);
    p.Type("x");
    r.run(a);
    EXPECT_TRUE(p.ScriptDone());
    EXPECT_EQ(p.Tones().size(), 1u);
    // The chart above the message is whole.
    EXPECT_EQ(p.Text(14, 40, 25), "160 METERS 1.8 - 2.00 MHz");
    EXPECT_EQ(p.Text(15, 4, 33), "\xC8" + std::string(31, '\xCD') + "\xBC");
    // The question window was drawn again: the old reply and the message
    // are gone, the new reply stands in it.
    EXPECT_EQ(p.Text(5, 67, 10), " ? 7.25   ");
    EXPECT_EQ(p.Text(6, 40, 37), std::string(37, ' '));
    EXPECT_EQ(p.Text(5, 77, 1), "\xBA");
    EXPECT_EQ(p.Text(18, 61, 2), "\xBA ");  // the result window's frame
    EXPECT_EQ(p.Text(19, 6, 31), r.length);
  }
}

TEST_F(AntennaWire, BlackEraseCoversTheMessageRows) {
  Answer("7.31");
  platform.Type("x");
  EXPECT_TRUE(RunUntilScriptEnds([&] { RunDipoleCalculator(app); }));
  // Black on black: the erasing frame's own characters do not show.
  for (int row = 17; row <= 21; ++row)
    for (int col = 9; col <= 71; ++col) EXPECT_EQ(AttrAt(row, col), 0) << row << "," << col;
  EXPECT_EQ(AttrAt(16, 9), MakeAttr(15, 0));
  EXPECT_EQ(AttrAt(22, 9), MakeAttr(15, 0));
  EXPECT_EQ(AttrAt(17, 72), MakeAttr(15, 0));
}

TEST_F(AntennaWire, VerticalShowsItsRangeWindow) {
  EXPECT_TRUE(RunUntilScriptEnds([&] { RunVerticalCalculator(app); }));
  EXPECT_EQ(Text(16, 5, 13), "[ Shortwave ]");
  EXPECT_EQ(Text(18, 6, 40), "1.8 TO 150 MHz (INCLUDING AMATEUR BANDS)");
  EXPECT_EQ(AttrAt(18, 6), MakeAttr(15, 2));
}

TEST_F(AntennaWire, ZeroNegativeOrEmptyBringsTheMainScreenBack) {
  for (const char* reply : {"0", "-7", ""}) {
    SCOPED_TRACE(reply);
    // The dipole keeps the screen it was started on; the vertical puts back
    // the image saved with the main screen.
    HeadlessPlatform p;
    App a(p);
    PutText(p.Screen(), "the screen before", 10, 10, 0x1E);
    const ScreenImage before = p.Screen();
    p.Type(reply).Key(13, scan::kEnter);
    RunDipoleCalculator(a);
    EXPECT_EQ(p.Screen(), before);

    PutText(a.mainScreenImage, "the saved image", 3, 3, 0x2F);
    p.Type(reply).Key(13, scan::kEnter);
    RunVerticalCalculator(a);
    EXPECT_EQ(p.Screen(), a.mainScreenImage);
    EXPECT_TRUE(p.ScriptDone());
    EXPECT_TRUE(p.Tones().empty());
  }
}

TEST_F(AntennaWire, BothCalculatorsShowTheSameChart) {
  ShowBandChart(app, " 1/2 Wave Dipole ");
  const ScreenImage dipole = platform.Screen();
  EXPECT_EQ(Text(3, 5, 19), "[ 1/2 Wave Dipole ]");
  EXPECT_EQ(Text(4, 6, 28), "The U.S. AMATEUR Frequencies");
  EXPECT_EQ(Text(5, 6, 30), std::string(30, ' '));
  // Every band with its edges, highest first; the bands below 40 meters
  // in the second window beside the first.
  const char* lines[] = {
      " 2 METERS  144 -148   MHz",  " 6 METERS  50 - 54    MHz",   "10 METERS  28 - 29.70 MHz",
      "12 METERS  24.89-24.99 MHz", "15 METERS  21 - 21.45 MHz",   "17 METERS  18.068-18.168",
      "20 METERS  14 - 14.35 MHz",  "30 METERS  10.1 - 10.15 MHz", "40 METERS  7.0 - 7.30 MHz"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Text(6 + i, 6, std::string(lines[i]).size()), lines[i]);
  const char* lower[] = {"60 METERS  5.3515-5.3665 MHz", "  CHANNELS 5.332, 5.348,",
                         "           5.373, 5.405 MHz", "80 METERS  3.5 - 4.00 MHz",
                         "160 METERS 1.8 - 2.00 MHz"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(10 + i, 40, std::string(lower[i]).size()), lower[i]);
  EXPECT_EQ(Text(9, 39, 13), "[ continued ]");
  EXPECT_EQ(AttrAt(14, 40), MakeAttr(4, 7));
  EXPECT_EQ(AttrAt(14, 6), MakeAttr(4, 7));
  EXPECT_EQ(app.console.fg, 4);
  EXPECT_EQ(app.console.bg, 7);

  ShowBandChart(app, " 1/4 Wave Vertical ");
  for (int row = 4; row <= 15; ++row)
    for (int col = 4; col <= 69; ++col)
      EXPECT_EQ(platform.Screen().at(row, col), dipole.at(row, col)) << row << "," << col;
  EXPECT_EQ(Text(3, 5, 21), "[ 1/4 Wave Vertical ]");
}

}  // namespace
}  // namespace velmora
