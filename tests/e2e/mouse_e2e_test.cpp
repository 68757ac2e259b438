// The mouse in the real program on a terminal, fed SGR reports as a
// terminal sends them: a press acts on what is under the pointer however
// the pointer got there, and the wheel scrolls a document.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "e2e/pty_harness.h"

namespace velmora {
namespace {

using e2e::PtyTerminal;
using e2e::RgbOf;
namespace keys = e2e::keys;

// SGR reports: motion with no button held, the left button down and up,
// one notch of the wheel.
std::string Sgr(int code, int row, int col, char final = 'M') {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col) + ";" + std::to_string(row) +
         final;
}
std::string Motion(int row, int col) {
  return Sgr(35, row, col);
}
std::string Click(int row, int col) {
  return Sgr(0, row, col) + Sgr(0, row, col, 'm');
}
std::string Wheel(int row, int col, bool up) {
  return Sgr(up ? 64 : 65, row, col);
}

// Bar columns of the titles (the blank on each side included) and the item
// rows of the lists under them.
constexpr int kFiles = 15, kTextbook = 23, kCode = 41, kTesting = 56, kHelp = 64;
constexpr int kFirstItemRow = 3;

std::string Chapter(const std::string& name) {
  std::string text;
  for (int n = 1; n <= 30; ++n)
    text += "Line " + std::string(n < 10 ? "0" : "") + std::to_string(n) + " of " + name + "\r\n";
  return text;
}

std::string Bank(const std::string& caption) {
  return "A one-question bank\r\n!1. Which one is this?\r\nA. " + caption + "\r\n#Answer:A\r\n@" +
         caption + "\r\n";
}

// A working directory where every chapter, the help file and every bank
// say which one they are, so a wrong choice shows as the wrong name.
void WriteDocuments(PtyTerminal& term) {
  for (const char* name :
       {"ACDC.CHP", "AMPS.CHP", "RFTHEORY.CHP", "PWRSUP.CHP", "DGI.CHP", "VELMORA.HLP"})
    term.WriteFile(name, Chapter(name));
  for (const char* name :
       {"NOVICE.QST", "NOVICE2.QST", "TECH.QST", "TECH2.QST", "GENERAL.QST", "GENERAL2.QST"})
    term.WriteFile(name, Bank(std::string(name).substr(0, std::string(name).find('.'))));
}

void StartAtMainMenu(PtyTerminal& term) {
  WriteDocuments(term);
  ASSERT_TRUE(term.Start());
  ASSERT_TRUE(term.WaitForRowText(1, " MAIN MENU:")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForRowText(25, "VELMORA Version")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForQuiet());
}

bool Highlighted(const PtyTerminal& term, int row, int col) {
  // Titles light up yellow, items bright white.
  const e2e::Rgb bg = term.Cell(row, col).bg;
  return bg == RgbOf(0xFFFF55) || bg == RgbOf(0xFFFFFF);
}

// Sends the bytes and waits until the cell lights up.
bool SendAndSeeHighlight(PtyTerminal& term, const std::string& bytes, int row, int col) {
  term.Send(bytes);
  return term.WaitUntil([&] { return Highlighted(term, row, col); }, 3000);
}

struct PressCase {
  const char* name;
  const char* what;
  // Run from the main menu, with the program's output read between steps
  // as a hand moving the mouse would leave time.
  void (*steps)(PtyTerminal&);
  const char* expected;  // what the choice shows, on this row
  int row;
};

const PressCase kPressCases[] = {
    {"TextbookRowByRow", "Textbook by a click, then down one row at a time to POWER SUPPLIES",
     [](PtyTerminal& t) {
       ASSERT_TRUE(SendAndSeeHighlight(t, Motion(1, kTextbook), 1, kTextbook));
       t.Send(Click(1, kTextbook));
       ASSERT_TRUE(t.WaitForText("AC/DC THEORY")) << t.ScreenText();
       // Across the frame the list stays open, its first item lit.
       for (int row = 1; row <= 6; ++row) {
         t.Send(Motion(row, kTextbook));
         const int lit = row < kFirstItemRow ? kFirstItemRow : row;
         ASSERT_TRUE(t.WaitUntil([&] { return Highlighted(t, lit, kTextbook); }, 3000))
             << row << "\n"
             << t.ScreenText();
         ASSERT_NE(t.ScreenText().find("AC/DC THEORY"), std::string::npos) << row;
       }
       t.Send(Click(6, kTextbook));
     },
     "[ VELMORA Chapter 4 ]", 4},
    {"JumpFromFilesToHelp", "the pointer jumps from Files straight to Help",
     [](PtyTerminal& t) {
       ASSERT_TRUE(SendAndSeeHighlight(t, Motion(1, kFiles), 1, kFiles));
       t.Send(Motion(1, kHelp) + Click(1, kHelp));
     },
     "[ VELMORA Chapter  Help  ]", 4},
    {"ClickWithoutMotion", "a click on Help with no motion before it",
     [](PtyTerminal& t) { t.Send(Click(1, kHelp)); }, "[ VELMORA Chapter  Help  ]", 4},
    {"StraightDownTheTestingList", "Testing by a click, then straight down to GENERAL - Part 2",
     [](PtyTerminal& t) {
       t.Send(Click(1, kTesting));
       ASSERT_TRUE(t.WaitForText("GENERAL    - Part 2")) << t.ScreenText();
       ASSERT_TRUE(SendAndSeeHighlight(t, Motion(8, kTesting + 4), 8, kTesting + 4));
       t.Send(Click(8, kTesting + 4));
     },
     "[GENERAL2]", 8},
    {"JumpAndClickInOneBurst", "the jump and the click in one burst",
     [](PtyTerminal& t) {
       t.Send(Click(1, kTesting));
       ASSERT_TRUE(t.WaitForText("GENERAL    - Part 2")) << t.ScreenText();
       t.Send(Motion(8, kTesting + 4) + Click(8, kTesting + 4));
     },
     "[GENERAL2]", 8},
    {"PointerRestingWhenTheKeyboardOpens",
     "the pointer rests on POWER SUPPLIES while the keyboard opens Textbook",
     [](PtyTerminal& t) {
       t.Send(Motion(6, kTextbook));
       t.Pump(50);
       t.Send(keys::kRight);
       t.Send(keys::kEnter);
       ASSERT_TRUE(t.WaitForText("AC/DC THEORY")) << t.ScreenText();
       ASSERT_TRUE(t.WaitForQuiet());
       t.Send(Click(6, kTextbook));
     },
     "[ VELMORA Chapter 4 ]", 4},
    {"KeysMoveAwayFromAPointerAtRest",
     "Code by a click, the pointer onto TEXT CODE, then Down and Enter: RANDOM CODE",
     [](PtyTerminal& t) {
       t.Send(Click(1, kCode));
       ASSERT_TRUE(t.WaitForText("RANDOM CODE")) << t.ScreenText();
       ASSERT_TRUE(SendAndSeeHighlight(t, Motion(2, kCode) + Motion(3, kCode), 3, kCode + 1));
       // The pointer stays put: the highlight goes where the key sends it.
       t.Send(keys::kDown);
       ASSERT_TRUE(t.WaitUntil([&] { return Highlighted(t, 4, kCode + 1); }, 3000));
       t.Pump(100);
       ASSERT_TRUE(Highlighted(t, 4, kCode + 1)) << t.ScreenText();
       t.Send(keys::kEnter);
     },
     "The Code Zibbet", 3},
};

void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.what;
}

