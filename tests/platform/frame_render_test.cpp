#include "platform/terminal/frame_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/frame_check.h"
#include "platform/replay_terminal.h"

namespace velmora {
namespace {

using testing::ReplayTerminal;

void AppendCursorPositionForTest(std::string& out, int row, int col) {
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

// A renderer and the terminal its bytes go to.
struct Frames {
  TerminalView view;
  FrameRequest rq;
  ScreenImage screen;
  ReplayTerminal term;
  explicit Frames(int rows = kRows, int cols = kCols) : term(rows, cols) {
    rq.screen = &screen;
    rq.top = (rows - kRows) / 2;
    rq.left = (cols - kCols) / 2;
    rq.terminalCols = cols;
  }
  // What the terminal does beyond the basics, the renderer told the same.
  void Traits(bool fillsWithPen, bool sideMargins) {
    rq.eraseFillsBackground = term.fillsWithPen = fillsWithPen;
    rq.sideMargins = sideMargins;
  }
  std::string Render() {
    std::string out;
    RenderFrame(view, rq, out);
    term.Feed(out);
    return out;
  }
  void ExpectShown() { ASSERT_EQ(testing::FrameDifference(term, rq), ""); }
};

TEST(FrameRender, FirstFramePaintsEverythingAndAnUnchangedFrameWritesNothing) {
  Frames f;
  for (int i = 0; i < kCells; ++i)
    f.screen.cells[i] = {static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i * 7)};
  const std::string first = f.Render();
  EXPECT_EQ(first.rfind("\x1b[0m\x1b[2J", 0), 0u);
  f.ExpectShown();
  EXPECT_EQ(f.Render(), "");
}

TEST(FrameRender, OneChangedCellCostsAMoveAndItsGlyph) {
  Frames f;
  f.Render();
  f.screen.at(10, 20).ch = 'X';
  EXPECT_EQ(f.Render(), "\x1b[10;20HX");
  f.screen.at(1, 1).ch = 219;  // full block
  EXPECT_EQ(f.Render(), "\x1b[H\xE2\x96\x88");
  // Only the color that changed is sent, and the pen is kept for later.
  f.screen.at(5, 5) = {'o', 0x0E};
  EXPECT_EQ(f.Render(), "\x1b[5;5H\x1b[38;2;255;255;85mo");
  f.screen.at(5, 9) = {'p', 0x0E};
  EXPECT_EQ(f.Render(), "   p");  // blanks in the pen's background: rewritten, shorter than a move
  f.ExpectShown();
}

TEST(FrameRender, BlanksChangeOnlyWithTheirBackground) {
  Frames f;
  f.Render();
  f.screen.at(6, 6).attr = 0x0C;  // another foreground on a blank: looks the same
  f.screen.at(6, 7).ch = 0;       // code 0 shows as a blank too
  EXPECT_EQ(f.Render(), "");
  f.screen.at(6, 8).attr = 0x1C;  // a new background is written, the foreground left
  EXPECT_EQ(f.Render(), "\x1b[6;8H\x1b[48;2;0;0;170m ");
  f.ExpectShown();
  // Under a visible cursor the colors are exact.
  f.rq.cursorVisible = true;
  f.rq.cursorRow = 6, f.rq.cursorCol = 6;
  EXPECT_EQ(f.Render(), "\x1b[3D\x1b[38;2;255;85;85;48;2;0;0;0m \x1b[4 q\x1b[D\x1b[?25h");
  f.ExpectShown();
}

TEST(FrameRender, NearbyChangesShareOneMove) {
  Frames f;
  f.Render();
  f.screen.at(3, 10).ch = 'a';
  f.screen.at(3, 11).ch = 'b';
  f.screen.at(3, 13).ch = 'c';  // one unchanged blank between: rewritten
  f.screen.at(3, 30).ch = 'd';  // far: a forward move
  EXPECT_EQ(f.Render(), "\x1b[3;10Hab c\x1b[16Cd");
  f.ExpectShown();
}

TEST(FrameRender, ControlCodesInTheBufferComeOutAsGlyphs) {
  Frames f;
  f.Render();
  const std::uint8_t codes[] = {1, 7, 8, 9, 10, 13, 24, 27, 127};
  for (int i = 0; i < 9; ++i) f.screen.at(2, 1 + i).ch = codes[i];
  const std::string out = f.Render();
  EXPECT_EQ(out,
            "\x1b[2H\xE2\x98\xBA\xE2\x80\xA2\xE2\x97\x98\xE2\x97\x8B\xE2\x97\x99\xE2\x99\xAA"
            "\xE2\x86\x91\xE2\x86\x90\xE2\x8C\x82");
  f.ExpectShown();
}

TEST(FrameRender, ColoursInBothModes) {
  struct Case {
    std::uint8_t attr;
    bool blink;
    ColorMode mode;
    const char* sgr;
  };
  const Case cases[] = {
      {0x1E, false, ColorMode::kTrueColor, "\x1b[0;38;2;255;255;85;48;2;0;0;170m"},
      {0x06, false, ColorMode::kTrueColor, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},
      {0x87, true, ColorMode::kTrueColor, "\x1b[0;38;2;170;170;170;48;2;0;0;0;5m"},
      {0x87, false, ColorMode::kTrueColor, "\x1b[0;38;2;170;170;170;48;2;85;85;85m"},
      // The ANSI numbers swap red and blue; bright colors use 90-97 and 100-107.
      {0x14, false, ColorMode::kAnsi16, "\x1b[0;31;44m"},
      {0x36, false, ColorMode::kAnsi16, "\x1b[0;33;46m"},
      {0x5F, false, ColorMode::kAnsi16, "\x1b[0;97;45m"},
      {0x79, false, ColorMode::kAnsi16, "\x1b[0;94;47m"},
      {0xC8, false, ColorMode::kAnsi16, "\x1b[0;90;101m"},
      {0xC8, true, ColorMode::kAnsi16, "\x1b[0;90;41;5m"},
      {0xF0, false, ColorMode::kAnsi16, "\x1b[0;30;107m"},
  };
  for (const Case& c : cases) {
    Frames f;
    f.rq.blink = c.blink;
    f.rq.colors = c.mode;
    for (ScreenCell& cell : f.screen.cells) cell.attr = c.attr;
    const std::string out = f.Render();
    const std::string start = std::string("\x1b[0m\x1b[2J\x1b[H") + c.sgr;
    EXPECT_EQ(out.substr(0, start.size()), start) << "attr " << static_cast<int>(c.attr);
    if (c.mode == ColorMode::kTrueColor) f.ExpectShown();
  }
}

TEST(FrameRender, BlinkSwitchRepaintsOnlyTheCellsWithBit7) {
  Frames f;
  f.screen.at(4, 4).attr = 0x97;
  f.Render();
  f.rq.blink = false;
  EXPECT_EQ(f.Render(), "\x1b[4;4H\x1b[48;2;85;85;255m ");
  f.ExpectShown();
}

TEST(FrameRender, CursorIsWrittenOnlyWhenItChanges) {
  Frames f;
  f.Render();
  f.rq.cursorVisible = true;
  f.rq.cursorRow = 12, f.rq.cursorCol = 40;
  f.rq.cursorShape = CursorShape::kLowerHalf;
  EXPECT_EQ(f.Render(), "\x1b[4 q\x1b[12;40H\x1b[?25h");
  EXPECT_EQ(f.Render(), "");
  f.rq.cursorShape = CursorShape::kFullBlock;
  EXPECT_EQ(f.Render(), "\x1b[2 q");
  f.rq.cursorShape = CursorShape::kUnderline;
  EXPECT_EQ(f.Render(), "\x1b[4 q");
  // Drawing moves the terminal's cursor, so it is put back afterwards.
  f.screen.at(1, 2).ch = 'q';
  EXPECT_EQ(f.Render(), "\x1b[1;2Hq\x1b[12;40H");
  // A short way back is a relative move.
  f.screen.at(13, 40).ch = 'r';
  EXPECT_EQ(f.Render(), "\nr\x1b[A\x1b[D");
  f.rq.cursorVisible = false;
  EXPECT_EQ(f.Render(), "\x1b[?25l");
  f.ExpectShown();
}

TEST(FrameRender, ScreenIsCentredInALargerTerminal) {
  Frames f(40, 100);
  f.screen.at(1, 1) = {'A', 0x1F};
  f.screen.at(25, 80) = {'Z', 0x4E};
  f.Render();
  f.ExpectShown();
  f.screen.at(1, 1).ch = 'B';
  EXPECT_EQ(f.Render(), "\x1b[8;11H\x1b[38;2;255;255;255;48;2;0;0;170mB");
}

TEST(FrameRender, InvalidViewRepaintsEverything) {
  Frames f;
  f.screen.at(7, 7).ch = 'k';
  f.Render();
  f.view.valid = false;
  ReplayTerminal fresh(kRows, kCols);
  f.term = fresh;
  f.Render();
  f.ExpectShown();
}

TEST(FrameRender, RandomFramesReplayToTheScreen) {
  // Frame after frame of random edits, color switches and cursor moves, in
  // both color modes and a larger terminal: the replayed terminal must
  // always show exactly the screen.
  std::mt19937 rng(2024);
  for (int variant = 0; variant < 4; ++variant) {
    Frames f(variant % 2 ? 31 : kRows, variant % 2 ? 97 : kCols);
    f.rq.colors = variant < 2 ? ColorMode::kTrueColor : ColorMode::kAnsi16;
    for (int frame = 0; frame < 150; ++frame) {
      const int edits = rng() % 4 == 0 ? 400 : rng() % 12;
      for (int e = 0; e < edits; ++e) {
        ScreenCell& cell = f.screen.cells[rng() % kCells];
        // Few distinct values, so runs of equal cells and gaps occur.
        cell.ch = static_cast<std::uint8_t>(rng() % 3 == 0 ? rng() % 256 : ' ' + rng() % 3);
        cell.attr = static_cast<std::uint8_t>(rng() % 2 ? 0x70 : rng() % 256);
      }
      if (rng() % 10 == 0) f.rq.blink = !f.rq.blink;
      f.rq.cursorVisible = rng() % 2;
      f.rq.cursorRow = 1 + rng() % kRows, f.rq.cursorCol = 1 + rng() % kCols;
      f.rq.cursorShape = static_cast<CursorShape>(rng() % 3);
      f.Render();
      // The replay terminal's ANSI colors are the VGA ones, so the check
      // holds in both modes.
      ASSERT_NO_FATAL_FAILURE(f.ExpectShown()) << "variant " << variant << " frame " << frame;
    }
  }
}

TEST(FrameRender, RowsMovedTogetherAreScrolledByTheTerminal) {
  // A text window over a backdrop: its rows move up one line, then down
  // two; the terminal's own scrolling moves them and only the rows coming
  // into view are written. In a larger terminal the margins around the
  // screen keep the terminal's own colors.
  for (const int size : {0, 1}) {
    Frames f(size ? 31 : kRows, size ? 97 : kCols);
    auto fill = [&](int firstLine) {
      for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kCols; ++c) {
          ScreenCell& cell = f.screen.at(r, c);
          const bool text = r >= 5 && r <= 18 && c >= 5 && c <= 74;
          cell.attr = text ? 0x8F : 0x7F;
          cell.ch = text ? static_cast<std::uint8_t>('A' + (firstLine + r + c) % 26)
                         : (c == 1 ? 179 : ' ');
        }
      }
    };
    fill(0);
    f.Render();
    for (int firstLine : {1, -1, 5}) {
      fill(firstLine);
      const std::string bytes = f.Render();
      ASSERT_NO_FATAL_FAILURE(f.ExpectShown()) << firstLine;
      if (firstLine != 5) {
        EXPECT_LT(bytes.size(), 400u) << firstLine;
      }
    }
    // One line up, then two down (a reverse index each); the jump of six
    // lines is written out.
    EXPECT_EQ(f.term.scrolls, 3);
  }
}

