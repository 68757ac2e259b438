// The shell on a real pseudo-terminal: the first start, the menu by keyboard
// and by mouse, quitting, and a larger terminal.
#include <gtest/gtest.h>

#include "e2e/pty_harness.h"

namespace velmora {
namespace {

using e2e::PtyTerminal;
using e2e::RgbOf;
namespace keys = e2e::keys;

constexpr const char* kBanner =
    "VELMORA Version 2.3  -  Amateur Radio Study Guide  -  (c) Velmora Publishing";

// Starts the program and waits for the complete main screen.
void StartAtMainMenu(PtyTerminal& term, int top = 0) {
  ASSERT_TRUE(term.Start());
  ASSERT_TRUE(term.WaitForRowText(top + 25, kBanner)) << term.ScreenText();
  ASSERT_TRUE(term.WaitForRowText(top + 1, " MAIN MENU:")) << term.ScreenText();
}

// The 1-based column where a title starts on the bar row.
int TitleColumn(const PtyTerminal& term, int row, const std::string& title) {
  const std::string text = term.RowCp437(row);
  const std::size_t at = text.find(title);
  return at == std::string::npos ? -1 : static_cast<int>(at) + 1;
}

bool TitleHighlighted(const PtyTerminal& term, int row, int col) {
  return term.Cell(row, col).bg == RgbOf(0xFFFF55);
}

// Moves the pointer along the bar one cell at a time, as a hand would, until
// the title under it is highlighted.
bool SlideAlongBar(PtyTerminal& term, int row, int fromCol, int toCol) {
  for (int col = fromCol; col <= toCol; ++col) {
    term.MouseMove(row, col);
    term.Pump(15);
  }
  return term.WaitUntil(
      [&] {
        term.MouseMove(row, toCol + 1);
        term.MouseMove(row, toCol);
        term.Pump(15);
        return TitleHighlighted(term, row, toCol);
      },
      3000);
}

TEST(ShellE2e, FirstStartShowsTheMainScreenAndWritesTheConfiguration) {
  PtyTerminal term;
  e2e::HoldProgramFiles(term);
  ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));

  EXPECT_EQ(term.RowText(1).substr(0, 30), " MAIN MENU:  Files  Textbook  ");
  EXPECT_EQ(term.RowCp437(17).substr(29, 19), " Super Ham , NOVICE");
  EXPECT_EQ(term.RowText(25).substr(1, 76), kBanner);
  // The light grey backdrop, the dark grey logo box, the yellow highlight of
  // the first title and the red banner.
  EXPECT_EQ(term.Cell(3, 5).bg, RgbOf(0xAAAAAA));
  EXPECT_EQ(term.Cell(4, 40).bg, RgbOf(0x555555));
  EXPECT_EQ(term.Cell(1, 3).bg, RgbOf(0x555555));
  EXPECT_EQ(term.Cell(1, 3).fg, RgbOf(0xFFFF55));
  EXPECT_TRUE(TitleHighlighted(term, 1, TitleColumn(term, 1, "Files")));
  EXPECT_EQ(term.Cell(25, 10).fg, RgbOf(0xAA0000));
  EXPECT_EQ(term.Cell(25, 10).bg, RgbOf(0x000000));
  // The frame and the logo are line and block characters.
  EXPECT_EQ(term.Cell(21, 1).text, "\xE2\x94\x94");  // corner
  EXPECT_EQ(term.Cell(5, 31).cp437, 219);

  EXPECT_EQ(term.ReadFile("VELMORA.CFG"),
            "\"\",\"\",\"Super Ham\",15,1\r\n\"EGA\",\"LPT1:\",\"NOVICE\"\r\n"
            "\"1\",\"{reserved}\",\"{reserved}\",\"{reserved}\"\r\n");
  EXPECT_TRUE(term.AltScreen());
  EXPECT_FALSE(term.CursorVisible());
}

