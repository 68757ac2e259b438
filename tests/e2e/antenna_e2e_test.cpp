// The antenna calculators in the real program on a terminal: chosen from
// the Charts menu, answered, and left back to the main menu.
#include <gtest/gtest.h>

#include <string>

#include "antenna/core/nec_run.h"
#include "e2e/pty_harness.h"

namespace velmora {
namespace {

using e2e::PtyTerminal;
using e2e::RgbOf;
namespace keys = e2e::keys;

// Opens Charts, the fifth title of the bar, and chooses its item-th entry.
void OpenChartsItem(PtyTerminal& term, int item) {
  ASSERT_TRUE(term.Start());
  ASSERT_TRUE(term.WaitForText("MAIN MENU"));
  ASSERT_TRUE(term.WaitForQuiet());
  for (int i = 0; i < 4; ++i) term.Send(keys::kRight);
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForText("YAGI ANTENNAS")) << term.ScreenText();
  for (int i = 1; i < item; ++i) term.Send(keys::kDown);
  term.Send(keys::kEnter);
}

// Opens the Yagi designer and answers its two questions.
void AnswerYagi(PtyTerminal& term, const char* frequency, const char* elements) {
  ASSERT_NO_FATAL_FAILURE(OpenChartsItem(term, 1));
  ASSERT_TRUE(term.WaitForRowText(10, "WHAT FREQUENCY (MHZ) ? ")) << term.ScreenText();
  term.Send(frequency);
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForRowText(11, "HOW MANY ELEMENTS (3 MINIMUM) ? "));
  term.Send(elements);
  term.Send(keys::kEnter);
}

TEST(AntennaE2e, DipoleRefusesAnEntryOutOfBandThenGivesTheLength) {
  PtyTerminal term;
  ASSERT_NO_FATAL_FAILURE(OpenChartsItem(term, 2));
  ASSERT_TRUE(term.WaitForRowText(5, "in MHz and press < ENTER >  ? ")) << term.ScreenText();
  EXPECT_NE(term.RowText(3).find("1/2 Wave Dipole"), std::string::npos);
  EXPECT_NE(term.RowText(14).find("160 METERS 1.8 - 2.00 MHz"), std::string::npos);

  term.Send("10.5");
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForRowText(18, "ENTRY OUT OF BAND EDGES, PLEASE CONSULT CHART"))
      << term.ScreenText();
  EXPECT_EQ(term.Cell(18, 20).bg, RgbOf(0x00AA00));
  term.Send("x");
  ASSERT_TRUE(
      term.WaitUntil([&] { return term.RowText(18).find("ENTRY OUT") == std::string::npos; }));

  term.Send("7.15");
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForRowText(19, "will need to be 65.4 feet long.")) << term.ScreenText();
  EXPECT_NE(term.RowText(17).find("[ 40 Meters ]"), std::string::npos);
  EXPECT_NE(term.RowText(18).find("The length of your 1/2 WAVE DIPOLE at 7.15 MHz"),
            std::string::npos);
  EXPECT_EQ(term.Cell(19, 6).bg, RgbOf(0x00AA00));
  EXPECT_NE(term.RowText(25).find("Press any key"), std::string::npos);

  term.Send("x");
  ASSERT_TRUE(term.WaitForRowText(25, "VELMORA Version 2.3")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForRowText(1, " MAIN MENU:"));
}

TEST(AntennaE2e, YagiDesignerShowsItsThreeWindows) {
  PtyTerminal term;
  ASSERT_NO_FATAL_FAILURE(AnswerYagi(term, "146", "5"));

  ASSERT_TRUE(term.WaitForRowText(21, " 70.3 INCHES")) << term.ScreenText();
  EXPECT_NE(term.RowText(3).find("Design Data for VHF YAGI Beam"), std::string::npos);
  EXPECT_NE(term.RowText(6).find("REFLECTOR                 40.2\""), std::string::npos);
  EXPECT_NE(term.RowText(8).find("DIR No. 3 LENGTH IS 35.6 INCHES"), std::string::npos);
  EXPECT_NE(term.RowText(20).find("OVERALL BEAM LENGTH IS"), std::string::npos);
  EXPECT_EQ(term.Cell(21, 13).fg, RgbOf(0xFFFF55));
  EXPECT_EQ(term.Cell(21, 13).bg, RgbOf(0xAA0000));

  term.Send("x");
  ASSERT_TRUE(term.WaitForRowText(25, "VELMORA Version 2.3")) << term.ScreenText();
}

TEST(AntennaE2e, NAnalyzesTheYagiWithNec2c) {
  if (FindProgram("nec2c").empty()) GTEST_SKIP() << "nec2c is not installed";
  PtyTerminal term;
  ASSERT_NO_FATAL_FAILURE(AnswerYagi(term, "146", "8"));
  ASSERT_TRUE(term.WaitForRowText(25, "N = NEC-2 analysis")) << term.ScreenText();

  term.Send("n");
  ASSERT_TRUE(term.WaitForRowText(3, "Forward gain: ")) << term.ScreenText();
  EXPECT_NE(term.RowText(4).find("Front-to-back ratio: "), std::string::npos);
  ASSERT_TRUE(term.WaitForRowText(25, "Press any key")) << term.ScreenText();
  EXPECT_NE(term.RowText(10).find("Azimuth Pattern"), std::string::npos);
  term.Send("x");
  ASSERT_TRUE(term.WaitForRowText(25, "VELMORA Version 2.3")) << term.ScreenText();
}

}  // namespace
}  // namespace velmora