TEST(FrameRender, MovesTakeTheShortestForm) {
  // Two cells change after a first frame; the move between them is what is
  // looked at; an absolute move wins a tie.
  struct Case {
    const char* what;
    int row1, col1, row2, col2;
    const char* move;
  };
  const Case cases[] = {
      {"next row, one column back", 3, 40, 4, 40, "\n\x1b[D"},
      {"next row, first column", 3, 40, 4, 1, "\n\r"},
      {"after the last column the column is not known", 3, 80, 4, 1, "\n\r"},
      {"after the last column, further on", 10, 80, 11, 9, "\n\r\x1b[8C"},
      {"several rows down, same column", 3, 40, 9, 41, "\x1b[6B"},
      {"near the start of the next row", 10, 40, 11, 3, "\n\r\x1b[2C"},
      {"far on the same row", 3, 40, 3, 60, "\x1b[19C"},
      {"far down and across: absolute", 3, 40, 20, 10, "\x1b[20;10H"},
  };
  for (const Case& c : cases) {
    Frames f;
    f.Render();
    f.screen.at(c.row1, c.col1).ch = 'x';
    f.screen.at(c.row2, c.col2).ch = 'y';
    std::string first;
    AppendCursorPositionForTest(first, c.row1, c.col1);
    EXPECT_EQ(f.Render(), first + "x" + c.move + "y") << c.what;
    ASSERT_NO_FATAL_FAILURE(f.ExpectShown()) << c.what;
  }
}

