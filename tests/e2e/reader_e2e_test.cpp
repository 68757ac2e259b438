// A document read in the real program on a terminal: opened from the
// Textbook menu, scrolled by keys and mouse, left with Esc; and a missing
// document reported on the bottom row.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "e2e/pty_harness.h"

namespace velmora {
namespace {

using e2e::PtyTerminal;
namespace keys = e2e::keys;

// Thirty numbered lines; the third carries bytes a terminal would act on.
std::string Chapter() {
  std::string text;
  for (int n = 1; n <= 30; ++n) {
    std::string number = (n < 10 ? "0" : "") + std::to_string(n);
    if (n == 3)
      text += "Line 03 \x1b[2J\x1b]0;title\x07 tab\there\r\n";
    else
      text += "Line " + number + " of the chapter read on a terminal\r\n";
  }
  return text;
}

// Opens Textbook > AC/DC THEORY; openBytes, when given, gets what the
// terminal received from the choice to the quiet window.
void OpenFirstChapter(PtyTerminal& term, std::size_t* openBytes = nullptr) {
  ASSERT_TRUE(term.Start());
  ASSERT_TRUE(term.WaitForText("MAIN MENU"));
  ASSERT_TRUE(term.WaitForQuiet());
  term.Send(keys::kRight);
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForText("AC/DC THEORY")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForQuiet());
  const std::size_t before = term.BytesReceived();
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForRowText(4, "[ VELMORA Chapter 1 ]")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForRowText(22, "to scroll and ESCape to EXIT")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForQuiet());
  if (openBytes) *openBytes = term.BytesReceived() - before;
}

bool TopLineIs(PtyTerminal& term, const std::string& start) {
  return term.WaitUntil([&] { return term.RowCp437(5).substr(4, start.size()) == start; }, 3000);
}

TEST(ReaderE2e, ScrollsADocumentAndGivesTheMenuBack) {
  PtyTerminal term;
  term.WriteFile("ACDC.CHP", Chapter());
  ASSERT_NO_FATAL_FAILURE(OpenFirstChapter(term));
  EXPECT_EQ(term.RowCp437(5).substr(2, 36), "\xBA Line 01 of the chapter read on a t");
  EXPECT_EQ(term.Cell(4, 3).cp437, 201);

  // Control bytes of the document are glyphs on the screen, nothing more.
  const std::string third = term.RowCp437(7);
  EXPECT_EQ(third.substr(4, 8), "Line 03 ");
  EXPECT_EQ(term.Cell(7, 13).cp437, 27);
  EXPECT_EQ(term.Cell(7, 26).cp437, 7);
  EXPECT_EQ(term.Cell(7, 31).cp437, 9);
  EXPECT_TRUE(term.AltScreen());
  EXPECT_NE(term.RowText(25).find("VELMORA Version"), std::string::npos);  // not cleared

  const std::size_t before = term.BytesReceived();
  term.Send(keys::kDown);
  ASSERT_TRUE(TopLineIs(term, "Line 02")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForQuiet());
  const std::size_t stepBytes = term.BytesReceived() - before;
  RecordProperty("bytes_for_one_line_down", static_cast<int>(stepBytes));
  EXPECT_LT(stepBytes, 1500u);  // the text area changes, never the whole screen

  term.Send(keys::kEnd);
  ASSERT_TRUE(TopLineIs(term, "Line 17")) << term.ScreenText();
  EXPECT_EQ(term.RowCp437(18).substr(4, 7), "Line 30");
  term.Send(keys::kHome);
  ASSERT_TRUE(TopLineIs(term, "Line 01"));
  term.Send(keys::kPgDn);
  term.Send(keys::kPgDn);
  ASSERT_TRUE(TopLineIs(term, "Line 29")) << term.ScreenText();
  term.Send(keys::kPgDn);
  ASSERT_TRUE(TopLineIs(term, "Line 17")) << term.ScreenText();
  term.Send(keys::kUp);
  ASSERT_TRUE(TopLineIs(term, "Line 16")) << term.ScreenText();

  // The left button scrolls down, the right one up.
  term.MouseClick(10, 40, true);
  ASSERT_TRUE(TopLineIs(term, "Line 17")) << term.ScreenText();
  term.MouseClick(10, 40, false);
  ASSERT_TRUE(TopLineIs(term, "Line 16")) << term.ScreenText();

  term.Send(keys::kEsc);
  ASSERT_TRUE(term.WaitUntil([&] {
    return term.RowText(4).find("VELMORA Chapter") == std::string::npos;
  })) << term.ScreenText();
  ASSERT_TRUE(term.WaitForQuiet());
  EXPECT_EQ(term.RowText(22).find("ESCape"), std::string::npos);
  EXPECT_NE(term.RowText(1).find("MAIN MENU"), std::string::npos);
}

TEST(ReaderE2e, TheShippedFirstChapterScrollsLineByLine) {
  std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/data/ACDC.CHP", std::ios::binary);
  const std::string chapter((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(chapter.empty());
  PtyTerminal term;
  term.WriteFile("ACDC.CHP", chapter);
  std::size_t openBytes = 0;
  ASSERT_NO_FATAL_FAILURE(OpenFirstChapter(term, &openBytes));
  const std::string firstLine = chapter.substr(0, std::min<std::size_t>(chapter.find("\r\n"), 70));
  EXPECT_EQ(term.RowCp437(5).substr(4, firstLine.size()), firstLine);
  RecordProperty("bytes_to_open", static_cast<int>(openBytes));

  // Twenty single lines down, each waited for, the bytes counted over all.
  const std::size_t before = term.BytesReceived();
  constexpr int kSteps = 20;
  for (int i = 0; i < kSteps; ++i) {
    const std::string row6 = term.RowCp437(6);
    term.Send(keys::kDown);
    ASSERT_TRUE(term.WaitUntil([&] { return term.RowCp437(5) == row6; }, 3000)) << i;
    ASSERT_TRUE(term.WaitForQuiet(60));
  }
  ASSERT_TRUE(term.WaitForQuiet());
  const std::size_t perStep = (term.BytesReceived() - before) / kSteps;
  RecordProperty("bytes_per_line_down", static_cast<int>(perStep));
  EXPECT_LT(perStep, 2000u);  // the text area at most, never the whole screen
}

TEST(ReaderE2e, AMissingDocumentIsReportedAndTheMenuComesBack) {
  PtyTerminal term;
  e2e::HoldProgramFiles(term);
  ASSERT_TRUE(term.Start());
  ASSERT_TRUE(term.WaitForText("MAIN MENU"));
  ASSERT_TRUE(term.WaitForQuiet());
  term.Send(keys::kRight);
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForText("AMPLIFICATION"));
  term.Send(keys::kDown);
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForRowText(25, "Couldn't find AMPS.CHP. Please check parameters."))
      << term.ScreenText();
  EXPECT_NE(term.RowText(22).find(" Reading VELMORA Chapter "), std::string::npos);
  // Two seconds later the main screen is back, its banner on row 25.
  ASSERT_TRUE(term.WaitForRowText(25, "VELMORA Version", 6000)) << term.ScreenText();
  EXPECT_EQ(term.RowText(22).find("Reading"), std::string::npos);
}

}  // namespace
}  // namespace velmora
