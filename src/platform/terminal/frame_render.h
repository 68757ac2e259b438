// The bytes that bring the terminal from what it shows to a new frame: only
// the cells that changed, with a cursor move only where the next changed
// cell is not where the cursor already stands, and a color change only
// where the attribute changes. Pure; the platform writes the bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace velmora {

enum class ColorMode { kAnsi16, kTrueColor };

// What the terminal shows, as far as the bytes written so far tell.
struct TerminalView {
  bool valid = false;                        // false: the next frame clears and repaints everything
  std::array<std::uint8_t, kCells> glyph{};  // the cp437 glyph of each cell
  std::array<std::uint16_t, kCells> pen{};   // the colors each cell was drawn in
  int currentPen = -1;                       // the colors the terminal writes with; -1 unknown
  int row = 0, col = 0;                      // the terminal's cursor, 1-based; 0 unknown
  bool cursorVisible = false;                // the terminal starts with the cursor hidden
  int cursorShape = -1;                      // the last DECSCUSR written; -1 none
  // The scroll region the terminal keeps between frames, terminal rows;
  // 0 when it is the whole terminal.
  int regionTop = 0, regionBottom = 0;
  bool sideMarginMode =
      false;  // left and right margins switched on (they stay full between frames)
};

struct FrameRequest {
  const ScreenImage* screen = nullptr;
  int cursorRow = 1, cursorCol = 1;
  bool cursorVisible = false;
  CursorShape cursorShape = CursorShape::kUnderline;
  bool blink = true;  // attribute bit 7: blinking, else a bright background
  ColorMode colors = ColorMode::kTrueColor;
  int top = 0, left = 0;  // where the 80 x 25 screen starts in the terminal, 0-based
  // The terminal's width; 0 when not known. Only a screen as wide as the
  // terminal may let erased or scrolled-in cells take the pen's colors.
  int terminalCols = 0;
  // The terminal paints erased and scrolled-in cells in the current
  // background, so blank runs can be erased instead of written.
  bool eraseFillsBackground = false;
  // The terminal can confine scrolling to a span of columns, so a text
  // window scrolls without its frame.
  bool sideMargins = false;
};

// The colors of an attribute: foreground 0-15, background 0-15 (0-7 in
// blink mode) and the blink flag, packed as fg | bg << 4 | blink << 8.
std::uint16_t PenOf(std::uint8_t attr, bool blink);

// Appends the bytes for the frame and updates the view to match.
void RenderFrame(TerminalView& view, const FrameRequest& request, std::string& out);

// Appends a cleared screen with a short request for a larger terminal; the
// view is left invalid so the next frame repaints everything.
void RenderSizeNotice(TerminalView& view, int rows, int cols, std::string& out);

// The VGA palette in 0xRRGGBB.
extern const std::uint32_t kVgaPalette[16];

}  // namespace velmora