// The background the blanks need after the first frame ended in black.
#define kBlue "\x1b[48;2;0;0;170m"

TEST(FrameRender, BlankRunsAreErasedWhereTheTerminalPaintsWithThePen) {
  // A row of text on one background turns blank, whole or in part.
  struct Case {
    const char* what;
    int termCols;
    bool fillsWithPen;
    int first, last;  // the columns that turn blank
    const char* bytes;
  };
  const Case cases[] = {
      {"to the end of the row", 80, true, 11, 80, "\x1b[3;11H" kBlue "\x1b[K"},
      {"inside the row", 80, true, 11, 60, "\x1b[3;11H" kBlue "\x1b[50X"},
      {"to the end of the screen in a wider terminal", 100, true, 11, 80,
       "\x1b[3;21H" kBlue "\x1b[70X"},
      {"too short to pay", 80, true, 11, 14, "\x1b[3;11H" kBlue "    "},
  };
  for (const Case& c : cases) {
    Frames f(kRows, c.termCols);
    f.Traits(c.fillsWithPen, false);
    for (int col = 1; col <= kCols; ++col) f.screen.at(3, col) = {'t', 0x17};
    f.Render();
    for (int col = c.first; col <= c.last; ++col) f.screen.at(3, col).ch = ' ';
    EXPECT_EQ(f.Render(), c.bytes) << c.what;
    ASSERT_NO_FATAL_FAILURE(f.ExpectShown()) << c.what;
  }
  // A terminal that paints erased cells in its own colors gets blanks.
  Frames plain;
  for (int col = 1; col <= kCols; ++col) plain.screen.at(3, col) = {'t', 0x17};
  plain.Render();
  for (int col = 11; col <= kCols; ++col) plain.screen.at(3, col).ch = ' ';
  EXPECT_EQ(plain.Render(), "\x1b[3;11H" kBlue + std::string(70, ' '));
  ASSERT_NO_FATAL_FAILURE(plain.ExpectShown());
}