class MousePress : public ::testing::TestWithParam<PressCase> {};

TEST_P(MousePress, ActsOnWhatIsUnderThePointer) {
  const PressCase& c = GetParam();
  PtyTerminal term;
  ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));
  ASSERT_NO_FATAL_FAILURE(c.steps(term));
  EXPECT_TRUE(term.WaitForRowText(c.row, c.expected)) << term.ScreenText();
}

INSTANTIATE_TEST_SUITE_P(MouseE2e, MousePress, ::testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MouseE2e, ClickOutsideAnOpenListChoosesNothing) {
  PtyTerminal term;
  ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));
  term.Send(Click(1, kFiles));
  ASSERT_TRUE(term.WaitForRowText(4, "QUIT")) << term.ScreenText();
  // Below the list, where QUIT would be nearest: the list closes and the
  // program goes on.
  term.Send(Motion(12, kFiles) + Click(12, kFiles));
  ASSERT_TRUE(term.WaitUntil([&] { return term.RowText(4).find("QUIT") == std::string::npos; }))
      << term.ScreenText();
  term.Pump(150);
  ASSERT_TRUE(term.Running());
  EXPECT_TRUE(Highlighted(term, 1, kFiles));
  EXPECT_TRUE(e2e::QuitFromMainMenu(term));
}

TEST(MouseE2e, WheelScrollsADocumentALinePerNotch) {
  PtyTerminal term;
  ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));
  term.Send(Click(1, kTextbook));
  ASSERT_TRUE(term.WaitForText("AC/DC THEORY"));
  term.Send(Click(kFirstItemRow, kTextbook));
  ASSERT_TRUE(term.WaitForRowText(5, "Line 01 of ACDC.CHP")) << term.ScreenText();
  auto topIs = [&](const std::string& text) {
    return term.WaitUntil([&] { return term.RowText(5).find(text) != std::string::npos; }, 3000);
  };
  for (int i = 0; i < 3; ++i) term.Send(Wheel(10, 40, false));
  EXPECT_TRUE(topIs("Line 04")) << term.ScreenText();
  term.Send(Wheel(10, 40, true));
  EXPECT_TRUE(topIs("Line 03")) << term.ScreenText();
  // Notches outside the window scroll it as well; up stops at the top.
  for (int i = 0; i < 5; ++i) term.Send(Wheel(24, 2, true));
  EXPECT_TRUE(topIs("Line 01")) << term.ScreenText();
  term.Send(keys::kEsc);
  EXPECT_TRUE(term.WaitUntil([&] { return term.RowText(4).find("Chapter") == std::string::npos; }));
}

TEST(MouseE2e, WheelDoesNothingOnTheMenu) {
  PtyTerminal term;
  ASSERT_NO_FATAL_FAILURE(StartAtMainMenu(term));
  // On the bar and on the screen below it: no list opens, the highlight
  // stays on Files.
  term.Send(Wheel(1, kFiles, false) + Wheel(1, kFiles, true) + Wheel(10, 40, false));
  term.Pump(200);
  EXPECT_EQ(term.RowText(3).find("Setup"), std::string::npos) << term.ScreenText();
  EXPECT_TRUE(Highlighted(term, 1, kFiles));
  // In an open list it neither chooses nor moves.
  term.Send(Click(1, kFiles));
  ASSERT_TRUE(term.WaitForRowText(4, "QUIT"));
  term.Send(Wheel(3, kFiles, false) + Wheel(3, kFiles, false));
  term.Pump(200);
  ASSERT_TRUE(term.Running());
  EXPECT_NE(term.RowText(3).find("Setup"), std::string::npos) << term.ScreenText();
  EXPECT_TRUE(Highlighted(term, 3, kFiles + 1));
  term.Send(keys::kEsc);
  ASSERT_TRUE(term.WaitUntil([&] { return term.RowText(4).find("QUIT") == std::string::npos; }));
  EXPECT_TRUE(e2e::QuitFromMainMenu(term));
}

}  // namespace
}  // namespace velmora