TEST(ShellE2e, FilesMenuOpensFromTheKeyboardAndEscClosesIt) {
  PtyTerminal term;
  ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForRowText(3, "Setup")) << term.ScreenText();
  EXPECT_NE(term.RowText(4).find("QUIT"), std::string::npos);
  EXPECT_NE(term.RowText(2).find("\xE2\x94\x8C"), std::string::npos);  // the box's corner
  term.Send(keys::kEsc);
  EXPECT_TRUE(term.WaitUntil([&] { return term.RowText(3).find("Setup") == std::string::npos; }))
      << term.ScreenText();
  // Right moves the highlight along the bar.
  term.Send(keys::kRight);
  EXPECT_TRUE(
      term.WaitUntil([&] { return TitleHighlighted(term, 1, TitleColumn(term, 1, "Textbook")); }));
}

TEST(ShellE2e, PartNinetySevenMenuOpensWithTheMouse) {
  PtyTerminal term;
  ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));
  const int files = TitleColumn(term, 1, "Files");
  const int part97 = TitleColumn(term, 1, "Part 97");
  ASSERT_GT(part97, files);
  ASSERT_TRUE(SlideAlongBar(term, 1, files, part97)) << term.ScreenText();
  term.MouseClick(1, part97);
  ASSERT_TRUE(term.WaitForText("GENERAL PROVISIONS")) << term.ScreenText();
  // Moving down from the title into the list keeps it open.
  term.MouseMove(2, part97);
  term.Pump(30);
  term.MouseMove(3, part97);
  term.Pump(30);
  term.MouseMove(4, part97);
  ASSERT_TRUE(term.WaitUntil([&] { return term.Cell(4, part97 + 2).bg == RgbOf(0xFFFFFF); }))
      << term.ScreenText();
  EXPECT_NE(term.ScreenText().find("GENERAL PROVISIONS"), std::string::npos);
  // The right button closes it.
  term.MouseClick(4, part97, false);
  EXPECT_TRUE(term.WaitUntil(
      [&] { return term.ScreenText().find("GENERAL PROVISIONS") == std::string::npos; }));
}

TEST(ShellE2e, QuitEndsTheProgramAndGivesTheTerminalBack) {
  PtyTerminal term;
  ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));
  EXPECT_NE(term.MouseMode(), 0);
  term.Send(keys::kEnter);
  ASSERT_TRUE(term.WaitForText("QUIT"));
  term.Send(keys::kDown);
  term.Pump(30);
  term.Send(keys::kEnter);
  const e2e::ExitResult result = term.WaitExit();
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.code, 0);
  EXPECT_FALSE(term.AltScreen());
  EXPECT_TRUE(term.CursorVisible());
  EXPECT_EQ(term.MouseMode(), 0);
}

TEST(ShellE2e, LargerTerminalShowsTheScreenCentred) {
  e2e::TerminalOptions options;
  options.rows = 40, options.cols = 100;
  PtyTerminal term(options);
  ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term, 7));
  EXPECT_EQ(term.RowText(8).substr(10, 20), " MAIN MENU:  Files  ");
  EXPECT_EQ(term.RowText(32).substr(11, 76), kBanner);
  EXPECT_EQ(term.RowCp437(24).substr(39, 19), " Super Ham , NOVICE");
  // Around the screen the terminal keeps its own colors.
  EXPECT_TRUE(term.Cell(1, 1).bgDefault);
  EXPECT_TRUE(term.Cell(8, 10).bgDefault);
  EXPECT_TRUE(term.Cell(33, 50).bgDefault);
  EXPECT_TRUE(term.Cell(20, 91).bgDefault);
  EXPECT_EQ(term.Cell(10, 15).bg, RgbOf(0xAAAAAA));
  // The mouse works in the shifted screen.
  const int files = TitleColumn(term, 8, "Files");
  const int code = TitleColumn(term, 8, "Code");
  ASSERT_TRUE(SlideAlongBar(term, 8, files, code)) << term.ScreenText();
  term.MouseClick(8, code);
  EXPECT_TRUE(term.WaitForText("TEXT CODE")) << term.ScreenText();
}

}  // namespace
}  // namespace velmora