// A framed text window over a backdrop, as the document viewer draws it:
// rows 5 to 18, a frame in columns 3 and 78, text from column 5, a shadow
// column on the right.
void FillTextWindow(ScreenImage& screen, int firstLine) {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      ScreenCell& cell = screen.at(r, c);
      cell = {' ', 0x70};
      if (r < 5 || r > 18) continue;
      if (c == 1 || c == 79) cell.ch = 179;
      if (c == 80) cell.attr = 0x07;
      if (c >= 3 && c <= 78) cell.attr = 0x1F;
      if (c == 3 || c == 78) cell.ch = 186;
      const int line = firstLine + r;
      const int length = 10 + line * 7 % 60;
      if (c >= 5 && c < 5 + length) cell.ch = static_cast<std::uint8_t>('a' + (line + c) % 26);
    }
  }
}

TEST(FrameRender, AScrollingWindowCostsItsNewTextAndLittleMore) {
  // The same steps on a plain terminal, one that paints with the pen and
  // one with side margins too: no extra makes a line step dearer, margins
  // make every one cheaper, and with margins a step costs the new line's text and a few moves.
  const int lines[] = {1, 2, 3, 2, 1, 4};
  std::vector<std::size_t> bytes[3];
  for (int variant = 0; variant < 3; ++variant) {
    Frames f;
    f.Traits(variant >= 1, variant == 2);
    FillTextWindow(f.screen, 0);
    f.Render();
    for (int line : lines) {
      FillTextWindow(f.screen, line);
      const std::string out = f.Render();
      ASSERT_NO_FATAL_FAILURE(f.ExpectShown()) << "variant " << variant << " line " << line;
      bytes[variant].push_back(out.size());
      // With margins the frame and the backdrop never move.
      if (variant == 2) {
        EXPECT_EQ(out.find("\xE2\x95\x91"), std::string::npos) << out;
      }
    }
    // The last step is three lines: three line feeds, or one scroll of
    // three inside the margins.
    EXPECT_EQ(f.term.scrolls, variant == 2 ? 6 : 8) << variant;
  }
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    EXPECT_LE(bytes[1][i], bytes[0][i]) << "step " << i;
    EXPECT_LT(bytes[2][i], bytes[1][i]) << "step " << i;
  }
  // A text line holds at most 69 characters.
  EXPECT_LE(bytes[2][0], 69u + 40u);

  // The margin mode is switched on once, the region kept, and the margins
  // are full again after each scroll.
  Frames f;
  f.Traits(true, true);
  FillTextWindow(f.screen, 0);
  f.Render();
  FillTextWindow(f.screen, 1);
  const std::string down = f.Render();
  EXPECT_NE(down.find("\x1b[5;18r\x1b[?69h\x1b[5;"), std::string::npos) << down;
  FillTextWindow(f.screen, 2);
  const std::string again = f.Render();
  EXPECT_EQ(again.find("\x1b[?69h"), std::string::npos) << again;
  EXPECT_EQ(again.find("18r"), std::string::npos) << again;
  EXPECT_TRUE(f.term.marginMode);
  EXPECT_EQ(f.term.marginLeft, 1);
  EXPECT_EQ(f.term.Right(), kCols);
}

TEST(FrameRender, RandomScrollsAndEditsReplayWhateverTheTerminalTakes) {
  // Rows of a random window move up and down by random amounts between
  // random edits, the cursor and the colors change: the replayed terminal
  // shows exactly the screen with and without the terminal's extras.
  std::mt19937 rng(77);
  for (int variant = 0; variant < 6; ++variant) {
    const bool larger = variant % 2 == 1;
    Frames f(larger ? 29 : kRows, larger ? 90 : kCols);
    f.Traits(variant >= 2, variant >= 4);
    for (int frame = 0; frame < 200; ++frame) {
      if (rng() % 2 == 0) {
        const int top = 1 + rng() % 20, bottom = top + 2 + rng() % (kRows - top - 1);
        const int left = 1 + rng() % 10, right = kCols - rng() % 10;
        const int shift = static_cast<int>(rng() % 7) - 3;
        ScreenImage before = f.screen;
        for (int r = top; r <= std::min(bottom, kRows); ++r) {
          const int from = r + shift;
          for (int c = left; c <= right; ++c)
            f.screen.at(r, c) = from >= top && from <= bottom && from <= kRows
                                    ? before.at(from, c)
                                    : ScreenCell{static_cast<std::uint8_t>('a' + rng() % 26),
                                                 static_cast<std::uint8_t>(rng() % 256)};
        }
      }
      const int edits = rng() % 6;
      for (int e = 0; e < edits; ++e) {
        ScreenCell& cell = f.screen.cells[rng() % kCells];
        cell.ch = static_cast<std::uint8_t>(rng() % 3 == 0 ? rng() % 256 : ' ');
        cell.attr = static_cast<std::uint8_t>(rng() % 2 ? 0x1F : rng() % 256);
      }
      f.rq.cursorVisible = rng() % 3 == 0;
      f.rq.cursorRow = 1 + rng() % kRows, f.rq.cursorCol = 1 + rng() % kCols;
      f.Render();
      ASSERT_NO_FATAL_FAILURE(f.ExpectShown()) << "variant " << variant << " frame " << frame;
    }
  }
}

TEST(FrameRender, SizeNoticeAsksForTheSizeAndForcesARepaint) {
  TerminalView view;
  view.valid = true;
  view.cursorVisible = true;
  std::string out;
  RenderSizeNotice(view, 20, 60, out);
  EXPECT_NE(out.find("\x1b[?25l"), std::string::npos);
  EXPECT_NE(out.find("80 x 25"), std::string::npos);
  EXPECT_NE(out.find("60 x 20"), std::string::npos);
  EXPECT_FALSE(view.valid);
  EXPECT_FALSE(view.cursorVisible);
}

// The longest stretch of text between two escape sequences.
std::size_t LongestText(const std::string& out) {
  std::size_t longest = 0, run = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\x1b') {
      run = 0;
      ++i;
      if (i < out.size() && out[i] == '[')
        while (i + 1 < out.size() && !(out[i + 1] >= '@' && out[i + 1] <= '~')) ++i;
      ++i;  // the final byte
      continue;
    }
    longest = std::max(longest, ++run);
  }
  return longest;
}

TEST(FrameRender, SizeNoticeSaysHowToLeaveAndFitsANarrowWindow) {
  TerminalView view;
  std::string out;
  RenderSizeNotice(view, 24, 80, out);
  EXPECT_NE(out.find("80 x 24"), std::string::npos);
  EXPECT_NE(out.find("Press q to quit, or enlarge the window to 80 x 25."), std::string::npos);
  for (const int cols : {40, 20, 12}) {
    std::string narrow;
    RenderSizeNotice(view, 10, cols, narrow);
    EXPECT_LE(LongestText(narrow), static_cast<std::size_t>(cols)) << cols;
    EXPECT_NE(narrow.find("enlarge"), std::string::npos) << cols;
  }
}

}  // namespace
}  // namespace velmora
